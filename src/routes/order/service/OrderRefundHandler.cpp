#include "routes/order/service/OrderRefundHandler.h"

#include "languagepack/Messages.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/order/OrderInfoConvert.h"
#include "routes/common/order/RefundShares.h"
#include "routes/order/service/OrderDetailsHandler.h"
#include "utils/ArithmeticComputor.h"

#include <algorithm>

namespace {

using Calc = ArithmeticComputor;

double orZero(std::optional<double> value)
{
    return value.value_or(0.0);
}

// The line as the page starts it: sold kept as originalNumber, the rest to return as count.
void startLine(OrderInfoGoodsBean& line)
{
    const double sold = orZero(line.count);
    line.originalNumber = sold;
    line.count = std::max(0.0, Calc::subtract(sold, orZero(line.refundCount)));
    line.isSelect = true;
}

// What a line is worth in the sale: its amount as saved (else its unit price as sold times its
// quantity) and its tax.
double worthOf(const OrderInfoGoodsBean& line)
{
    double amount = 0;
    if (line.newTotalPrice) {
        amount = *line.newTotalPrice;
    } else {
        const std::optional<double> unit
            = line.averagePrice ? line.averagePrice : (line.discountPrice ? line.discountPrice : line.price);
        amount = Calc::multiply(orZero(unit), orZero(line.count));
    }
    return Calc::add(std::max(amount, 0.0), std::max(orZero(line.rateAmount), 0.0));
}

// The paid amount (the commission apart) and the commission spread over every listed line by
// its worth, so that returning every line gives back exactly what was paid.
void spreadPaid(const OrderDetailBean& order, std::vector<OrderInfoGoodsBean>& rows)
{
    std::vector<OrderInfoGoodsBean*> lines;
    for (OrderInfoGoodsBean& row : rows) {
        lines.push_back(&row);
        if (row.charging)
            for (OrderInfoGoodsBean& addOn : *row.charging)
                lines.push_back(&addOn);
    }
    std::vector<double> worth;
    worth.reserve(lines.size());
    for (const OrderInfoGoodsBean* line : lines)
        worth.push_back(worthOf(*line));
    const double paid = std::max(orZero(order.paidAmount), 0.0);
    const double fee = std::clamp(orZero(order.commission), 0.0, paid);
    const std::vector<double> goods = RefundShares::spread(Calc::subtract(paid, fee), worth);
    const std::vector<double> fees = RefundShares::spread(fee, worth);
    for (size_t i = 0; i < lines.size(); ++i) {
        lines[i]->paidShare = goods[i];
        lines[i]->feeShare = fees[i];
    }
}

// What returning the line's count now gives back of a share of it.
double partOfLine(const OrderInfoGoodsBean& line, double share)
{
    return RefundShares::partOf(share, line.originalNumber.value_or(orZero(line.count)), orZero(line.refundCount),
                                orZero(line.count));
}

bool hasShares(const std::vector<OrderInfoGoodsBean>& rows)
{
    return std::all_of(rows.begin(), rows.end(),
                       [](const OrderInfoGoodsBean& row) { return row.paidShare.has_value(); });
}

} // namespace

double OrderRefundHandler::restOf(const OrderInfoGoodsBean& line)
{
    const double sold = line.originalNumber.value_or(orZero(line.count));
    return std::max(0.0, Calc::subtract(sold, orZero(line.refundCount)));
}

bool OrderRefundHandler::isPartlyReturned(const OrderDetailBean& order)
{
    if (orZero(order.refundAmount) > 0)
        return true;
    if (!order.detailList)
        return false;
    return std::any_of(order.detailList->begin(), order.detailList->end(),
                       [](const OrderInfoGoodsBean& line) { return orZero(line.refundCount) > 0; });
}

bool OrderRefundHandler::isShuifei(const OrderDetailBean& order, bool shopTaxOn)
{
    if (shopTaxOn || !order.detailList)
        return shopTaxOn;
    return std::any_of(order.detailList->begin(), order.detailList->end(),
                       [](const OrderInfoGoodsBean& line) { return orZero(line.rateAmount) > 0; });
}

std::vector<OrderInfoGoodsBean> OrderRefundHandler::actionOrderGoodsList(const OrderDetailBean& order)
{
    std::vector<OrderInfoGoodsBean> rows = OrderDetailsHandler::actionOrderGoodsList(order);
    // Shares over the lines as sold, whatever was returned since, so every return reads the same.
    spreadPaid(order, rows);
    for (OrderInfoGoodsBean& row : rows) {
        startLine(row);
        if (row.charging)
            for (OrderInfoGoodsBean& addOn : *row.charging)
                startLine(addOn);
    }
    // A line returned in full has nothing left to offer.
    rows.erase(
        std::remove_if(rows.begin(), rows.end(), [](const OrderInfoGoodsBean& row) { return orZero(row.count) <= 0; }),
        rows.end());
    return rows;
}

