#pragma once
// The three-pane frame of the cashier-style pages: the cart card (560 shares), a gap of 16,
// the button column without a card (168 shares), a gap of 16 and the goods card (1088 shares).
#include "routes/base/PaneRowContainer.h"

class CustomSimpleCardWidget;

class CashierDividerContainer : public PaneRowContainer {
    Q_OBJECT
public:
    CashierDividerContainer(QWidget* leftChild, QWidget* middleChild, QWidget* rightChild, QWidget* parent = nullptr);

    CustomSimpleCardWidget* leftCard() const { return _left; }
    QWidget* middle() const { return _middle; }
    CustomSimpleCardWidget* rightCard() const { return _right; }

private:
    CustomSimpleCardWidget* _left;
    QWidget* _middle;
    CustomSimpleCardWidget* _right;
};
