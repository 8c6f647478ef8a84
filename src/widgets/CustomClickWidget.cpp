/*
 * Sizes, paints and wires a tappable box whose margin stays outside the tap area. Painting and hit
 * testing share boxRect() and tapRadius(), so the visible box and the tap area coincide. Colour
 * setters only repaint, since they do not affect size.
 */
#include "widgets/CustomClickWidget.h"

#include "widgets/SizeAdapter.h"

CustomClickWidget::CustomClickWidget(QWidget* child, const CustomClickOptions& options, QWidget* parent)
    : BoxedInkWell(child, options.alignment, parent)
    , _options(options)
{
    _highlightColor = _options.highlightColor;
    setOnTap(_options.onTapCallback);
    setOnLongPress(_options.onLongPress);
    SizeAdapter::bind(this, [this] { applySizes(); });
}

void CustomClickWidget::applySizes()
{
    const QMargins& m = _options.margin;
    setChildInset(m, _options.borderWidth);
    // The design width describes the box, so the margins are added on top: a box scaled to 100
    // with 10 on each side makes the widget 120 wide. Without a width none is fixed here.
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
    // A border without its own colour blends into the fill, or is transparent when there is no
    // fill either.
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
    paintBox(boxRect(), tapRadius(), effectiveBackgroundColor(), _options.borderWidth.value_or(0),
             effectiveBorderColor());
}

#include "moc_CustomClickWidget.cpp"
