#include "widgets/CustomSimpleCardWidget.h"

#include "widgets/SizeAdapter.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

CustomSimpleCardWidget::CustomSimpleCardWidget(QWidget* child, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setChild(child);
    connect(SizeAdapter::instance(), &SizeAdapter::factorsChanged, this, &CustomSimpleCardWidget::applySizes);
}

void CustomSimpleCardWidget::setChild(QWidget* child)
{
    if (_child == child)
        return;
    if (_child)
        _child->deleteLater();
    _child = child;
    if (child)
        layout()->addWidget(child);
}

void CustomSimpleCardWidget::setDesignSize(std::optional<double> width, std::optional<double> height)
{
    _width = width;
    _height = height;
    applySizes();
}

void CustomSimpleCardWidget::setRadius(double designRadius)
{
    _radius = designRadius;
    update();
}

void CustomSimpleCardWidget::setColor(const QColor& color)
{
    _color = color;
    update();
}

void CustomSimpleCardWidget::setBorder(const QColor& color, double designWidth)
{
    _borderColor = color;
    _borderWidth = designWidth;
    applySizes();
}

void CustomSimpleCardWidget::applySizes()
{
    if (_width)
        setFixedWidth(SizeAdapter::w(*_width));
    if (_height)
        setFixedHeight(SizeAdapter::w(*_height));
    const int b = SizeAdapter::w(_borderWidth);
    layout()->setContentsMargins(b, b, b, b);
    update();
}

void CustomSimpleCardWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = SizeAdapter::width(_radius);
    const double bw = SizeAdapter::width(_borderWidth);
    QRectF box = QRectF(rect()).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    QPainterPath path;
    path.addRoundedRect(box, r, r);
    p.fillPath(path, _color);
    if (bw > 0 && _borderColor.alpha() > 0) {
        p.setPen(QPen(_borderColor, bw));
        p.drawPath(path);
    }
}
