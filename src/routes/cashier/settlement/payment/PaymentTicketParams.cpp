#include "routes/cashier/settlement/payment/PaymentTicketParams.h"

#include "common/Global.h"
#include "languagepack/Messages.h"
#include "routes/cashier/common/TableKitchen.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/goods/GoodsMergePrintHandler.h"
#include "routes/common/goods/IncludedTaxes.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/common/goods/OrderPrintCommonHandler.h"
#include "routes/common/member/MemberCommonHandler.h"
#include "routes/common/member/MemberController.h"
#include "printing/ticket/TicketTemplateConfigurationService.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"

#include <cmath>

namespace {

// The way the saved order took its money, as the till names it everywhere: the wallet once the
// payment told it.
QString settledWayText(const SettleOrderInfoBean& order)
{
    return order.payWay ? OrderCommonHandler::settledPayWay(order.payWay, order.paySoft) : QString();
}

} // namespace

PaymentTicketParams::Context PaymentTicketParams::contextOfShop(PaymentMode mode)
{
    Context c;
    c.shopName = Global::getShopName();
    c.cashierName = Global::getUserName();
    if (const auto templates = TicketTemplateConfigurationService::current()) {
        c.headerAdContent = templates->getTopAdText();
        c.footerAdContent = templates->getBottomAdText();
    }
    c.paymentMode = mode;
    return c;
}

PaymentTicketParams::Context PaymentTicketParams::contextOf(const SettlementController& settlement)
{
    Context c = contextOfShop(settlement.paymentModeValue());
    if (settlement.signBillPerson)
        c.signBillPerson = settlement.signBillPerson->name;
    if (settlement.deskModel && settlement.deskModel->dinersNum.value_or(0) > 0)
        c.diners = settlement.deskModel->dinersNum;
    if (const MemberController* member = settlement.memberController(); member && member->isMemberLogin()) {
        c.member = member->memberInfo();
        c.memberAvailableBalance = member->getAvailableBalance();
    }
    return c;
}

void PaymentTicketParams::takeOwnMember(Context& c, const SettleOrderInfoBean& order)
{
    c.member.reset();
    c.memberAvailableBalance = 0.0;
    if (!order.memberId)
        return;
    MemberInfoBean member;
    member.id = order.memberId;
    member.phone = order.customerPhone;
    member.point = order.memberPoint;
    c.member = member;
    c.memberAvailableBalance = order.memberBalance.value_or(0.0);
}

std::vector<TicketPrintGoodsInfoBean> PaymentTicketParams::goodsLines(const SettleOrderInfoBean& order)
{
    std::vector<TicketPrintGoodsInfoBean> lines;
    if (!order.detailList)
        return lines;
    lines.reserve(order.detailList->size());
    // A sale that charged no tax prints none, whatever its lines carry.
    const bool taxed = order.rateAmount.value_or(0.0) != 0.0;
    // Each row prints its line at its list price, add-ons included, as its reprint does: the
    // rows, the tax and the fee make the receivable, and the discount holds what member and
    // promotion prices and an item discount took off.
    const std::vector<OrderPrintCommonHandler::ReceiptRow> listed
        = OrderPrintCommonHandler::receiptRows(*order.detailList, true);
    for (const CommodityDetail& d : *order.detailList) {
        // Add-on lines print inside their main line.
        if (d.commodityType == 2)
            continue;
        const OrderPrintCommonHandler::ReceiptRow& row = listed[lines.size()];
        TicketPrintGoodsInfoBean g = OrderPrintCommonHandler::receiptGoodsLine(d, d.count.value_or(0.0), row.unit);
        g.totalAmount = NumberUtil::money(row.total);
        if ((taxed && d.taxList && !d.taxList->empty() && d.taxList->front().commodityRate == 2)
            || IncludedTaxes::shownOnLine(d.taxList))
            g.taxesInfo = OrderCommonHandler::getTaxAmountInfoStringFromTaxList(d.taxList);
        lines.push_back(std::move(g));
    }
    return lines;
}

TicketPrintParam PaymentTicketParams::saleTicket(const SettleOrderInfoBean& o, const Context& c)
{
    TicketPrintParam p;
    p.shopName = c.shopName;
    p.cashierName = c.cashierName;
    p.headerAdContent = c.headerAdContent;
    p.footerAdContent = c.footerAdContent;
    p.isOpenBox = c.paymentMode == PaymentMode::cash;
    p.orderNo = o.orderNo;
    p.settleDate = o.createTime;
    p.settleType = settledWayText(o);
    if (c.paymentMode == PaymentMode::signBill)
        p.signBillPerson = c.signBillPerson;
    if (const std::optional<QString> table = OrderPrintCommonHandler::tableText(o.areaName, o.deskName)) {
        p.deskNumber = table;
        p.dinnerType = 0;
        if (c.diners)
            p.peopleNumber = QString::number(*c.diners);
    }
    p.number = o.number;
    p.orderSource = 1;
    p.goodsBeans = goodsLines(o);
    OrderPrintCommonHandler::fillReceived(p, o.paidAmount.value_or(0.0),
                                          c.paymentMode == PaymentMode::cash ? o.collection : std::nullopt, o.changes);
    if (o.rateAmount && *o.rateAmount != 0.0)
        p.taxAmount = NumberUtil::money(o.rateAmount);
    // A shop that charged no tax prints no tax lines, whatever taxes the goods list.
    if (p.taxAmount)
        p.taxList = OrderCommonHandler::mergeOrderSameTaxInfo(o.taxList);
    if (o.commission && *o.commission > 0)
        p.commission = NumberUtil::money(o.commission);
    OrderPrintCommonHandler::balanceSaleTicket(p, o.totalPrice, o.paidAmount.value_or(0.0));
    if (o.memberId && c.member) {
        p.memberPhone = o.customerPhone;
        p.memberGetPoint = QString::number(o.point.value_or(0));
        p.memberDeductionPoint = NumberUtil::fixed(o.pointDeduction, 0);
        if (c.member->point)
            p.memberPointBalance = NumberUtil::fixed(c.member->point, 0);
        // The balance the back office booked after this sale; the card held here may be older
        // (a recharge since it was read).
        p.memberStoreValueBalance = NumberUtil::money(o.memberBalance ? *o.memberBalance : c.memberAvailableBalance);
    }
    return p;
}

