/*
 * Each paint event runs the stored drawing on a new painter, so the drawing must not be empty.
 */
#include "widgets/PaintedBox.h"

#include <QPainter>

PaintedBox::PaintedBox(Drawing drawing, QWidget* parent) : QWidget(parent), _drawing(std::move(drawing)) { }

void PaintedBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    _drawing(p, QRectF(rect()));
}
