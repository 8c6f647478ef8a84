/*
 * Paints a row of evenly spaced dashes, with the count worked out from the current width at each
 * paint.
 */
#include "widgets/DashLine.h"

#include <QPainter>

#include <cmath>

DashLine::DashLine(double dashHeight, const QColor& color, double dashWidth, QWidget* parent)
    : QWidget(parent)
    , _dashHeight(dashHeight)
    , _color(color)
    , _dashWidth(dashWidth)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Rounding up leaves room for fractional thickness: 1.5 gives a height of 2.
    setFixedHeight(std::max(1, int(std::ceil(dashHeight))));
}

int DashLine::dashCount(double availableWidth, double dashWidth)
{
    if (dashWidth <= 0 || availableWidth <= 0)
        return 0;
    // Each dash is counted with a gap of its own width: 100 / (2 * 5) gives 10.
    return int(std::floor(availableWidth / (2 * dashWidth)));
}

QSize DashLine::sizeHint() const
{
    return QSize(100, height());
}

void DashLine::paintEvent(QPaintEvent*)
{
    const int n = dashCount();
    if (n == 0)
        return;
    QPainter p(this);
    const double top = (height() - _dashHeight) / 2;
    // With those 10 dashes the step is 95 / 9, so the last spans 95 to 100. A single dash has no
    // step.
    const double step = n > 1 ? (width() - _dashWidth) / (n - 1) : 0;
    for (int i = 0; i < n; ++i)
        p.fillRect(QRectF(i * step, top, _dashWidth, _dashHeight), _color);
}

#include "moc_DashLine.cpp"