double OrderRefundHandler::computeGoodsNumber(const std::vector<OrderInfoGoodsBean>& rows)
{
    double sum = 0;
    for (const OrderInfoGoodsBean& row : rows) {
        if (!row.isSelect)
            continue;
        sum = Calc::add(sum, orZero(row.count));
        if (row.charging)
            for (const OrderInfoGoodsBean& addOn : *row.charging)
                if (addOn.isSelect)
                    sum = Calc::add(sum, orZero(addOn.count));
    }
    return sum;
}

double OrderRefundHandler::computePieces(const std::vector<OrderInfoGoodsBean>& rows)
{
    double sum = 0;
    for (const OrderInfoGoodsBean& row : rows)
        if (row.isSelect)
            sum = Calc::add(sum, row.type == 2 ? 1.0 : orZero(row.count));
    return sum;
}

void OrderRefundHandler::selectAll(std::vector<OrderInfoGoodsBean>& rows, bool select)
{
    for (OrderInfoGoodsBean& row : rows) {
        row.isSelect = select;
        if (row.charging)
            for (OrderInfoGoodsBean& addOn : *row.charging)
                addOn.isSelect = select;
    }
}

double OrderRefundHandler::wholeAmount(const OrderDetailBean& order)
{
    // A stored-value sale is saved with the gift balance it used inside its paid amount
    // (balance + gift = paid): adding the gift again would pay it out twice.
    return orZero(order.paidAmount);
}

double OrderRefundHandler::computeTotalAmount(const OrderDetailBean& order, const std::vector<OrderInfoGoodsBean>& rows,
                                              bool whole)
{
    if (whole)
        return wholeAmount(order);
    double sum = 0;
    for (const OrderInfoGoodsBean& row : rows)
        if (row.isSelect)
            sum = Calc::add(sum,
                            Calc::add(GoodsCommonHandler::getSumPrice(row), GoodsCommonHandler::getSumrateAmount(row)));
    return sum;
}

double OrderRefundHandler::computeOrderCommissionAmount(const OrderDetailBean& order, double total, bool whole)
{
    const double commission = orZero(order.commission);
    if (whole || commission <= 0)
        return commission;
    const double base = Calc::subtract(orZero(order.paidAmount), commission);
    // Nothing paid beyond the commission: no rate to spread, the whole commission is the share.
    if (base <= 0)
        return commission;
    return Calc::multiply(total, Calc::divide(commission, base), 2);
}

OrderRefundHandler::Amounts OrderRefundHandler::compute(const OrderDetailBean& order,
                                                        const std::vector<OrderInfoGoodsBean>& rows,
                                                        double entryQuantity)
{
    Amounts a;
    a.quantity = computeGoodsNumber(rows);
    a.pieces = computePieces(rows);
    const bool everything = a.quantity == entryQuantity;
    a.whole = everything && !isPartlyReturned(order);
    if (a.whole || !hasShares(rows)) {
        a.total = computeTotalAmount(order, rows, a.whole);
        a.commission = computeOrderCommissionAmount(order, a.total, a.whole);
        // A whole refund's total already holds the commission; a partial one never gives back
        // more than is left to give back.
        a.refund = a.whole ? a.total : std::min(Calc::add(a.total, a.commission), leftToRefund(order));
        return a;
    }
    double goods = 0;
    double fee = 0;
    for (const OrderInfoGoodsBean& row : rows)
        if (row.isSelect) {
            const RowParts parts = rowParts(row, true);
            goods = Calc::add(goods, parts.goods);
            fee = Calc::add(fee, parts.fee);
        }
    const double left = leftToRefund(order);
    // The last return of a sale gives back all that is left of it, to the cent, where the sale
    // says what went back before.
    a.refund = everything && order.refundAmount ? left : std::min(Calc::add(goods, fee), left);
    a.commission = std::min(fee, a.refund);
    a.total = Calc::subtract(a.refund, a.commission);
    return a;
}

double OrderRefundHandler::leftToRefund(const OrderDetailBean& order)
{
    return std::max(Calc::subtract(wholeAmount(order), orZero(order.refundAmount)), 0.0);
}

