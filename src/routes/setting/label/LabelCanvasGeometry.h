#pragma once
// The label canvas's plain geometry: its size for a label, where an element is drawn and
// where a dropped element lands. All lengths are window pixels unless named design.
#include "models/setting/SubLabelItem.h"

#include <QPointF>
#include <QSizeF>

namespace labelcanvas {

// The canvas's longer side in design pixels; the shorter one keeps the label's proportions.
inline constexpr double kCanvasSide = 750;
inline constexpr double kAreaSide = 800;
inline constexpr double kGridStep = 24;
inline constexpr double kMinRowHeight = 40;
inline constexpr qint64 kBarcodeHeight = 30;

// Canvas size in design pixels for a label of the given sides in millimetres; sides below 1
// count as 1, so the size never divides by zero.
QSizeF designSize(double widthMm, double heightMm);
// Caption font size in design pixels of a font step (1 small, 2 medium, 3 large).
double fontDesignSize(qint64 step);
// Barcode picture height in design pixels of a font step.
double barcodeDesignHeight(qint64 step);
// Where an element starting at pos is drawn: a caption running past the right edge moves
// 8 inside it, a row past the bottom 4 inside it.
QPointF clampDrawn(QPointF pos, QSizeF caption, QSizeF canvas);
// Where a dropped element lands: as drawn, then never left of or above the canvas.
QPointF clampDropped(QPointF pos, QSizeF caption, QSizeF canvas);
// An element stored against a canvas of another size (drawn in a window of another size by an
// earlier version) moved onto the design canvas of the given size at the same place on the
// label: its place scaled by the sizes it was stored with. Elements never drawn stay as they are.
void placeOnDesignCanvas(SubLabelItem& item, QSizeF design);
// How many grid lines of the step fit whole into a length.
int gridLines(double length, double step);

} // namespace labelcanvas
