#pragma once
// A 32 x 32 selection picture, "images/icon_single_select.png" when selected and "images/icon_circle.png" otherwise. It
// handles no taps: the owner wraps it in a tappable container.
#include "widgets/SelectorWidget.h"

class CircleSelctorWidget : public SelectorWidget {
    Q_OBJECT
public:
    explicit CircleSelctorWidget(bool selected, QWidget* parent = nullptr);
};
