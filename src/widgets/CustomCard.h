#pragma once
// A plain description of a filled, rounded box around a child; build() makes the widget.
#include <QColor>

#include <optional>

class QWidget;

struct CustomCard {
    QWidget* child = nullptr;
    std::optional<double> radius; // absent: 10
    std::optional<double> width;
    std::optional<double> height;
    QColor color = Qt::white;

    QWidget* build(QWidget* parent = nullptr) const;
};