OrderRefundHandler::RowParts OrderRefundHandler::rowParts(const OrderInfoGoodsBean& row, bool selectedOnly)
{
    RowParts parts;
    if (!row.paidShare) {
        parts.goods = Calc::add(GoodsCommonHandler::getSumPrice(row), GoodsCommonHandler::getSumrateAmount(row));
        return parts;
    }
    const auto add = [&parts](const OrderInfoGoodsBean& line) {
        parts.goods = Calc::add(parts.goods, partOfLine(line, line.paidShare.value_or(0.0)));
        parts.fee = Calc::add(parts.fee, partOfLine(line, line.feeShare));
    };
    add(row);
    if (row.charging)
        for (const OrderInfoGoodsBean& addOn : *row.charging)
            if (addOn.isSelect || !selectedOnly)
                add(addOn);
    return parts;
}

qint64 OrderRefundHandler::getPayShot(std::optional<qint64> payWay)
{
    const qint64 way = payWay.value_or(-1);
    if (way == 2 || way == 9 || way == 10)
        return 0;
    if (way == 3 || way == 11)
        return 1;
    return -1;
}

std::vector<GoodsBean> OrderRefundHandler::goodsToReturn(const std::vector<OrderInfoGoodsBean>& rows)
{
    std::vector<GoodsBean> goods;
    const auto add = [&goods](const OrderInfoGoodsBean& line) {
        GoodsBean g = OrderInfoConvert::convertOrderInfoGoodsBean2GoodsBean(line);
        if (line.paidShare) {
            // The line at what it gives back without the tax it holds (the refund's tax goes
            // apart), so the returned lines and their tax come to the refund.
            const double part = partOfLine(line, *line.paidShare);
            const double tax = std::clamp(GoodsCommonHandler::getSumrateAmount(line, true), 0.0, std::max(part, 0.0));
            const double net = Calc::subtract(part, tax);
            g.sumPrice = net;
            if (orZero(line.count) > 0)
                g.refundPrice = RefundShares::unitOf(net, *line.count);
        } else {
            g.sumPrice = GoodsCommonHandler::getSumPrice(line);
        }
        goods.push_back(std::move(g));
    };
    for (const OrderInfoGoodsBean& row : rows) {
        if (!row.isSelect)
            continue;
        add(row);
        if (row.charging)
            for (const OrderInfoGoodsBean& addOn : *row.charging)
                if (addOn.isSelect)
                    add(addOn);
    }
    return goods;
}

SettleInfoParam OrderRefundHandler::settleInfo(const OrderDetailBean& order,
                                               const std::vector<OrderInfoGoodsBean>& rows, const Amounts& amounts)
{
    SettleInfoParam p;
    p.orderType = OrderType::refundByOrder;
    p.orderRefundMemberPhone = order.customerPhone;
    ShopSaleManBean salesman;
    salesman.id = order.salesmanId;
    salesman.assistantStaff = order.salesman;
    salesman.isSelect = false;
    p.saleManInfo = salesman;
    p.originalOrderNo = order.orderNo;
    p.memberId = order.memberId;
    p.goodsBeans = goodsToReturn(rows);
    p.refundAmount = amounts.refund;
    p.commission = amounts.commission;
    p.originalAmount = wholeAmount(order);
    p.paySoft = getPayShot(order.payWay);
    p.originalPayWay = order.payWay;
    // Stored value: the gift balance goes back first, up to what the sale took from it.
    // Pay way 10 takes stored value as 5 does.
    if (order.payWay == 5 || order.payWay == 10) {
        // Returns before took the gift balance first: only what is left of it goes back now.
        const double gift = std::max(Calc::subtract(orZero(order.givenBalance),
                                                    std::min(orZero(order.givenBalance), orZero(order.refundAmount))),
                                     0.0);
        if (amounts.whole) {
            p.balanceDeduction = order.balanceDeduction;
            p.givenBalance = order.givenBalance;
        } else if (amounts.refund >= gift) {
            p.givenBalance = order.givenBalance ? std::optional<double>(gift) : std::nullopt;
            p.balanceDeduction = Calc::subtract(amounts.refund, gift);
        } else {
            p.givenBalance = amounts.refund;
            p.balanceDeduction = 0.0;
        }
    }
    OrderRefundOriginalOrderInfo original;
    original.orderNo = order.orderNo;
    original.orderSource = 1;
    original.deskNumber = Messages::join(order.areaName.value_or(QString()), order.deskName.value_or(QString()));
    original.plateNumber = order.number;
    original.dinnerType = 2;
    p.orderRefundOriginalOrderInfo = original;
    return p;
}
