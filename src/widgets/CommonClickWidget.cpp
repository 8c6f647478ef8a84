/*
 * Applies a set of options to the boxed tap surface: handlers and colours once at construction,
 * sizes through applySizes, which is bound to SizeAdapter. The options are kept as a copy, because
 * sizing, painting and the overlay read them again later.
 */
#include "widgets/CommonClickWidget.h"

#include "widgets/SizeAdapter.h"

CommonClickWidget::CommonClickWidget(QWidget* child, const CommonClickOptions& options, QWidget* parent)
    : BoxedInkWell(child, options.alignment, parent)
    , _options(options)
{
    _highlightColor = _options.highlightColor;
    _hoverColor = _options.highlightColor;
    setOnTap(_options.onTap);
    setOnLongPress(_options.onLongPress);
    SizeAdapter::bind(this, [this] { applySizes(); });
}

double CommonClickWidget::cornerRadius() const
{
    // radius is scaled and wins over borderRadius, which is used as given.
    if (_options.radius)
        return SizeAdapter::width(*_options.radius);
    return _options.borderRadius.value_or(0);
}

std::optional<QColor> CommonClickWidget::overlayColor() const
{
    // The splash colour marks the press when one is given.
    if (isPressed() && _options.splashColor && hasTap())
        return _options.splashColor;
    // Also reached when pressed without a tap handler, even if a splash colour is set.
    return InkWell::overlayColor();
}

void CommonClickWidget::applySizes()
{
    // The margin lies outside the painted box and the padding inside it, so the child clears both.
    setChildInset(_options.margin + _options.padding, _options.borderWidth);
    if (_options.width)
        setFixedWidth(SizeAdapter::w(*_options.width));
    // setFixedWidth sets both bounds, so a minWidth or maxWidth given as well replaces its bound
    // afterwards.
    if (_options.minWidth)
        setMinimumWidth(SizeAdapter::w(*_options.minWidth));
    if (_options.maxWidth)
        setMaximumWidth(SizeAdapter::w(*_options.maxWidth));
    if (_options.height)
        setFixedHeight(SizeAdapter::w(*_options.height));
}

void CommonClickWidget::paintEvent(QPaintEvent*)
{
    paintBox(QRectF(rect()).marginsRemoved(QMarginsF(_options.margin)), cornerRadius(), _options.color,
             _options.borderWidth.value_or(0), _options.borderColor.value_or(QColor(Qt::transparent)));
}

#include "moc_CommonClickWidget.cpp"
