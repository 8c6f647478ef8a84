/*
 * Converts design-unit text styles into fonts and line heights at the current scale. Nothing
 * scaled is stored, so a caller must ask again after the scale changes. A strut computes its
 * height by posing as a text style of its own, which keeps the two calculations identical.
 */
#include "widgets/CommonTextStyle.h"

#include "widgets/SizeAdapter.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

QFont TextStyle::font() const
{
    QFont f;
    // QFont rejects pixel sizes of 0 or less, so tiny scaled sizes stop at 1.
    f.setPixelSize(std::max(1, int(std::lround(SizeAdapter::textSize(fontSize)))));
    if (fontWeight)
        f.setWeight(QFont::Weight(std::clamp(*fontWeight, 100, 900)));
    f.setUnderline(decoration == TextDecoration::Underline);
    f.setStrikeOut(decoration == TextDecoration::LineThrough);
    return f;
}

double TextStyle::lineHeight() const
{
    // The factor multiplies the scaled size before rounding to whole pixels: 1.5 at a scaled size
    // of 20 gives 30.
    if (height)
        return *height * SizeAdapter::textSize(fontSize);
    return QFontMetricsF(font()).lineSpacing();
}

double StrutStyle::lineHeight(const TextStyle& textStyle) const
{
    TextStyle strut = textStyle;
    strut.fontSize = fontSize.value_or(textStyle.fontSize);
    strut.fontWeight = fontWeight ? fontWeight : textStyle.fontWeight;
    // The text's own height factor is not inherited. An absent strut height selects the font's
    // line spacing.
    strut.height = height;
    strut.decoration = TextDecoration::None;
    return strut.lineHeight();
}

double StrutStyle::applyTo(const TextStyle& textStyle) const
{
    const double strut = lineHeight(textStyle);
    // With a strut of 16 and a text line of 20 the result is 20, or 16 when forced.
    return forceStrutHeight ? strut : std::max(strut, textStyle.lineHeight());
}

TextStyle CommonTextStyle::setStyle(double fontSize, const QColor& color)
{
    TextStyle s;
    s.fontSize = fontSize;
    s.color = color;
    return s;
}

TextStyle CommonTextStyle::setMediumStyle(double fontSize, const QColor& color)
{
    TextStyle s = setStyle(fontSize, color);
    s.fontWeight = 500;
    return s;
}

TextStyle CommonTextStyle::setTitleStyle()
{
    TextStyle s = setStyle(28, QColor(0xFF333333));
    s.fontWeight = 600;
    return s;
}

TextStyle CommonTextStyle::customStyle(std::optional<TextDecoration> decoration, std::optional<int> fontWeight,
                                       std::optional<double> height, const QColor& color, double fontSize)
{
    TextStyle s = setStyle(fontSize, color);
    s.decoration = decoration.value_or(TextDecoration::None);
    s.fontWeight = fontWeight;
    s.height = height;
    return s;
}