std::optional<KitchenTicketParam> PaymentTicketParams::kitchenTicket(const SettleOrderInfoBean& o,
                                                                     const SettleInfoParam& settleInfo,
                                                                     const TicketPrintParam& sale)
{
    // A table's dishes go to the kitchen as its order holds them: only what the kitchen's record
    // of the table says it has not had goes now (never judged by a line's state), and it is
    // recorded as had.
    const bool table = settleInfo.industryMode == IndustryMode::restaurant;
    std::vector<GoodsBean> mains;
    if (table) {
        const std::optional<qint64> tableId = settleInfo.deskModel ? settleInfo.deskModel->id : std::nullopt;
        if (tableId && settleInfo.goodsBeans) {
            mains = tablekitchen::due(*tableId, *settleInfo.goodsBeans);
            tablekitchen::sent(*tableId, mains);
        }
    } else if (settleInfo.goodsBeans) {
        for (const GoodsBean& g : *settleInfo.goodsBeans)
            if (g.commodityExtraType == 1)
                mains.push_back(g);
    }
    if (mains.empty())
        return std::nullopt;
    KitchenTicketParam k;
    k.isNeedPrint = true;
    k.shopName = sale.shopName;
    k.cashierName = sale.cashierName;
    k.headerAdContent = sale.headerAdContent;
    k.footerAdContent = sale.footerAdContent;
    k.orderNo = o.orderNo;
    k.settleDate = o.createTime;
    k.isOpenBox = sale.isOpenBox;
    k.deskNumber = sale.deskNumber;
    k.number = sale.number;
    k.type = 6;
    k.dinnerType = 2;
    k.orderSource = 1;
    GoodsMergePrintHandler::mergeWithGoodsBeans(mains);
    std::vector<TicketPrintGoodsInfoBean> lines;
    lines.reserve(mains.size());
    for (const GoodsBean& g : mains) {
        TicketPrintGoodsInfoBean line = GoodsCommonHandler::convertPrintGoodsInfo(g);
        line.serialNumber = QString::number(lines.size() + 1);
        lines.push_back(std::move(line));
    }
    k.commodities = std::move(lines);
    return k;
}

MemberRechargeTicketPrintParam PaymentTicketParams::rechargeTicket(const SettleOrderInfoBean& o, const Context& c,
                                                                   const SettleInfoParam& settleInfo,
                                                                   const std::optional<MemberInfoBean>& memberAfter)
{
    MemberRechargeTicketPrintParam p;
    p.shopName = c.shopName;
    p.cashierName = QString();
    p.headerAdContent = c.headerAdContent;
    p.footerAdContent = c.footerAdContent;
    p.orderNo = o.orderNo;
    p.settleDate = o.createTime;
    p.isOpenBox = c.paymentMode == PaymentMode::cash;
    p.payTpye = settledWayText(o);
    p.memberPhone = o.customerPhone;
    // The recharge record says what went onto the card; the cash handed over may be more.
    // Without it, what was paid less a bank fee passed on, which is never credited.
    const std::optional<MemberRechargeInfoBean>& record = settleInfo.memberRechargeInfo;
    const std::optional<double> recharge = record && record->rechargeAmount
        ? record->rechargeAmount
        : std::optional<double>(ArithmeticComputor::subtract(o.paidAmount.value_or(0.0), o.commission.value_or(0.0)));
    const std::optional<double> gift = record && record->giveAmount ? record->giveAmount : o.givenBalance;
    p.rechargeAmount = NumberUtil::money(recharge);
    p.giveAmount = NumberUtil::money(gift);
    if (o.memberBalance)
        p.storedValueTatalAmount = NumberUtil::money(o.memberBalance);
    else if (memberAfter)
        p.storedValueTatalAmount = NumberUtil::money(MemberCommonHandler::getMemberAvailableBalance(memberAfter));
    if (c.paymentMode == PaymentMode::cash) {
        p.recevieAmount = NumberUtil::money(o.collection ? o.collection : recharge);
        p.changeAmount = NumberUtil::money(o.changes);
    } else {
        p.takeNonCashPayment(o.paidAmount, o.commission);
    }
    return p;
}
