/*
 * Fixes the square shape, size and asset pair; state and drawing are left to SelectorWidget.
 */
#include "widgets/SquareHookSelctorWidget.h"

SquareHookSelctorWidget::SquareHookSelctorWidget(bool selected, QWidget* parent)
    : SelectorWidget({SelectionShape::Square, 20, "images/icon_batch_select.png", "images/icon_batch_un_select.png"},
                     selected, parent)
{
}

#include "moc_SquareHookSelctorWidget.cpp"
