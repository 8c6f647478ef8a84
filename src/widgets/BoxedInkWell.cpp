/*
 * Lays out a single child in a one-cell grid and paints the box behind it. Subclasses pass in the
 * geometry: setChildInset keeps the child clear of the border, and paintBox is meant for their
 * paint event, since it opens a painter on the widget.
 */
#include "widgets/BoxedInkWell.h"

#include <QGridLayout>
#include <cmath>
#include <QPainter>
#include <QPainterPath>

BoxedInkWell::BoxedInkWell(QWidget* child, std::optional<Qt::Alignment> alignment, QWidget* parent)
    : InkWell(parent)
    , _child(child)
    , _layout(new QGridLayout(this))
{
    _layout->setSpacing(0);
    if (_child) {
        if (alignment)
            _layout->addWidget(_child, 0, 0, *alignment);
        else
            _layout->addWidget(_child, 0, 0);
    }
}

void BoxedInkWell::setChildInset(const QMargins& inset, std::optional<double> borderWidth)
{
    // Margins are whole pixels, so the width is rounded up: a border of 1.5 reserves 2 and the
    // child does not cover it.
    const int bw = int(std::ceil(borderWidth.value_or(0)));
    _layout->setContentsMargins(inset.left() + bw, inset.top() + bw, inset.right() + bw, inset.bottom() + bw);
}

void BoxedInkWell::paintBox(const QRectF& box, double radius, const std::optional<QColor>& fill, double borderWidth,
                            const QColor& borderColor)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    if (fill)
        p.fillPath(path, *fill);
    paintOverlay(p);
    if (borderWidth > 0) {
        const double bw = borderWidth;
        // A pen draws half its width on each side of the path, so the path moves in by half. With
        // width 2 and radius 8 it lies 1 inside with corners of 7, and the stroke's outer edge
        // meets the box.
        const double inner = std::max(0.0, radius - bw / 2);
        QPainterPath border;
        border.addRoundedRect(box.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2), inner, inner);
        p.setPen(QPen(borderColor, bw));
        p.setBrush(Qt::NoBrush);
        p.drawPath(border);
    }
}

#include "moc_BoxedInkWell.cpp"
