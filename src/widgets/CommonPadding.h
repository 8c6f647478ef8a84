#pragma once
// Insets in design units: left and right follow the width factor, top and bottom the
// height factor. margins() converts at the current scale; applyTo() keeps a layout's or
// widget's margins converted across resizes.
#include <QMargins>

#include <optional>

class QLayout;
class QWidget;

struct DesignInsets {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    QMargins margins() const;
    void applyTo(QLayout* layout) const;
    void applyTo(QWidget* widget) const;
};

class CommonPadding {
public:
    static DesignInsets of(double length);
    static DesignInsets leftRight(double length);
    static DesignInsets leftTopRightBottom(double left, double top, double right, double bottom);
    static DesignInsets left(double length);
    static DesignInsets right(double length);
    static DesignInsets bottom(double length);
    static DesignInsets top();
    static DesignInsets ofHorizontalVertical(std::optional<double> vertical = {},
                                             std::optional<double> horizontal = {});
};
