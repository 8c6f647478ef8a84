#pragma once
// Horizontal dividers; their thickness follows the width factor.
#include <QColor>

#include <optional>

class QWidget;

class CommonDivider {
public:
    static QWidget* of(std::optional<QColor> color = {}, QWidget* parent = nullptr);
    static QWidget* ofSize(double length, QWidget* parent = nullptr);
};
