/*
 * Puts both children in rounded cards and gives them to the base row, about 31 and 69 percent of
 * the shared width.
 */
#include "routes/base/MainPageLeftAndRightContainer.h"

#include "widgets/CustomCardWidget.h"

MainPageLeftAndRightContainer::MainPageLeftAndRightContainer(QWidget* leftChild, QWidget* rightChild, QWidget* parent)
    : PaneRowContainer(parent)
    , _left(roundedCard(new CustomCardWidget(leftChild, this)))
    , _right(roundedCard(new CustomCardWidget(rightChild, this)))
{
    addPanes({{_left, 560}, {_right, 1248}});
}

#include "moc_MainPageLeftAndRightContainer.cpp"
