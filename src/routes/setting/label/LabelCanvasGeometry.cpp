/*
 * Works out, without keeping state, the canvas size for a label, the sizes of its elements and the
 * corrected places of elements drawn, dropped or stored against another canvas.
 */
#include "routes/setting/label/LabelCanvasGeometry.h"

#include <algorithm>
#include <cmath>

namespace labelcanvas {

QSizeF designSize(double widthMm, double heightMm)
{
    const double w = std::max(1.0, widthMm);
    const double h = std::max(1.0, heightMm);
    const double r = w / h;
    // A 60 x 40 label has r = 1.5 and gives 750 x 500; a 40 x 60 one gives 500 x 750.
    if (r > 1)
        return {kCanvasSide, kCanvasSide / r};
    return {kCanvasSide * r, kCanvasSide};
}

double fontDesignSize(qint64 step)
{
    return double(step) * 10 + 14;
}

double barcodeDesignHeight(qint64 step)
{
    return double(step) * 8 + 40;
}

QPointF clampDrawn(QPointF pos, QSizeF caption, QSizeF canvas)
{
    if (pos.x() + caption.width() > canvas.width())
        pos.setX(canvas.width() - caption.width() - 8);
    if (pos.y() + caption.height() > canvas.height())
        pos.setY(canvas.height() - caption.height() - 4);
    return pos;
}

QPointF clampDropped(QPointF pos, QSizeF caption, QSizeF canvas)
{
    pos = clampDrawn(pos, caption, canvas);
    // A caption wider than the canvas leaves clampDrawn with a negative x, so this limit comes
    // last.
    return {std::max(0.0, pos.x()), std::max(0.0, pos.y())};
}

void placeOnDesignCanvas(SubLabelItem& item, QSizeF design)
{
    const auto rescale = [](std::optional<qint64>& value, std::optional<qint64>& stored, double side) {
        const qint64 target = qint64(side);
        // The side is compared truncated, as it is stored below, so a second call changes nothing.
        if (!stored || *stored <= 0 || *stored == target)
            return;
        if (value)
            *value = std::llround(double(*value) * side / double(*stored));
        stored = target;
    };
    rescale(item.startX, item.mParentWidth, design.width());
    rescale(item.startY, item.mParentHeight, design.height());
}

int gridLines(double length, double step)
{
    if (step <= 0 || length <= 0)
        return 0;
    return int(std::floor(length / step));
}

} // namespace labelcanvas
