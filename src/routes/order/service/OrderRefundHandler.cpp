#include "routes/order/service/OrderRefundHandler.h"

#include "languagepack/Messages.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/common/order/OrderInfoConvert.h"
#include "routes/common/order/RefundShares.h"
#include "routes/order/service/OrderDetailsHandler.h"
#include "utils/ArithmeticComputor.h"

#include <algorithm>
#include <numeric>

namespace {

using Calc = ArithmeticComputor;
using LineLinks = OrderDetailsHandler::MainLinks;

double orZero(std::optional<double> value)
{
    return value.value_or(0.0);
}

// A quantity to the thousandth, as returns are counted (a weight to the gram): a part sent as
// 1.33333 reaches what the record of 1.333 reaches.
double milli(double quantity)
{
    return Calc::multiply(quantity, 1.0, 3);
}

// The line as the page starts it: sold kept as originalNumber, what went back before within
// [0, sold] whatever the record says, the rest to return as count.
void startLine(OrderInfoGoodsBean& line)
{
    const double sold = std::max(orZero(line.count), 0.0);
    const double back = std::clamp(milli(orZero(line.refundCount)), 0.0, sold);
    line.originalNumber = sold;
    if (line.refundCount)
        line.refundCount = back;
    line.count = Calc::subtract(sold, back);
    line.isSelect = true;
}

// What the sale charged for a line's goods: its amount as saved (the order's reductions and
// wipe-zero already taken), else its unit price as sold times its quantity.
double amountOf(const OrderInfoGoodsBean& line)
{
    std::optional<double> amount = line.totalPrice ? line.totalPrice : line.newTotalPrice;
    if (!amount) {
        const std::optional<double> unit
            = line.averagePrice ? line.averagePrice : (line.discountPrice ? line.discountPrice : line.price);
        amount = Calc::multiply(orZero(unit), orZero(line.count), 2);
    }
    return std::max(*amount, 0.0);
}

// The tax a line was charged: its own figure, else the sum of its taxes.
double taxOf(const OrderInfoGoodsBean& line)
{
    if (line.rateAmount)
        return std::max(*line.rateAmount, 0.0);
    double sum = 0;
    if (line.taxList)
        for (const TaxBean& tax : *line.taxList)
            sum = Calc::add(sum, orZero(tax.rateAmount));
    return std::max(sum, 0.0);
}

struct LineShares {
    double goods = 0; // taxes within
    double tax = 0;
    double fee = 0;
};

// The paid amount (the commission apart) and the commission spread over the listed lines, each
// once however many main lines name it, by what each was charged: its amount, its tax and its
// part of the order's own taxes, which lie on the goods amounts and are spread by those. The
// lines' tax shares add up to the sale's tax.
std::vector<LineShares> spreadSale(const OrderDetailBean& order, const std::vector<size_t>& listed)
{
    const std::vector<OrderInfoGoodsBean>& all = *order.detailList;
    std::vector<double> amounts;
    std::vector<double> taxes;
    double lineTaxes = 0;
    for (size_t i : listed) {
        amounts.push_back(amountOf(all[i]));
        taxes.push_back(taxOf(all[i]));
        lineTaxes = Calc::add(lineTaxes, taxes.back());
    }
    const double saleTax = order.rateAmount ? std::max(*order.rateAmount, 0.0) : lineTaxes;
    std::vector<double> taxShares;
    if (lineTaxes <= saleTax) {
        taxShares = RefundShares::spread(Calc::subtract(saleTax, lineTaxes), amounts);
        for (size_t k = 0; k < taxShares.size(); ++k)
            taxShares[k] = Calc::add(taxShares[k], taxes[k]);
    } else {
        // The lines say more than the sale charged: the sale's figure holds.
        taxShares = RefundShares::spread(saleTax, taxes);
    }
    std::vector<double> worth(listed.size());
    for (size_t k = 0; k < worth.size(); ++k)
        worth[k] = Calc::add(amounts[k], taxShares[k]);
    const double paid = std::max(orZero(order.paidAmount), 0.0);
    const double fee = std::clamp(orZero(order.commission), 0.0, paid);
    const std::vector<double> goods = RefundShares::spread(Calc::subtract(paid, fee), worth);
    const std::vector<double> fees = RefundShares::spread(fee, worth);
    std::vector<LineShares> shares(listed.size());
    for (size_t k = 0; k < shares.size(); ++k)
        shares[k] = {goods[k], std::clamp(taxShares[k], 0.0, std::max(goods[k], 0.0)), fees[k]};
    return shares;
}

void setShares(OrderInfoGoodsBean& line, const LineShares& shares)
{
    line.paidShare = shares.goods;
    line.taxShare = shares.tax;
    line.feeShare = shares.fee;
}

// One main line's claim on an add-on line: its row, the copy's place and its weight.
struct Claim {
    size_t row = 0;
    size_t at = 0;
    double weight = 0;
};

// An add-on line named by several main lines: each copy holds a part of its quantity and of its
// shares by the quantity its main line took, so the add-on goes back once in all. What went
// back before is laid on the copies as their main lines went back.
void splitShared(std::vector<OrderInfoGoodsBean>& rows, const std::vector<Claim>& claims)
{
    std::vector<OrderInfoGoodsBean*> copies;
    std::vector<double> weights;
    double sum = 0;
    for (const Claim& c : claims) {
        copies.push_back(&(*rows[c.row].charging)[c.at]);
        weights.push_back(c.weight);
        sum = Calc::add(sum, c.weight);
    }
    if (sum <= 0) {
        std::fill(weights.begin(), weights.end(), 1.0);
        sum = double(weights.size());
    }
    const OrderInfoGoodsBean whole = *copies.front();
    const double sold = std::max(orZero(whole.count), 0.0);
    const double back = std::clamp(milli(orZero(whole.refundCount)), 0.0, sold);
    const std::vector<double> goods = RefundShares::spread(whole.paidShare.value_or(0.0), weights);
    const std::vector<double> taxes = RefundShares::spread(whole.taxShare, weights);
    const std::vector<double> fees = RefundShares::spread(whole.feeShare, weights);
    std::vector<double> parts(copies.size());
    std::vector<double> expected(copies.size());
    std::vector<double> returned(copies.size(), 0.0);
    double given = 0;
    double rest = back;
    for (size_t k = 0; k < copies.size(); ++k) {
        parts[k] = k + 1 < copies.size() ? milli(Calc::divide(Calc::multiply(sold, weights[k]), sum))
                                         : std::max(Calc::subtract(sold, given), 0.0);
        given = Calc::add(given, parts[k]);
        const OrderInfoGoodsBean& main = rows[claims[k].row];
        const double mainSold = std::max(orZero(main.count), 0.0);
        const double mainBack = std::clamp(milli(orZero(main.refundCount)), 0.0, mainSold);
        // A copy whose main line went back in full went back with it.
        if (mainSold > 0 && mainBack >= mainSold) {
            returned[k] = std::min(parts[k], rest);
            rest = Calc::subtract(rest, returned[k]);
        } else {
            expected[k] = mainSold > 0 ? Calc::divide(Calc::multiply(parts[k], mainBack), mainSold) : 0.0;
        }
    }
    // The rest as the other main lines went back, then on the copies in their order.
    const double spread = rest;
    const double expectedSum
        = std::accumulate(expected.begin(), expected.end(), 0.0, [](double x, double y) { return Calc::add(x, y); });
    for (size_t k = 0; k < copies.size() && expectedSum > 0; ++k) {
        const double take = std::min({Calc::subtract(parts[k], returned[k]),
                                      milli(Calc::divide(Calc::multiply(spread, expected[k]), expectedSum)), rest});
        returned[k] = Calc::add(returned[k], take);
        rest = Calc::subtract(rest, take);
    }
    for (size_t k = 0; k < copies.size() && rest > 0; ++k) {
        const double take = std::min(Calc::subtract(parts[k], returned[k]), rest);
        returned[k] = Calc::add(returned[k], take);
        rest = Calc::subtract(rest, take);
    }
    for (size_t k = 0; k < copies.size(); ++k) {
        copies[k]->count = parts[k];
        copies[k]->refundCount = returned[k];
        setShares(*copies[k], {goods[k], std::clamp(taxes[k], 0.0, std::max(goods[k], 0.0)), fees[k]});
    }
}

// What returning the line's count now gives back of its shares.
struct Part {
    double net = 0;
    double tax = 0;
    double fee = 0;
    double total() const { return Calc::addWithThreeParams(net, tax, fee); }
};

Part partOfLine(const OrderInfoGoodsBean& line)
{
    const double sold = milli(line.originalNumber.value_or(orZero(line.count)));
    const double before = milli(orZero(line.refundCount));
    const double now = milli(orZero(line.count));
    Part p;
    p.net = RefundShares::partOf(Calc::subtract(line.paidShare.value_or(0.0), line.taxShare), sold, before, now);
    p.tax = RefundShares::partOf(line.taxShare, sold, before, now);
    p.fee = RefundShares::partOf(line.feeShare, sold, before, now);
    return p;
}

// Each selected row, then its marked add-ons: the lines handed to settlement, in order.
template <class F>
void forEachReturned(const std::vector<OrderInfoGoodsBean>& rows, F&& f)
{
    for (const OrderInfoGoodsBean& row : rows) {
        if (!row.isSelect)
            continue;
        f(row);
        if (row.charging)
            for (const OrderInfoGoodsBean& addOn : *row.charging)
                if (addOn.isSelect)
                    f(addOn);
    }
}

// What the returned lines give back, never more in all than is left of the sale; above it, what
// is left is spread over the lines by what each would give, the tax first within a line.
std::vector<Part> returnedParts(const OrderDetailBean& order, const std::vector<OrderInfoGoodsBean>& rows)
{
    std::vector<Part> parts;
    std::vector<double> totals;
    double sum = 0;
    forEachReturned(rows, [&](const OrderInfoGoodsBean& line) {
        parts.push_back(partOfLine(line));
        totals.push_back(parts.back().total());
        sum = Calc::add(sum, totals.back());
    });
    const double left = OrderRefundHandler::leftToRefund(order);
    if (sum <= left)
        return parts;
    const std::vector<double> kept = RefundShares::spread(left, totals);
    for (size_t k = 0; k < parts.size(); ++k) {
        Part& p = parts[k];
        p.tax = std::min(p.tax, kept[k]);
        p.fee = std::min(p.fee, Calc::subtract(kept[k], p.tax));
        p.net = Calc::subtract(kept[k], Calc::add(p.tax, p.fee));
    }
    return parts;
}

bool hasShares(const std::vector<OrderInfoGoodsBean>& rows)
{
    return std::all_of(rows.begin(), rows.end(),
                       [](const OrderInfoGoodsBean& row) { return row.paidShare.has_value(); });
}

} // namespace

