#include "routes/base/CashierDividerContainer.h"

#include "widgets/CommonPadding.h"
#include "widgets/CustomSimpleCardWidget.h"
#include "widgets/FlexRowLayout.h"

#include <QPainter>

CashierDividerContainer::CashierDividerContainer(QWidget* leftChild, QWidget* middleChild, QWidget* rightChild,
                                                 QWidget* parent)
    : QWidget(parent)
    , _left(new CustomSimpleCardWidget(leftChild, this))
    , _middle(middleChild ? middleChild : new QWidget(this))
    , _right(new CustomSimpleCardWidget(rightChild, this))
{
    _left->setRadius(8);
    _right->setRadius(8);
    auto* row = new FlexRowLayout(this);
    CommonPadding::leftTopRightBottom(0, 8, 8, 8).applyTo(row);
    row->addFlex(_left, 560);
    row->addGap(16);
    row->addFlex(_middle, 168);
    row->addGap(16);
    row->addFlex(_right, 1088);
}

void CashierDividerContainer::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor(0xFF232433));
}

#include "moc_CashierDividerContainer.cpp"
