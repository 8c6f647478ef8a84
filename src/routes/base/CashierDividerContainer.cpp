/*
 * Wraps the left and right children in rounded cards, puts an empty widget where no middle child
 * is given, and hands the panes to the base row, which shares out the width.
 */
#include "routes/base/CashierDividerContainer.h"

#include "widgets/CustomSimpleCardWidget.h"

CashierDividerContainer::CashierDividerContainer(QWidget* leftChild, QWidget* middleChild, QWidget* rightChild,
                                                 QWidget* parent)
    : PaneRowContainer(parent)
    , _left(roundedCard(new CustomSimpleCardWidget(leftChild, this)))
    , _middle(middleChild ? middleChild : new QWidget(this))
    , _right(roundedCard(new CustomSimpleCardWidget(rightChild, this)))
{
    addPanes({{_left, 560}, {_middle, 168}, {_right, 1088}});
}

#include "moc_CashierDividerContainer.cpp"
