#pragma once
// A 20 x 20 selection picture, "images/icon_batch_select.png" when selected and "images/icon_batch_un_select.png"
// otherwise. It handles no taps: the owner wraps it in a tappable container.
#include "widgets/SelectorWidget.h"

class SquareHookSelctorWidget : public SelectorWidget {
    Q_OBJECT
public:
    explicit SquareHookSelctorWidget(bool selected, QWidget* parent = nullptr);
};
