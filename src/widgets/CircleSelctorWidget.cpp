/*
 * Supplies SelectorWidget with the circle shape, its size and pictures, adding no behaviour.
 */
#include "widgets/CircleSelctorWidget.h"

CircleSelctorWidget::CircleSelctorWidget(bool selected, QWidget* parent)
    : SelectorWidget({SelectionShape::Circle, 32, "images/icon_single_select.png", "images/icon_circle.png"}, selected,
                     parent)
{
}

#include "moc_CircleSelctorWidget.cpp"
