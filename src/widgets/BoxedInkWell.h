#pragma once
// The frame of the click containers: a tap surface holding one child in a box with a rounded
// fill and border. The containers say where the box lies, its corners and its colours.
#include "widgets/InkWell.h"

#include <QMargins>

class QGridLayout;

class BoxedInkWell : public InkWell {
    Q_OBJECT
public:
    QWidget* child() const { return _child; }

protected:
    // Without an alignment the child fills the box.
    BoxedInkWell(QWidget* child, std::optional<Qt::Alignment> alignment, QWidget* parent);

    // Places the child the given distance plus the border's width from the edges.
    void setChildInset(const QMargins& inset, std::optional<double> borderWidth);
    // Paints the fill, then the tap overlay, then the border inside the box.
    void paintBox(const QRectF& box, double radius, const std::optional<QColor>& fill, double borderWidth,
                  const QColor& borderColor);

private:
    QWidget* _child;
    QGridLayout* _layout;
};
