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

    double fontSize = 14;            // design font size
    QColor color = QColor(0xFF000000);
    std::optional<int> fontWeight;   // 100 ... 900
    std::optional<double> height;    // line height as a multiple of the font size
    TextDecoration decoration = TextDecoration::None;

    QFont font() const;
    // Distance between two baselines in logical pixels.
    double lineHeight() const;
};

class CommonTextStyle {
public:
    static TextStyle setStyle(double fontSize, const QColor& color);
    static TextStyle setMediumStyle(double fontSize, const QColor& color);
    static TextStyle setTitleStyle();
    static TextStyle customStyle(std::optional<TextDecoration> decoration, std::optional<int> fontWeight,
                                 std::optional<double> height, const QColor& color, double fontSize);
};
