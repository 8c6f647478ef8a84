#include "routes/base/MainPageLeftAndRightContainer.h"

#include "widgets/CommonPadding.h"
#include "widgets/CustomCardWidget.h"
#include "widgets/FlexRowLayout.h"

#include <QPainter>

MainPageLeftAndRightContainer::MainPageLeftAndRightContainer(QWidget* leftChild, QWidget* rightChild, QWidget* parent)
    : QWidget(parent)
    , _left(new CustomCardWidget(leftChild, this))
    , _right(new CustomCardWidget(rightChild, this))
{
    _left->setRadius(8);
    _right->setRadius(8);
    auto* row = new FlexRowLayout(this);
    CommonPadding::leftTopRightBottom(0, 8, 8, 8).applyTo(row);
    row->addFlex(_left, 560);
    row->addGap(16);
    row->addFlex(_right, 1248);
}

void MainPageLeftAndRightContainer::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor(0xFF232433));
}

#include "moc_MainPageLeftAndRightContainer.cpp"
