#pragma once
// A 24 x 24 selection picture, "images/icon_selected.png" when selected and "images/icon_un_select.png" otherwise. It
// handles no taps: the owner wraps it in a tappable container.
#include "widgets/SelectorWidget.h"

class CircleHookSelctorWidget : public SelectorWidget {
    Q_OBJECT
public:
    explicit CircleHookSelctorWidget(bool selected, QWidget* parent = nullptr);
};
