/*
 * Turns insets in design units into pixel margins, either once through margins() or bound to a
 * layout or widget through applyTo(). The builders fill in the four sides and leave the unnamed
 * ones at 0; no scaling happens until margins() runs.
 */
#include "widgets/CommonPadding.h"

#include "widgets/SizeAdapter.h"

#include <QLayout>
#include <QPointer>
#include <QWidget>

#include <cmath>

QMargins DesignInsets::margins() const
{
    // Each side is rounded on its own, halves away from zero, so a scaled 2.5 becomes 3.
    return QMargins(int(std::lround(SizeAdapter::width(left))), int(std::lround(SizeAdapter::height(top))),
                    int(std::lround(SizeAdapter::width(right))), int(std::lround(SizeAdapter::height(bottom))));
}

void DesignInsets::applyTo(QLayout* layout) const
{
    // The callback holds its own copy because the builders return temporaries; capturing this
    // would leave it dangling.
    const DesignInsets insets = *this;
    SizeAdapter::bind(layout, [layout, insets] { layout->setContentsMargins(insets.margins()); });
}

void DesignInsets::applyTo(QWidget* widget) const
{
    const DesignInsets insets = *this;
    SizeAdapter::bind(widget, [widget, insets] { widget->setContentsMargins(insets.margins()); });
}

DesignInsets CommonPadding::of(double length)
{
    return {length, length, length, length};
}

DesignInsets CommonPadding::leftRight(double length)
{
    return {length, 0, length, 0};
}

DesignInsets CommonPadding::leftTopRightBottom(double left, double top, double right, double bottom)
{
    return {left, top, right, bottom};
}

DesignInsets CommonPadding::left(double length)
{
    return {length, 0, 0, 0};
}

DesignInsets CommonPadding::right(double length)
{
    return {0, 0, length, 0};
}

DesignInsets CommonPadding::bottom(double length)
{
    return {0, 0, 0, length};
}

DesignInsets CommonPadding::top()
{
    return {0, 44, 0, 0};
}

// The vertical value comes first, unlike the order in the name: (8, 16) gives left and right 16,
// top and bottom 8.
DesignInsets CommonPadding::ofHorizontalVertical(std::optional<double> vertical, std::optional<double> horizontal)
{
    const double v = vertical.value_or(0);
    const double h = horizontal.value_or(0);
    return {h, v, h, v};
}
