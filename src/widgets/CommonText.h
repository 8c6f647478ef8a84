#pragma once
// Builders of texts in design font sizes.
#include "widgets/CommonTextLabel.h"

#include <QSizeF>

#include <optional>

struct CommonTextOptions {
    std::optional<TextDecoration> decoration;
    std::optional<int> fontWeight;
    std::optional<double> height;
    std::optional<int> maxLines = 2;
    bool ellipsis = true;
    std::optional<StrutStyle> strutStyle;
    std::optional<TextStyle> style; // when given, wins over size, colour, weight, height and decoration
    Qt::Alignment textAlign = Qt::AlignLeft | Qt::AlignVCenter;
};

class CommonText {
public:
    static CommonTextLabel* of(const QString& text, double fontSize, const QColor& color,
                               const CommonTextOptions& options = {}, QWidget* parent = nullptr);
    static CommonTextLabel* ofMedium(const QString& text, double fontSize, const QColor& color,
                                     QWidget* parent = nullptr);
};

// Size of a text laid out left to right in the style, without a width limit, at most 29 lines.
QSizeF boundingTextSize(const QString& text, const TextStyle& style);
