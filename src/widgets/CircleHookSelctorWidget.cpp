/*
 * Configures the SelectorWidget base with a shape, a size and two pictures, adding no behaviour.
 */
#include "widgets/CircleHookSelctorWidget.h"

CircleHookSelctorWidget::CircleHookSelctorWidget(bool selected, QWidget* parent)
    : SelectorWidget({SelectionShape::CircleHook, 24, "images/icon_selected.png", "images/icon_un_select.png"},
                     selected, parent)
{
}

#include "moc_CircleHookSelctorWidget.cpp"
