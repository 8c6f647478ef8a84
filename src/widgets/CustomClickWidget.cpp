#include "widgets/CustomClickWidget.h"

#include "widgets/SizeAdapter.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>

CustomClickWidget::CustomClickWidget(QWidget* child, const CustomClickOptions& options, QWidget* parent)
    : InkWell(parent)
    , _child(child)
    , _options(options)
    , _layout(new QGridLayout(this))
{
    _highlightColor = _options.highlightColor;
    _layout->setSpacing(0);
    if (_child) {
        if (_options.alignment)
            _layout->addWidget(_child, 0, 0, *_options.alignment);
        else
            _layout->addWidget(_child, 0, 0);
    }
    setOnTap(_options.onTapCallback);
    setOnLongPress(_options.onLongPress);
    SizeAdapter::bind(this, [this] { applySizes(); });
}

void CustomClickWidget::applySizes()
{
    const QMargins& m = _options.margin;
    const int bw = int(std::ceil(_options.borderWidth.value_or(0)));
    _layout->setContentsMargins(m.left() + bw, m.top() + bw, m.right() + bw, m.bottom() + bw);
    if (_options.width)
        setFixedWidth(SizeAdapter::w(*_options.width) + m.left() + m.right());
    if (_options.height)
        setFixedHeight(SizeAdapter::w(*_options.height) + m.top() + m.bottom());
}

void CustomClickWidget::setBackgroundColor(const std::optional<QColor>& color)
{
    _options.backgroundColor = color;
    update();
}

void CustomClickWidget::setBorderColor(const std::optional<QColor>& color)
{
    _options.borderColor = color;
    update();
}

QColor CustomClickWidget::effectiveBackgroundColor() const
{
    return _options.backgroundColor.value_or(QColor(Qt::transparent));
}

QColor CustomClickWidget::effectiveBorderColor() const
{
    return _options.borderColor.value_or(effectiveBackgroundColor());
}

QRectF CustomClickWidget::boxRect() const
{
    return QRectF(rect()).marginsRemoved(QMarginsF(_options.margin));
}

double CustomClickWidget::tapRadius() const
{
    return SizeAdapter::width(_options.radius.value_or(0));
}

void CustomClickWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    const double r = tapRadius();
    QPainterPath path;
    path.addRoundedRect(box, r, r);
    p.fillPath(path, effectiveBackgroundColor());
    paintOverlay(p);
    const double bw = _options.borderWidth.value_or(0);
    if (bw > 0) {
        QPainterPath border;
        const QRectF inner = box.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
        border.addRoundedRect(inner, std::max(0.0, r - bw / 2), std::max(0.0, r - bw / 2));
        p.setPen(QPen(effectiveBorderColor(), bw));
        p.setBrush(Qt::NoBrush);
        p.drawPath(border);
    }
}

#include "moc_CustomClickWidget.cpp"
