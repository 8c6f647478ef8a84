#include "widgets/CustomCardWidget.h"

#include "widgets/SizeAdapter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

CustomCardWidget::CustomCardWidget(QWidget* child, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setChild(child);
    connect(SizeAdapter::instance(), &SizeAdapter::factorsChanged, this, &CustomCardWidget::applySizes);
}

void CustomCardWidget::setChild(QWidget* child)
{
    if (_child == child)
        return;
    if (_child)
        _child->deleteLater();
    _child = child;
    if (child)
        layout()->addWidget(child);
}

void CustomCardWidget::setDesignSize(std::optional<double> width, std::optional<double> height)
{
    _width = width;
    _height = height;
    applySizes();
}

void CustomCardWidget::setRadius(double designRadius)
{
    _radius = designRadius;
    update();
}

void CustomCardWidget::setColor(const QColor& color)
{
    _color = color;
    update();
}

void CustomCardWidget::setMargin(const QMargins& margin)
{
    _margin = margin;
    applySizes();
}

void CustomCardWidget::setOnTap(std::function<void()> onTap)
{
    _onTap = std::move(onTap);
    setCursor(_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CustomCardWidget::applySizes()
{
    if (_width)
        setFixedWidth(SizeAdapter::w(*_width) + _margin.left() + _margin.right());
    if (_height)
        setFixedHeight(SizeAdapter::w(*_height) + _margin.top() + _margin.bottom());
    layout()->setContentsMargins(_margin);
    update();
}

QRectF CustomCardWidget::boxRect() const { return QRectF(rect().marginsRemoved(_margin)); }

void CustomCardWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = SizeAdapter::width(_radius);
    const QRectF box = boxRect();
    // Soft shadow drawn into whatever margin the card has.
    p.setPen(Qt::NoPen);
    for (int i = 6; i >= 1; --i) {
        const double grow = i * 2.0;
        p.setBrush(QColor(0, 0, 0, 3));
        p.drawRoundedRect(box.adjusted(-grow, -grow, grow, grow), r + grow, r + grow);
    }
    QPainterPath path;
    path.addRoundedRect(box, r, r);
    p.fillPath(path, _color);
    if (_pressed && _onTap)
        p.fillPath(path, QColor(0, 0, 0, 20));
}

void CustomCardWidget::mousePressEvent(QMouseEvent* event)
{
    if (_onTap && event->button() == Qt::LeftButton && boxRect().contains(event->position())) {
        _pressed = true;
        update();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CustomCardWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (_pressed) {
        _pressed = false;
        update();
        if (boxRect().contains(event->position()) && _onTap) {
            auto tap = _onTap; // the tap may delete this card
            tap();
        }
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
