/*
 * Assembles text labels from a size, a colour and options, and measures text without building a
 * widget. ofMedium() only presets the weight and goes through of().
 */
#include "widgets/CommonText.h"

#include <QFontMetricsF>

#include <algorithm>

CommonTextLabel* CommonText::of(const QString& text, double fontSize, const QColor& color,
                                const CommonTextOptions& options, QWidget* parent)
{
    // A given style replaces the size and colour arguments too, while line limit, ellipsis, strut
    // and alignment still apply.
    const TextStyle style = options.style
        ? *options.style
        : CommonTextStyle::customStyle(options.decoration, options.fontWeight, options.height, color, fontSize);
    auto* label = new CommonTextLabel(text, style, parent);
    label->setMaxLines(options.maxLines);
    label->setElide(options.ellipsis);
    label->setStrutStyle(options.strutStyle);
    label->setAlignment(options.textAlign);
    return label;
}

CommonTextLabel* CommonText::ofMedium(const QString& text, double fontSize, const QColor& color, QWidget* parent)
{
    CommonTextOptions options;
    options.fontWeight = 500;
    return of(text, fontSize, color, options, parent);
}

QSizeF boundingTextSize(const QString& text, const TextStyle& style)
{
    if (text.isEmpty())
        return {0, 0};
    const QFontMetricsF fm(style.font());
    // Lines past the 29th count towards neither width nor height. A trailing newline adds an empty
    // line, so "a\n" is two lines tall.
    const QStringList lines = text.split(QLatin1Char('\n')).mid(0, 29);
    double widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, fm.horizontalAdvance(line));
    return {widest, lines.size() * style.lineHeight()};
}