double OrderRefundHandler::restOf(const OrderInfoGoodsBean& line)
{
    const double sold = std::max(line.originalNumber.value_or(orZero(line.count)), 0.0);
    return Calc::subtract(sold, std::clamp(orZero(line.refundCount), 0.0, sold));
}

bool OrderRefundHandler::isPartlyReturned(const OrderDetailBean& order)
{
    if (orZero(order.refundAmount) > 0 || order.isRefund == 1)
        return true;
    if (!order.detailList)
        return false;
    return std::any_of(order.detailList->begin(), order.detailList->end(),
                       [](const OrderInfoGoodsBean& line) { return orZero(line.refundCount) > 0; });
}

bool OrderRefundHandler::returnedSince(const OrderDetailBean& before, const OrderDetailBean& now)
{
    const auto goodsBack = [](const OrderDetailBean& order) {
        double sum = 0;
        for (const OrderInfoGoodsBean& line : order.detailList.value_or(std::vector<OrderInfoGoodsBean>{}))
            sum = Calc::add(sum, milli(std::max(orZero(line.refundCount), 0.0)));
        return sum;
    };
    return Calc::subtract(orZero(now.refundAmount), orZero(before.refundAmount)) > 0
        || (now.isRefund == 1 && before.isRefund != 1) || goodsBack(now) > goodsBack(before);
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
    std::vector<OrderInfoGoodsBean> rows;
    const std::vector<LineLinks> mains = OrderDetailsHandler::mainLinks(order);
    if (mains.empty())
        return rows;
    const std::vector<OrderInfoGoodsBean>& all = *order.detailList;
    // Each listed line once, and where it sits among them.
    std::vector<size_t> listed;
    std::vector<size_t> slot(all.size(), all.size());
    const auto list = [&](size_t i) {
        if (slot[i] == all.size()) {
            slot[i] = listed.size();
            listed.push_back(i);
        }
    };
    for (const LineLinks& main : mains) {
        list(main.line);
        for (const OrderDetailsHandler::AddOnLink& link : main.addOns)
            list(link.line);
    }
    // Shares over the lines as sold, whatever was returned since, so every return reads the same.
    const std::vector<LineShares> shares = spreadSale(order, listed);
    std::vector<std::vector<Claim>> claims(listed.size());
    rows.reserve(mains.size());
    for (const LineLinks& main : mains) {
        OrderInfoGoodsBean row = all[main.line];
        setShares(row, shares[slot[main.line]]);
        std::vector<OrderInfoGoodsBean> attached;
        attached.reserve(main.addOns.size());
        for (const OrderDetailsHandler::AddOnLink& link : main.addOns) {
            attached.push_back(all[link.line]);
            setShares(attached.back(), shares[slot[link.line]]);
            const double perUnit = orZero(link.perUnit) > 0 ? *link.perUnit : 1.0;
            claims[slot[link.line]].push_back(
                {rows.size(), attached.size() - 1, Calc::multiply(perUnit, std::max(orZero(row.count), 0.0))});
        }
        row.charging = std::move(attached);
        rows.push_back(std::move(row));
    }
    for (const std::vector<Claim>& claim : claims)
        if (claim.size() > 1)
            splitShared(rows, claim);
    for (OrderInfoGoodsBean& row : rows) {
        startLine(row);
        for (OrderInfoGoodsBean& addOn : *row.charging)
            startLine(addOn);
    }
    // A line returned in full has nothing left to offer; an add-on of it that went back only in
    // part is offered on its own row, or nothing could return it any more.
    std::vector<OrderInfoGoodsBean> offered;
    offered.reserve(rows.size());
    for (OrderInfoGoodsBean& row : rows) {
        if (orZero(row.count) > 0) {
            offered.push_back(std::move(row));
            continue;
        }
        for (OrderInfoGoodsBean& addOn : *row.charging)
            if (orZero(addOn.count) > 0) {
                addOn.charging = std::vector<OrderInfoGoodsBean>{};
                offered.push_back(std::move(addOn));
            }
    }
    return offered;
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
    a.whole = a.quantity == entryQuantity && !isPartlyReturned(order);
    if (!hasShares(rows)) {
        a.total = computeTotalAmount(order, rows, a.whole);
        a.commission = computeOrderCommissionAmount(order, a.total, a.whole);
        // A whole refund's total already holds the commission; a partial one never gives back
        // more than is left to give back.
        a.refund = a.whole ? a.total : std::min(Calc::add(a.total, a.commission), leftToRefund(order));
        return a;
    }
    // Each line gives back its own share, part by part; a whole refund gives back every share,
    // which is what was paid.
    for (const Part& p : returnedParts(order, rows)) {
        a.refund = Calc::add(a.refund, p.total());
        a.tax = Calc::add(a.tax, p.tax);
        a.commission = Calc::add(a.commission, p.fee);
    }
    a.total = a.whole ? a.refund : Calc::subtract(a.refund, a.commission);
    return a;
}

