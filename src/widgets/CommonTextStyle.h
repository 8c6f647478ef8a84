#pragma once
// A text style in design units; font() gives the font at the current scale.
#include <QColor>
#include <QFont>

#include <optional>

enum class TextDecoration { None, Underline, LineThrough };

struct TextStyle {
    TextStyle() = default;
    TextStyle(double size, const QColor& textColor, std::optional<int> weight = {},
              std::optional<double> lineHeightFactor = {}, TextDecoration textDecoration = TextDecoration::None)
        : fontSize(size)
        , color(textColor)
        , fontWeight(weight)
        , height(lineHeightFactor)
        , decoration(textDecoration)
    {
    }

    double fontSize = 14; // design font size
    QColor color = QColor(0xFF000000);
    std::optional<int> fontWeight; // 100 ... 900
    std::optional<double> height; // line height as a multiple of the font size
    TextDecoration decoration = TextDecoration::None;

    QFont font() const;
    // Distance between two baselines in logical pixels.
    double lineHeight() const;
};

// A line box that every line of a text keeps: lines are at least this tall, or exactly this
// tall when forceStrutHeight is set, whatever their own glyphs need.
struct StrutStyle {
    std::optional<double> fontSize; // design font size; absent: the text's own size
    std::optional<double> height; // multiple of the font size; absent: the font's own line spacing
    std::optional<int> fontWeight;
    bool forceStrutHeight = false;

    // Height of the strut's line box in logical pixels for a text in textStyle.
    double lineHeight(const TextStyle& textStyle) const;
    // The line height a text in textStyle gets under this strut.
    double applyTo(const TextStyle& textStyle) const;
};

class CommonTextStyle {
public:
    static TextStyle setStyle(double fontSize, const QColor& color);
    static TextStyle setMediumStyle(double fontSize, const QColor& color);
    static TextStyle setTitleStyle();
    static TextStyle customStyle(std::optional<TextDecoration> decoration, std::optional<int> fontWeight,
                                 std::optional<double> height, const QColor& color, double fontSize);
};
