#include "routes/order/widget/OrderGoodsItemWidget.h"

#include "languagepack/Messages.h"
#include "routes/common/goods/IncludedTaxes.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/order/widget/OrderRowParts.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"
#include "widgets/SizeAdapter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

OrderGoodsItemWidget::OrderGoodsItemWidget(OrderInfoGoodsBean goodsBean, bool isRefundOrder, bool isShuifei,
                                           QWidget* parent)
    : QWidget(parent)
    , _goodsBean(std::move(goodsBean))
    , _isRefundOrder(isRefundOrder)
    , _isShuifei(isShuifei)
{
    setObjectName(QStringLiteral("orderGoodsItem"));
    build();
}

namespace {

// The line's tax: what it was charged on top, else what its price held.
double lineTaxOf(const OrderInfoGoodsBean& line)
{
    if (line.rateAmount.value_or(0.0) > 0.0 || !IncludedTaxes::shownOnLine(line.taxList))
        return line.rateAmount.value_or(0.0);
    double held = 0.0;
    for (const TaxBean& tax : *line.taxList)
        held = ArithmeticComputor::add(held, tax.rateAmount.value_or(0.0));
    return held;
}

} // namespace

QStringList OrderGoodsItemWidget::columnTexts(const OrderInfoGoodsBean& line, bool isRefundOrder, bool isShuifei)
{
    const double sell = OrderCommonHandler::computeGoodsSellPrice(line);
    QStringList texts{line.name.value_or(QString()), line.specification.value_or(QString())};
    if (isRefundOrder) {
        texts << orderrows::quantity(line.refundCount) << NumberUtil::money(sell)
              << NumberUtil::money(OrderCommonHandler::computeRefundOrderGoodsRefundPrice(line))
              << NumberUtil::money(line.returnTotalPrice.value_or(0.0));
        if (isShuifei)
            texts << NumberUtil::money(line.rateAmount.value_or(0.0));
        return texts;
    }
    const double count = line.count.value_or(0.0);
    const double original = OrderCommonHandler::computeGoodsOriginalSellPrice(line);
    // What went back of a returned sale's line shows under its quantity.
    QString quantity = orderrows::quantity(line.count);
    if (line.refundCount.value_or(0.0) > 0)
        quantity
            += QLatin1Char('\n') + Messages::text("str_order_goods_returned", {orderrows::quantity(line.refundCount)});
    texts << quantity << NumberUtil::money(original) << NumberUtil::money(sell)
          << NumberUtil::money(ArithmeticComputor::multiply(sell, count));
    if (isShuifei)
        texts << NumberUtil::money(lineTaxOf(line));
    const bool hasAddOns = line.charging && !line.charging->empty();
    texts << OrderCommonHandler::getDiscountTypeString(line.discountType, line.activityName)
          << NumberUtil::money(ArithmeticComputor::multiply(ArithmeticComputor::subtract(original, sell), count))
          << NumberUtil::money(hasAddOns ? ArithmeticComputor::multiply(sell, count)
                                         : line.newTotalPrice.value_or(0.0));
    return texts;
}

QWidget* OrderGoodsItemWidget::buildDashLine(QWidget* parent)
{
    return orderrows::dashLine(parent);
}

void OrderGoodsItemWidget::build()
{
    _texts = columnTexts(_goodsBean, _isRefundOrder, _isShuifei);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* main = new QWidget(this);
    main->setMinimumHeight(SizeAdapter::w(56));
    auto* row = new QHBoxLayout(main);
    row->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), 0);
    row->setSpacing(SizeAdapter::w(8));
    for (int i = 0; i < _texts.size(); ++i) {
        QLabel* label = orderrows::cell(_texts[i], main, i == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        label->setObjectName(QStringLiteral("goodsColumn%1").arg(i));
        // The shares alone set the widths, as in the header, so each value stands under its title.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // A long specification ("Member recharge products") wraps like the other columns; its
        // whole shows on hover too.
        if (i == 1)
            label->setToolTip(_texts[i]);
        row->addWidget(label, i == 0 ? kNameShare : kColumnShare);
    }
    column->addWidget(main);
    const double mainCount = (_isRefundOrder ? _goodsBean.refundCount : _goodsBean.count).value_or(0.0);
    if (QWidget* block = orderrows::detailBlock(_goodsBean, mainCount, true, this))
        column->addWidget(block);
    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #EEEEEE;"));
    column->addWidget(divider);
}

#include "moc_OrderGoodsItemWidget.cpp"
