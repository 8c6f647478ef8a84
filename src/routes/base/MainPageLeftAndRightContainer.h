#pragma once
// The two-pane frame: on the dark frame colour, a white card of 560 shares at the left,
// a gap of 16 and a white card of 1248 shares at the right.
#include "routes/base/PaneRowContainer.h"

class CustomCardWidget;

class MainPageLeftAndRightContainer : public PaneRowContainer {
    Q_OBJECT
public:
    MainPageLeftAndRightContainer(QWidget* leftChild, QWidget* rightChild, QWidget* parent = nullptr);

    CustomCardWidget* leftCard() const { return _left; }
    CustomCardWidget* rightCard() const { return _right; }

private:
    CustomCardWidget* _left;
    CustomCardWidget* _right;
};