double OrderRefundHandler::leftToRefund(const OrderDetailBean& order)
{
    // Marked returned without figures: whatever went back is unknown, so nothing more goes.
    if (OrderDetailsHandler::returnedWithoutFigures(order))
        return 0.0;
    const double paid = std::max(wholeAmount(order), 0.0);
    return std::max(Calc::subtract(paid, std::clamp(orZero(order.refundAmount), 0.0, paid)), 0.0);
}

OrderRefundHandler::RowParts OrderRefundHandler::rowParts(const OrderInfoGoodsBean& row, bool selectedOnly)
{
    RowParts parts;
    if (!row.paidShare) {
        parts.goods = Calc::add(GoodsCommonHandler::getSumPrice(row), GoodsCommonHandler::getSumrateAmount(row));
        parts.tax = GoodsCommonHandler::getSumrateAmount(row, true);
        return parts;
    }
    const auto add = [&parts](const OrderInfoGoodsBean& line) {
        const Part p = partOfLine(line);
        parts.goods = Calc::addWithThreeParams(parts.goods, p.net, p.tax);
        parts.tax = Calc::add(parts.tax, p.tax);
        parts.fee = Calc::add(parts.fee, p.fee);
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

std::vector<GoodsBean> OrderRefundHandler::goodsToReturn(const OrderDetailBean& order,
                                                         const std::vector<OrderInfoGoodsBean>& rows)
{
    std::vector<GoodsBean> goods;
    const bool shared = hasShares(rows);
    const std::vector<Part> parts = shared ? returnedParts(order, rows) : std::vector<Part>{};
    forEachReturned(rows, [&](const OrderInfoGoodsBean& line) {
        GoodsBean g = OrderInfoConvert::convertOrderInfoGoodsBean2GoodsBean(line);
        if (shared) {
            // The line at what it gives back without its tax (the refund's tax goes apart), so
            // the returned lines and their tax come to the refund.
            const double net = parts[goods.size()].net;
            g.sumPrice = net;
            if (orZero(line.count) > 0)
                g.refundPrice = RefundShares::unitOf(net, *line.count);
        } else {
            g.sumPrice = GoodsCommonHandler::getSumPrice(line);
        }
        goods.push_back(std::move(g));
    });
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
    p.goodsBeans = goodsToReturn(order, rows);
    p.refundAmount = amounts.refund;
    if (hasShares(rows))
        p.refundRateAmount = amounts.tax;
    p.commission = amounts.commission;
    p.originalAmount = wholeAmount(order);
    // A mobile sale goes back to its own wallet, and is named as it: the refund's row, its paper
    // and its details say the same; a wallet never learnt is named by none ("Mobile payment").
    p.paySoft = OrderCommonHandler::isMobileWay(order.payWay)
        ? OrderCommonHandler::walletOf(order.payWay, order.paySoft)
        : std::optional<qint64>(getPayShot(order.payWay));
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
