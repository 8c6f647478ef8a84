// Refunds of online orders by goods: the fold, the amounts and the add-on steps, the bodies
// of the refund ways, and the refund page walked from the order's details in pane 7001
// against the stub: the way dialogs, the channel refund (also when its answer is lost), the
// stop of a failed refund and the cash refund through the real settlement page.
#include "payment/PaymentFixture.h"

#include "EscPosText.h"

#include "printing/ticket/RefundOrderPrintTemplate.h"
#include "printing/ticket/TakeOutRefundOrderPrintTemplate.h"
#include "routes/base/NestedRouteNavigator.h"
#include "routes/base/PaneNavigator.h"
#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"
#include "routes/cashier/settlement/payment/RefundOrderPrintService.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/dialog/UnknownAttemptsDialog.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/takeout/TakeOutOrderDetailsPage.h"
#include "routes/takeout/TakeOutOrderListPage.h"
#include "routes/takeout/TakeOutOrderRefundGoodsItemWidget.h"
#include "routes/takeout/TakeOutOrderRefundPage.h"
#include "routes/takeout/TakeOutOrderRefundService.h"
#include "routes/takeout/TakeOutOrderRefundState.h"
#include "routes/takeout/TakeOutRefundConvertCashDialog.h"
#include "routes/takeout/TakeOutRefundGuideDialog.h"
#include "routes/takeout/TakeOutWholeOrderRefundService.h"
#include "support/OverlayAnswers.h"
#include "utils/NumberUtil.h"
#include "widgets/NumberSettingWidget.h"

#include <QPushButton>

#include <array>
#include <cmath>
#include <random>

#include <nlohmann/json.hpp>

namespace {

// A completed mall order paid 50 by WeChat with a 5 delivery fee, 10 of points and a 5
// coupon (fold 0.75): two burgers at 12.99 (a plain line), three teas at 4 with one pearls add-on
// at 2.
Json takeOutSale()
{
    const std::string links = R"([{"name":"Pearls","commodityNum":1,"sellPrice":2,"addMaterialId":"P1"}])";
    return Json{{"id", 61},
                {"orderNo", "WM61"},
                {"orderType", 2},
                {"orderSource", 6},
                {"sendType", 0},
                {"status", 5},
                {"payWay", 3},
                {"paySoft", 1},
                {"createTime", "2026-12-15 08:30:00"},
                {"paidAmount", 50},
                {"sendAmount", 5},
                {"pointDeductionAmount", 10},
                {"couponAmount", 5},
                {"detailList",
                 Json::array({Json{{"commodityId", 301},
                                   {"name", "Burger"},
                                   {"count", 2},
                                   {"price", 12.99},
                                   {"discountPrice", 12.99},
                                   {"totalPrice", 25.98},
                                   {"commodityType", 0}},
                              Json{{"commodityId", 302},
                                   {"name", "Tea"},
                                   {"count", 3},
                                   {"price", 4},
                                   {"discountPrice", 4},
                                   {"totalPrice", 12},
                                   {"commodityType", 1},
                                   {"sunId", links}},
                              Json{{"commodityId", 303},
                                   {"name", "Pearls"},
                                   {"count", 1},
                                   {"price", 2},
                                   {"discountPrice", 2},
                                   {"commodityType", 2},
                                   {"addMaterialId", "P1"}}})}};
}

// A self-pickup paid 35.31 by WeChat whose refund to WeChat failed: a latte at 22.00 (6 %) and
// two sparkling waters at 5.50 (9 %), their 2.31 of taxes charged on top.
Json taxedFailedRefund()
{
    const auto line = [](qint64 id, const char* name, double count, double price, double tax) {
        return Json{{"commodityId", id},  {"name", name},           {"count", count},
                    {"price", price},     {"discountPrice", price}, {"totalPrice", price * count},
                    {"commodityType", 1}, {"rateAmount", tax}};
    };
    return Json{{"id", 62},
                {"orderNo", "WM62"},
                {"orderType", 2},
                {"orderSource", 6},
                {"sendType", 1},
                {"status", 10},
                {"refundFail", true},
                {"refundAmount", 35.31},
                {"payWay", 3},
                {"paySoft", 1},
                {"paidAmount", 35.31},
                {"sendAmount", 0},
                {"rateAmount", 2.31},
                {"detailList",
                 Json::array({line(1002, "Caffe latte", 1, 22, 1.32), line(4002, "Sparkling water", 2, 5.5, 0.99)})}};
}

TakeOutOrderDetailModel takeOutOrder(const Json& j)
{
    return *fromJson<TakeOutOrderDetailModel>(j);
}

TakeOutOrderRefundState entered(const Json& j)
{
    TakeOutOrderRefundState state;
    state.initState(takeOutOrder(j), false);
    return state;
}

TEST(TakeOutOrderRefundPageFold, FoldOverPointsAndCoupon)
{
    struct Case {
        double paid, fee, points, coupon, fold;
    } cases[] = {{50, 5, 10, 5, 0.75}, {10, 0, 2, 1, 0.76923}, {5, 5, 1, 0, 0}};
    for (const Case& c : cases) {
        TakeOutOrderDetailModel o;
        o.paidAmount = c.paid;
        o.sendAmount = c.fee;
        o.pointDeductionAmount = c.points;
        o.couponAmount = c.coupon;
        EXPECT_EQ(TakeOutOrderRefundState::onSetRefundFold(o), c.fold) << c.paid;
    }
}

TEST(TakeOutOrderRefundPageFold, WholeThenPartialThenWholeAgain)
{
    TakeOutOrderRefundState s = entered(takeOutSale());
    ASSERT_EQ(s.refundGoodsList.size(), 2u);
    TakeOutCommodityVOS& tea = s.refundGoodsList[1];
    ASSERT_EQ(tea.charging->size(), 1u);
    EXPECT_EQ(s.originalGoodsNumber, 6);
    EXPECT_TRUE(s.isWholeOrderRefund());
    EXPECT_EQ(s.computeTotalAmount(), 50);
    // A whole refund's lines give back all that was paid but the fee (45.00), spread over the
    // list prices folded: the burgers 29.24 of it.
    EXPECT_EQ(s.getSelectedRefundGoodsList()[0].refundPrice, 14.62);

    // One tea less: the add-on follows, the refund is partial.
    EXPECT_TRUE(TakeOutOrderRefundState::minus(tea));
    EXPECT_EQ(tea.count, 2);
    EXPECT_EQ(tea.charging->front().count, 0.66667);
    EXPECT_FALSE(s.isWholeOrderRefund());
    // 9.74 x 2 + 3.00 x 2 + 1.50 x 0.66667
    EXPECT_EQ(s.computeTotalAmount(), 26.48);
    const TakeOutOrderRefundState::Lines selected = s.getSelectedRefundGoodsList();
    ASSERT_EQ(selected.size(), 3u);
    EXPECT_EQ(selected[0].refundPrice, 9.74);
    EXPECT_EQ(selected[1].refundPrice, 3.0);
    EXPECT_EQ(selected[2].refundPrice, 1.5);

    // Back up: both restored, whole again; no step past the ordered quantity or below 1.
    EXPECT_TRUE(TakeOutOrderRefundState::plus(tea));
    EXPECT_EQ(tea.charging->front().count, 1);
    EXPECT_TRUE(s.isWholeOrderRefund());
    EXPECT_FALSE(TakeOutOrderRefundState::plus(tea));
    TakeOutCommodityVOS one = s.refundGoodsList[0];
    one.count = 1;
    EXPECT_FALSE(TakeOutOrderRefundState::minus(one));

    // The burgers alone: 12.99 x 0.75 = 9.74 a piece.
    TakeOutOrderRefundState::toggleSelect(tea);
    EXPECT_EQ(s.computeGoodsNumber(), 2);
    EXPECT_EQ(s.computeTotalAmount(), 19.48);
    s.selectAll(false);
    EXPECT_EQ(s.computeGoodsNumber(), 0);
    EXPECT_TRUE(s.getSelectedRefundGoodsList().empty());
}

TEST(TakeOutOrderRefundPageFold, LinesNotOfferedAndTheCeiling)
{
    Json j = takeOutSale();
    j["detailList"][0].erase("count"); // no quantity: not offered
    j["detailList"].push_back(Json{{"name", "Bag"}, {"count", 1}, {"price", 1}, {"commodityType", 0}});
    j["rateAmount"] = 0.8;
    j["detailList"][1]["rateAmount"] = 0.8;
    j["paidAmount"] = 10;
    j["sendAmount"] = 0;
    j["pointDeductionAmount"] = 0;
    j["couponAmount"] = 0;
    TakeOutOrderRefundState s;
    s.initState(takeOutOrder(j), true);
    // The tea with its pearls, and the plain bag (no sell price: it refunds 0).
    ASSERT_EQ(s.refundGoodsList.size(), 2u);
    EXPECT_EQ(s.refundGoodsList[1].name, "Bag");
    EXPECT_TRUE(s.showTaxColumn);
    EXPECT_EQ(s.mRefundFold, 1);
    // 4 x 2 + tax 0.8 x 2/3 (0.53) + pearls 2 x 0.66667 (1.33) = 9.86, under the 10 paid.
    TakeOutOrderRefundState::minus(s.refundGoodsList[0]);
    EXPECT_EQ(s.computeTotalAmount(), 9.86);
    // Paid less than the lines come to: never more than was paid.
    s.orderDetailBean.paidAmount = 9;
    EXPECT_EQ(s.computeTotalAmount(), 9);
}

// Generated online orders (fees, points, coupons, taxes, add-ons) refunded in part and whole:
// a partial refund never takes any of the fee, and the lines posted add up to the refund.
TEST(TakeOutOrderRefundPageFold, GeneratedRefundsStayUnderPaidLessFeeAndLinesAddUp)
{
    std::mt19937 random(1216);
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto cents = [](double v) { return std::llround(v * 100.0); };
    for (int n = 0; n < 400; ++n) {
        Json lines = Json::array();
        double worth = 0;
        for (int i = pick(1, 4); i > 0; --i) {
            const double price = pick(1, 5000) / 100.0;
            const int count = pick(1, 200);
            Json line{{"commodityId", 400 + i}, {"name", "Goods"},        {"count", count},
                      {"price", price},         {"discountPrice", price}, {"commodityType", 1}};
            if (pick(0, 2) == 0)
                line["rateAmount"] = pick(1, 300) / 100.0;
            if (pick(0, 2) == 0) {
                const std::string id = "A" + std::to_string(i);
                line["sunId"] = R"([{"commodityNum":1,"sellPrice":1,"addMaterialId":")" + id + R"("}])";
                lines.push_back(Json{{"commodityId", 500 + i},
                                     {"name", "Add-on"},
                                     {"count", count},
                                     {"price", 1},
                                     {"discountPrice", 1},
                                     {"commodityType", 2},
                                     {"addMaterialId", id}});
                worth += count;
            }
            worth += price * count;
            lines.push_back(line);
        }
        Json j = takeOutSale();
        const double fee = pick(0, 1) == 0 ? 0 : pick(1, 800) / 100.0;
        const double points = pick(0, 1) == 0 ? 0 : std::floor(worth * pick(1, 60)) / 100.0;
        j["detailList"] = lines;
        j["sendAmount"] = fee;
        j["pointDeductionAmount"] = points;
        j["couponAmount"] = 0;
        j["paidAmount"] = std::round((worth - points + fee) * 100.0) / 100.0;
        j["rateAmount"] = 1;
        TakeOutOrderRefundState s;
        s.initState(takeOutOrder(j), true);
        const bool whole = pick(0, 3) == 0;
        if (!whole) {
            TakeOutCommodityVOS& line = s.refundGoodsList[size_t(pick(0, int(s.refundGoodsList.size()) - 1))];
            if (!TakeOutOrderRefundState::minus(line))
                TakeOutOrderRefundState::toggleSelect(line);
        }
        const double refund = s.computeTotalAmount();
        const double paid = *s.orderDetailBean.paidAmount;
        if (!s.isWholeOrderRefund()) {
            EXPECT_LE(cents(refund), cents(paid) - cents(fee)) << n;
        }
        const RefundSettleMakeOrderParam body
            = TakeOutOrderRefundService::createParams(s.orderDetailBean, refund, s.getSelectedRefundGoodsList());
        qint64 posted = cents(body.rateAmount.value_or(0.0));
        for (const RefundDetailsEntity& line : *body.detailList)
            posted += cents(line.sumPrice);
        EXPECT_EQ(posted, cents(refund) - (s.isWholeOrderRefund() ? cents(fee) : 0)) << n;
    }
}

// The brief orders of the demo: a delivery paid 53.50 (fee 5, 1.00 of points, VAT 2.40 in the
// latte's price) less one latte of two, and a table order of 33.00 (a latte 22.00, two waters
// 11.00, their taxes in the prices) less one water; each also with the tax charged on top.
TEST(TakeOutOrderRefundPageFold, TaxInsideThePricesIsNeverAddedOnTop)
{
    const auto goods = [](qint64 id, const char* name, double price, double discount, double count, double tax) {
        Json line{{"commodityId", id},
                  {"name", name},
                  {"count", count},
                  {"price", price},
                  {"discountPrice", discount},
                  {"commodityType", 1},
                  {"totalPrice", price * count}};
        if (tax > 0)
            line["rateAmount"] = tax;
        return line;
    };
    const Json delivery{
        {"orderNo", "WM19"},
        {"status", 5},
        {"sendAmount", 5},
        {"pointDeductionAmount", 1},
        {"rateAmount", 2.4},
        {"detailList",
         Json::array({goods(1002, "Caffe latte", 22, 20, 2, 2.4), goods(3001, "Butter croissant", 9.5, 9.5, 1, 0)})}};
    const Json table{{"orderNo", "WM06"},
                     {"status", 5},
                     {"rateAmount", 2.31},
                     {"detailList",
                      Json::array({goods(1002, "Caffe latte", 22, 22, 1, 1.32),
                                   goods(4002, "Sparkling water", 5.5, 5.5, 2, 0.99)})}};
    struct Case {
        const char* name;
        Json order;
        double paid;
        size_t lessOf; // the line lowered by one
        bool inside;
        double offer;
    } cases[] = {
        // 20 x 0.9798 = 19.60 and 9.5 x 0.9798 = 9.31, nothing on top.
        {"delivery, tax inside", delivery, 53.5, 0, true, 28.91},
        // Fold 50.9 / 51.9: 19.61 + 9.32 and the latte's 1.20 folded, 1.18.
        {"delivery, tax on top", delivery, 55.9, 0, false, 30.11},
        {"table order, tax inside", table, 33, 1, true, 27.5},
        // 22 + 5.50 and the taxes 1.32 + 0.49 (half of 0.99, cut).
        {"table order, tax on top", table, 35.31, 1, false, 29.31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json j = c.order;
        j["paidAmount"] = c.paid;
        TakeOutOrderRefundState s;
        s.initState(takeOutOrder(j), true);
        EXPECT_EQ(s.taxInPrice, c.inside);
        ASSERT_TRUE(TakeOutOrderRefundState::minus(s.refundGoodsList[c.lessOf]));
        const double offer = s.computeTotalAmount();
        EXPECT_EQ(NumberUtil::money(offer), NumberUtil::money(c.offer));
        // The lines posted carry the offer: at what they give back, tax on top beside them.
        const RefundSettleMakeOrderParam body
            = TakeOutOrderRefundService::createParams(s.orderDetailBean, offer, s.getSelectedRefundGoodsList());
        qint64 lines = 0;
        for (const RefundDetailsEntity& line : *body.detailList)
            lines += std::llround(line.sumPrice * 100.0);
        const qint64 tax = std::llround(body.rateAmount.value_or(0.0) * 100.0);
        EXPECT_EQ(lines + tax, std::llround(offer * 100.0));
        EXPECT_EQ(tax == 0, c.inside) << tax;
    }
}

// Generated online orders with taxed lines, the tax inside the prices or charged on top,
// several lines with add-ons, points, coupons and delivery fees, refunded in part: the offer is
// the ticked goods' share of what was paid for the goods (tax charged on top shares in it),
// to the rounding of the folded unit prices, and the lines posted add up to it.
TEST(TakeOutOrderRefundPageFold, PartialRefundIsTheTickedGoodsPaidShare)
{
    std::mt19937 random(2612);
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto cents = [](double v) { return std::llround(v * 100.0); };
    for (const bool inside : {true, false})
        for (int n = 0; n < 300; ++n) {
            SCOPED_TRACE(testing::Message() << (inside ? "inside " : "on top ") << n);
            Json lines = Json::array();
            qint64 worth = 0; // cents of the lines at their prices
            qint64 tax = 0;
            for (int i = pick(2, 4); i > 0; --i) {
                const qint64 price = pick(500, 3000);
                const int count = pick(1, 4);
                Json line{
                    {"commodityId", 400 + i},         {"name", "Goods"},   {"count", count}, {"price", price / 100.0},
                    {"discountPrice", price / 100.0}, {"commodityType", 1}};
                // Each line taxed at 6 or 9 percent, or (not the first) untaxed.
                const int rate = i == 1 ? 6 : std::array{0, 6, 9}[size_t(pick(0, 2))];
                const qint64 lineTax = (price * count * rate + 50) / 100;
                if (rate)
                    line["rateAmount"] = lineTax / 100.0;
                tax += lineTax;
                worth += price * count;
                if (pick(0, 1) == 0) {
                    const std::string id = "A" + std::to_string(i);
                    const qint64 addOn = pick(50, 300);
                    line["sunId"] = R"([{"commodityNum":1,"addMaterialId":")" + id + R"("}])";
                    lines.push_back(Json{{"commodityId", 500 + i},
                                         {"name", "Add-on"},
                                         {"count", count},
                                         {"price", addOn / 100.0},
                                         {"discountPrice", addOn / 100.0},
                                         {"commodityType", 2},
                                         {"addMaterialId", id}});
                    worth += addOn * count;
                }
                lines.push_back(line);
            }
            const qint64 fee = pick(0, 1) ? pick(100, 800) : 0;
            const qint64 points = pick(0, 1) ? pick(1, int(worth / 5)) : 0;
            const qint64 coupon = pick(0, 2) ? 0 : pick(1, int(worth / 10));
            const qint64 paid = worth + (inside ? 0 : tax) - points - coupon + fee;
            Json j = takeOutSale();
            j["detailList"] = lines;
            j["sendAmount"] = fee / 100.0;
            j["pointDeductionAmount"] = points / 100.0;
            j["couponAmount"] = coupon / 100.0;
            j["paidAmount"] = paid / 100.0;
            j["rateAmount"] = tax / 100.0;
            TakeOutOrderRefundState s;
            s.initState(takeOutOrder(j), true);
            EXPECT_EQ(s.taxInPrice, inside);
            // One line lowered by one, or left out; another maybe left out as well.
            TakeOutCommodityVOS& first = s.refundGoodsList[size_t(pick(0, int(s.refundGoodsList.size()) - 1))];
            if (!TakeOutOrderRefundState::minus(first))
                TakeOutOrderRefundState::toggleSelect(first);
            if (pick(0, 2) == 0)
                TakeOutOrderRefundState::toggleSelect(s.refundGoodsList.back());
            if (s.isWholeOrderRefund() || s.computeGoodsNumber() == 0)
                continue;
            // The ticked goods at their sold worth, tax on top with them; a cent of slack for each
            // rounding (a unit price per unit, a line amount and a tax share per line).
            double ticked = 0;
            double slack = 1;
            for (const TakeOutCommodityVOS& line : s.refundGoodsList) {
                if (!TakeOutOrderRefundState::isSelected(line))
                    continue;
                const double count = *line.count;
                ticked += *line.discountPrice * count * 100.0;
                if (!inside)
                    ticked += line.rateAmount.value_or(0.0) * 100.0 * count / *line.originalNumber;
                slack += 0.5 * count + 2;
                for (const TakeOutCommodityVOS& addOn : *line.charging)
                    if (TakeOutOrderRefundState::isSelected(addOn)) {
                        ticked += *addOn.discountPrice * *addOn.count * 100.0;
                        slack += 0.5 * *addOn.count + 1;
                    }
            }
            const double goodsPaid = double(paid - fee);
            const double share = goodsPaid * ticked / double(worth + (inside ? 0 : tax));
            const double offer = s.computeTotalAmount();
            EXPECT_LE(std::abs(double(cents(offer)) - share), slack) << offer << " share " << share / 100.0;
            EXPECT_LE(cents(offer), paid - fee);
            const RefundSettleMakeOrderParam body
                = TakeOutOrderRefundService::createParams(s.orderDetailBean, offer, s.getSelectedRefundGoodsList());
            qint64 posted = cents(body.rateAmount.value_or(0.0));
            if (inside) {
                EXPECT_EQ(posted, 0);
            }
            for (const RefundDetailsEntity& line : *body.detailList)
                posted += cents(line.sumPrice);
            EXPECT_EQ(posted, cents(offer));
            // In cash the same: the tax recorded beside lines that add up to the refund less it.
            const SettleInfoParam cash = TakeOutOrderRefundService::settleInfo(s.orderDetailBean, offer,
                                                                               s.getSelectedRefundGoodsList(), false);
            qint64 settled = cents(cash.refundRateAmount.value_or(-1.0));
            EXPECT_EQ(settled, cents(body.rateAmount.value_or(0.0)));
            for (const GoodsBean& goods : *cash.goodsBeans)
                settled += cents(goods.sumPrice.get<double>());
            EXPECT_EQ(settled, cents(offer));
        }
}

// Two teas naming one line of two portions of pearls at 2.00: each tea's row holds one portion,
// so the pearls go back once, at 4.00 in all, whichever teas are ticked.
TEST(TakeOutOrderRefundPageFold, AnAddOnNamedByTwoLinesIsOfferedOnceSplitBetweenThem)
{
    const std::string links = R"([{"name":"Pearls","commodityNum":1,"sellPrice":2,"addMaterialId":"P1"}])";
    const auto tea = [&links](qint64 id, double price) {
        return Json{{"commodityId", id},     {"name", "Tea"},          {"count", 1},
                    {"price", price},        {"discountPrice", price}, {"commodityType", 1},
                    {"addMaterialId", "P1"}, {"sunId", links}};
    };
    Json j = takeOutSale();
    j["sendAmount"] = 0;
    j["pointDeductionAmount"] = 0;
    j["couponAmount"] = 0;
    j["paidAmount"] = 33;
    j["detailList"] = Json::array({tea(401, 15), tea(402, 14),
                                   Json{{"commodityId", 403},
                                        {"name", "Pearls"},
                                        {"count", 2},
                                        {"price", 2},
                                        {"discountPrice", 2},
                                        {"commodityType", 2},
                                        {"addMaterialId", "P1"}}});
    struct Case {
        const char* name;
        bool first, second;
        const char* amount;
        double portions;
    } cases[] = {
        {"both", true, true, "33.00", 2},
        {"the first alone", true, false, "17.00", 1},
        {"the second alone", false, true, "16.00", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TakeOutOrderRefundState s = entered(j);
        ASSERT_EQ(s.refundGoodsList.size(), 2u);
        EXPECT_EQ(s.originalGoodsNumber, 4);
        for (TakeOutCommodityVOS& row : s.refundGoodsList) {
            ASSERT_EQ(row.charging->size(), 1u);
            EXPECT_EQ(row.charging->front().count, 1);
        }
        if (!c.first)
            TakeOutOrderRefundState::toggleSelect(s.refundGoodsList[0]);
        if (!c.second)
            TakeOutOrderRefundState::toggleSelect(s.refundGoodsList[1]);
        EXPECT_EQ(NumberUtil::money(s.computeTotalAmount()), c.amount);
        double portions = 0;
        for (const RefundDetailsEntity& line :
             TakeOutOrderRefundService::getRefundGoodsList(s.getSelectedRefundGoodsList()))
            if (line.commodityType == 2)
                portions += line.refundCount.value_or(0.0);
        EXPECT_EQ(portions, c.portions);
    }
}

TEST(TakeOutOrderRefundPageWays, StoredValueSplit)
{
    TakeOutOrderDetailModel o;
    o.paidAmount = 50;
    o.givenBalance = 10;
    o.balanceDeduction = 40;
    struct Case {
        double refund;
        double given, deduction;
    } cases[] = {{30, 10, 20}, {6, 6, 0}, {50, 10, 40}, {10.01, 10, 0.01}};
    for (const Case& c : cases) {
        const auto split = TakeOutOrderRefundService::storedValueSplit(o, c.refund);
        EXPECT_EQ(split.givenBalance, c.given) << c.refund;
        EXPECT_EQ(split.balanceDeduction, c.deduction) << c.refund;
    }
}

TEST(TakeOutOrderRefundPageWays, ChannelBodyAndCashOrder)
{
    struct Case {
        const char* name;
        qint64 payWay;
        bool whole;
        bool storedValue;
    } cases[] = {{"stored value, whole", 5, true, true},
                 {"stored value, one tea less", 5, false, true},
                 {"WeChat", 3, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json j = takeOutSale();
        j["payWay"] = c.payWay;
        j["givenBalance"] = 10;
        j["balanceDeduction"] = 40;
        j["orderSource"] = 5;
        j["dinnerType"] = 1;
        TakeOutOrderRefundState s = entered(j);
        if (!c.whole)
            TakeOutOrderRefundState::minus(s.refundGoodsList[1]);
        const double refund = s.computeTotalAmount();
        const Json body = toJson(
            TakeOutOrderRefundService::createParams(s.orderDetailBean, refund, s.getSelectedRefundGoodsList()));
        EXPECT_EQ(body.size(), 31u);
        EXPECT_EQ(body["refundAmount"], refund);
        EXPECT_EQ(body["originalAmount"], 50);
        EXPECT_EQ(body["originalOrderNo"], "WM61");
        EXPECT_TRUE(body["refundType"].is_null());
        EXPECT_TRUE(body["togetherWay"].is_null());
        EXPECT_EQ(body["payWay"], c.payWay);
        EXPECT_EQ(body["givenBalance"].is_null(), !c.storedValue);
        if (c.storedValue) {
            EXPECT_EQ(body["givenBalance"], 10);
            EXPECT_EQ(body["balanceDeduction"], c.whole ? 40 : refund - 10);
        }
        const Json& tea = body["detailList"][1];
        EXPECT_EQ(tea.size(), 33u);
        EXPECT_EQ(tea["count"], 3);
        EXPECT_EQ(tea["refundCount"], c.whole ? 3 : 2);
        EXPECT_EQ(tea["refundPrice"], c.whole ? 4.5033 : 3.0);

        const SettleInfoParam cash = TakeOutOrderRefundService::settleInfo(
            s.orderDetailBean, refund, s.getSelectedRefundGoodsList(), s.isWholeOrderRefund());
        EXPECT_EQ(cash.orderType, OrderType::refundByOrder);
        EXPECT_EQ(cash.refundType, c.payWay == 3 ? 1 : c.payWay);
        EXPECT_EQ(cash.sendAmount.has_value(), c.whole);
        EXPECT_EQ(cash.goodsBeans->size(), 3u);
        EXPECT_EQ(cash.orderRefundOriginalOrderInfo->orderSource, 2);
        EXPECT_EQ(cash.orderRefundOriginalOrderInfo->dinnerType, 3);
        EXPECT_EQ(cash.givenBalance.has_value(), c.storedValue);
    }
}

// What a failed refund turned to cash prints: the goods and tax of the refund that failed, the
// whole order's or their share of a smaller refused amount, whatever is ticked on the page.
TEST(TakeOutOrderRefundPageWays, AFailedRefundsReceiptHoldsItsOwnGoodsAndTax)
{
    const auto cents = [](std::optional<double> v) { return std::llround(v.value_or(0.0) * 100.0); };
    struct Case {
        double refused;
        qint64 tax;
    } cases[] = {{35.31, 231}, {20.0, 131}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        Json j = taxedFailedRefund();
        j["refundAmount"] = c.refused;
        TakeOutOrderRefundState page = entered(j);
        TakeOutOrderRefundState::toggleSelect(page.refundGoodsList[1]);
        const TakeOutOrderRefundService::Lines lines
            = TakeOutOrderRefundService::failedRefundLines(page.orderDetailBean, page.computeTotalAmount());
        const SettleOrderInfoBean receipt
            = TakeOutOrderRefundService::cashRefundReceipt(page.orderDetailBean, page.computeTotalAmount(), lines);
        ASSERT_EQ(receipt.detailList->size(), 2u);
        EXPECT_EQ((*receipt.detailList)[1].refundCount, 2);
        EXPECT_EQ(cents(receipt.rateAmount), c.tax);
        EXPECT_EQ(cents(receipt.refundAmount), cents(c.refused));
        qint64 back = cents(receipt.rateAmount);
        for (const TakeOutCommodityVOS& line : lines)
            back += cents(line.returnTotalPrice);
        EXPECT_EQ(back, cents(c.refused));
    }
}

TEST(TakeOutOrderRefundPageWays, CombinedPaymentSendsStoredValueOnlyWhenAWayTookIt)
{
    struct Case {
        qint64 payWay, togetherWay, togetherWayRe;
        bool storedValue;
    } cases[] = {{5, 1, 3, true}, {1, 5, 3, true}, {1, 3, 5, true}, {1, 1, 3, false}};
    for (const Case& c : cases) {
        Json j = takeOutSale();
        j["isTogether"] = true;
        j["payWay"] = c.payWay;
        j["togetherWay"] = c.togetherWay;
        j["togetherWayRe"] = c.togetherWayRe;
        j["givenBalance"] = 2;
        j["balanceDeduction"] = 8;
        const Json body = toJson(TakeOutWholeOrderRefundService::createParams(takeOutOrder(j)));
        EXPECT_EQ(body["givenBalance"].is_null(), !c.storedValue) << c.payWay << c.togetherWay << c.togetherWayRe;
        EXPECT_EQ(body["balanceDeduction"].is_null(), !c.storedValue);
    }
}

// The takeout tab's pane 7001 with an order's details in it, the refund road installed as the
// program installs it, refund receipts on one FakePrinter.
class TakeOutOrderRefundPageTest : public PaymentTest {
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        RefundOrderPrintTemplate::install();
        TakeOutRefundOrderPrintTemplate::install();
        SettlementController::updatePrintTicketSwitch(true);
        TicketTemplateConfigurationService::setCurrent(attributesOn({4, 7, 8}));
        receiptPrinter(1);
        TakeOutOrderDetailsPage::setRefundRoad(&TakeOutOrderRefundPage::open);
        ok("GET", "wechat/getMiniproparmSetting", Json{{"timeOut", 15}, {"sendType", 1}});
        ok("GET", "OrderOffline/take-out-food-stop-refund-order", nullptr);
        // As the back office: a refund with the "macNo" and "createTime" of an earlier one gets
        // that one back.
        stub.on("POST", "OrderOffline/refund", [this](const BackOfficeStub::Request& r) {
            refunds.push_back(r.json());
            if (firstRefundReply) {
                const Reply first = *firstRefundReply;
                firstRefundReply.reset();
                return first;
            }
            if (drop) {
                Reply dropped;
                dropped.dropConnection = true;
                return dropped;
            }
            const std::string key = r.json()["macNo"].dump() + r.json()["createTime"].dump();
            if (!saved.contains(key)) {
                Json order = r.json();
                order["id"] = 80000 + int(saved.size());
                order["orderNo"] = "TK" + std::to_string(saved.size() + 1);
                order["isOrder"] = false;
                saved[key] = order;
            }
            if (dropAfterBooking) {
                Reply dropped;
                dropped.dropConnection = true;
                return dropped;
            }
            return Reply::envelope(saved[key], 0);
        });
    }
    void TearDown() override
    {
        TakeOutOrderDetailsPage::setRefundRoad({});
        TicketTemplateConfigurationService::setCurrent(nullptr);
        PaymentTest::TearDown();
    }

    // The order's details in pane 7001, its refund refundPage opened from the refund button; the
    // details read `after` once refunded.
    TakeOutOrderRefundPage* openRefund(const Json& order, const Json& after)
    {
        answerOrder({order, after});
        nav.push(NestedRouteNavigator::build(new QWidget, TakeOutOrderListPage::kNavigatorId));
        TakeOutOrderModel row;
        row.orderNo = QString::fromStdString(order["orderNo"].get<std::string>());
        details = new TakeOutOrderDetailsPage(row);
        PaneNavigator::replaceAllIn(&nav, TakeOutOrderListPage::kNavigatorId, details);
        QPushButton* refund = nullptr;
        EXPECT_TRUE(
            testutil::waitUntil([&] { return (refund = nav.findChild<QPushButton*>("takeOutRefund")) != nullptr; }));
        EXPECT_TRUE(testutil::waitUntil([this] { return !OverlaySlot::of(&nav)->isBlocking(); }));
        EXPECT_TRUE(testutil::deliverPosted(2));
        if (!refund)
            return nullptr;
        click(refund);
        TakeOutOrderRefundPage* refundPage = nullptr;
        EXPECT_TRUE(testutil::waitUntil(
            [&] { return (refundPage = nav.findChild<TakeOutOrderRefundPage*>()) && refundPage->isVisible(); }));
        EXPECT_TRUE(testutil::deliverPosted(2));
        toasts.clear();
        return refundPage;
    }

    // The order's record read in turn (the last one repeats), listing the returns booked on it
    // as the back office's record does: a refund whose answer was lost is looked up there.
    void answerOrder(const std::vector<Json>& reads)
    {
        auto next = std::make_shared<size_t>(0);
        stub.on("GET", "OrderOffline/getOrderInfo", [this, reads, next](const BackOfficeStub::Request&) {
            Json order = reads[std::min(*next, reads.size() - 1)];
            ++*next;
            Json list = Json::array();
            for (const auto& [key, refund] : saved)
                if (refund.value("originalOrderNo", Json()) == order.value("orderNo", Json()))
                    list.push_back(refund);
            order["refundList"] = list;
            return Reply::envelope(order, 0);
        });
    }

    QList<TakeOutOrderRefundGoodsItemWidget*> rows(QWidget* refundPage)
    {
        QList<TakeOutOrderRefundGoodsItemWidget*> all;
        for (auto* row : refundPage->findChildren<TakeOutOrderRefundGoodsItemWidget*>())
            if (row->isVisible())
                all << row;
        return all;
    }
    void confirm(QWidget* refundPage) { click(refundPage->findChild<QPushButton*>("takeOutRefundConfirm")); }
    // The way dialog's Cash refund confirmed: the settlement over the page, past its start query.
    void openCashSettlement()
    {
        auto* guide = waitForDialog<TakeOutRefundGuideDialog>();
        ASSERT_NE(guide, nullptr);
        click(guide->findChild<QWidget*>("takeOutRefundCash"));
        click(guide->findChild<QWidget*>("confirmButton"));
        this->page = waitForDialog<SettlementMainPage>();
        ASSERT_NE(this->page, nullptr);
        ASSERT_TRUE(testutil::waitUntil([this] { return !toasts.isEmpty() && stub.pending() == 0; }));
        ASSERT_TRUE(testutil::deliverPosted(2));
    }
    // Back to the paying channel from the way dialog; the answer does not come: asked in a
    // refund's words, as on the settlement, the cashier checks later.
    void refundToTheChannelUnanswered(QWidget* refundPage)
    {
        confirm(refundPage);
        auto* guide = waitForDialog<TakeOutRefundGuideDialog>();
        ASSERT_NE(guide, nullptr);
        click(guide->findChild<QWidget*>("confirmButton"));
        ASSERT_NO_FATAL_FAILURE(askedInRefundWordsLater());
        ASSERT_TRUE(testutil::waitUntil([this] { return !OverlaySlot::of(&nav)->isBlocking(); }));
    }
    // The question of a refund not confirmed, in a refund's words, answered Later.
    void askedInRefundWordsLater()
    {
        ShowAlertDialog* asked = notConfirmedDialog();
        ASSERT_NE(asked, nullptr) << toasts.join('|').toStdString();
        EXPECT_TRUE(questionTexts(asked).contains(text("str_refund_not_confirmed_check")))
            << questionTexts(asked).join('|').toStdString();
        ASSERT_NO_FATAL_FAILURE(checkLater());
    }
    // The refund refundPage has closed and the details have read the order again (reads in all at
    // least: the details also read it when a held return of it ends).
    void waitForRefunded(int reads = 2)
    {
        ASSERT_TRUE(testutil::waitUntil([this] { return !nav.findChild<TakeOutOrderRefundPage*>(); }));
        ASSERT_TRUE(testutil::waitUntil([this, reads] { return count("OrderOffline/getOrderInfo") >= reads; }));
        ASSERT_TRUE(testutil::waitUntil([this] { return !nav.findChild<QPushButton*>("takeOutRefund"); }));
    }

    TakeOutOrderDetailsPage* details = nullptr;
    std::vector<Json> refunds;
    std::map<std::string, Json> saved;
    bool drop = false;
    // The refund is booked, its answer lost.
    bool dropAfterBooking = false;
    // The next refund's answer, once.
    std::optional<Reply> firstRefundReply;
};

Json refunded(Json order)
{
    order["status"] = 7;
    order["isRefund"] = 1;
    return order;
}

TEST_F(TakeOutOrderRefundPageTest, TicksStepsAndTheAmount)
{
    TakeOutOrderRefundPage* refundPage = openRefund(takeOutSale(), refunded(takeOutSale()));
    ASSERT_NE(refundPage, nullptr);
    EXPECT_EQ(label(refundPage, "takeOutRefundAmount"), "50.00");
    EXPECT_EQ(label(refundPage, "takeOutRefundNumber"), "6 items returned in total");
    EXPECT_EQ(label(refundPage, "takeOutRefundFee"), "(including delivery fees 5.00)");
    QList<TakeOutOrderRefundGoodsItemWidget*> shown = rows(refundPage);
    ASSERT_EQ(shown.size(), 2);
    // Whole: each row its share of the 45.00 paid for the goods, as the refund's lines and its
    // receipt carry it (the teas with their pearls), the fee beside them: 29.24 + 15.76 + 5.00.
    EXPECT_EQ(label(shown[0], "refundColumn4"), "14.62");
    EXPECT_EQ(label(shown[0], "refundGoodsAmount"), "29.24");
    EXPECT_EQ(label(shown[1], "refundColumn4"), "5.25");
    EXPECT_EQ(label(shown[1], "refundGoodsAmount"), "15.76");

    click(shown[1]->stepper()->reduceCell());
    ASSERT_TRUE(testutil::waitUntil([&] { return label(refundPage, "takeOutRefundAmount") == "26.48"; }));
    ASSERT_TRUE(testutil::deliverPosted(2)); // the rows' old cells go a turn later
    EXPECT_TRUE(testutil::waitUntil([&] { return !refundPage->findChild<QLabel*>("takeOutRefundFee")->isVisible(); }));
    EXPECT_EQ(label(refundPage, "takeOutRefundNumber"), "4.667 items returned in total");
    EXPECT_EQ(label(shown[0], "refundColumn4"), "9.74");
    EXPECT_EQ(label(shown[0], "refundGoodsAmount"), "19.48");

    click(shown[1]->stepper()->addCell());
    ASSERT_TRUE(testutil::waitUntil([&] { return label(refundPage, "takeOutRefundAmount") == "50.00"; }));

    auto* addOns = shown[1]->findChild<QLabel*>("takeOutRefundGoodsAddOns");
    ASSERT_NE(addOns, nullptr);
    EXPECT_TRUE(addOns->text().startsWith(text("str_jialiao") + " Pearls")) << addOns->text().toStdString();

    // Nothing ticked: a toast, no dialog, nothing sent.
    click(refundPage->findChild<QWidget*>("takeOutRefundSelectAll"));
    ASSERT_TRUE(testutil::waitUntil([&] { return label(refundPage, "takeOutRefundAmount") == "0.00"; }));
    confirm(refundPage);
    ASSERT_TRUE(testutil::waitUntil([this] { return toasts.contains(text("str_qxxthsp")); }));
    EXPECT_EQ(nav.findChild<TakeOutRefundGuideDialog*>(), nullptr);
    EXPECT_TRUE(refunds.empty());

    // Ticked again, then the burgers dragged away: the teas alone, 3 x 3.00 + 1.50.
    click(refundPage->findChild<QWidget*>("takeOutRefundSelectAll"));
    ASSERT_TRUE(testutil::waitUntil([&] { return label(refundPage, "takeOutRefundAmount") == "50.00"; }));
    ASSERT_TRUE(testutil::deliverPosted(2));
    shown = rows(refundPage);
    ASSERT_EQ(shown.size(), 2);
    shown[0]->openPane();
    click(shown[0]->deleteAction());
    ASSERT_TRUE(testutil::waitUntil([&] { return label(refundPage, "takeOutRefundAmount") == "10.50"; }));
    ASSERT_TRUE(testutil::waitUntil([&] { return rows(refundPage).size() == 1; })) << rows(refundPage).size();
}

// A delivery of a latte (22.00, 1.32 of tax in the price) and two waters (11.00, 0.99), 1.00 of
// it paid by points and 5.00 of fee: 37.00 paid. Whole or one water fewer, each row shows its
// share of what was paid, as the refund's lines and its receipt carry it, and the rows with the
// fee of a whole refund come to what goes back.
class TakeOutPointsPaidRefundRows : public TakeOutOrderRefundPageTest, public ::testing::WithParamInterface<bool> { };

TEST_P(TakeOutPointsPaidRefundRows, ShowTheirShareOfWhatWasPaidAsTheReceiptPrintsIt)
{
    const auto taxed = [](qint64 id, const char* name, double count, double price, double rate, double tax) {
        return Json{
            {"commodityId", id},
            {"name", name},
            {"count", count},
            {"price", price},
            {"discountPrice", price},
            {"totalPrice", price * count},
            {"commodityType", 1},
            {"rateAmount", tax},
            {"taxList", Json::array({{{"taxId", id}, {"rate", rate}, {"commodityRate", 2}, {"rateAmount", tax}}})}};
    };
    Json order = takeOutSale();
    order["paidAmount"] = 37;
    order["pointDeductionAmount"] = 1;
    order.erase("couponAmount");
    order["rateAmount"] = 2.31;
    order["detailList"]
        = Json::array({taxed(1002, "Caffe latte", 1, 22, 6, 1.32), taxed(4002, "Sparkling water", 2, 5.5, 9, 0.99)});
    const struct Case {
        bool whole;
        std::array<const char*, 2> units, amounts;
        const char* refund;
    } cases[] = {{true, {"21.34", "5.33"}, {"21.34", "10.66"}, "37.00"},
                 {false, {"21.33", "5.33"}, {"21.33", "5.33"}, "26.66"}};
    const Case& c = cases[GetParam() ? 0 : 1];
    TakeOutOrderRefundPage* refundPage = openRefund(order, refunded(order));
    ASSERT_NE(refundPage, nullptr);
    if (!c.whole) {
        click(rows(refundPage)[1]->stepper()->reduceCell());
        ASSERT_TRUE(testutil::waitUntil([&] { return label(refundPage, "takeOutRefundAmount") == c.refund; }))
            << label(refundPage, "takeOutRefundAmount").toStdString();
        ASSERT_TRUE(testutil::deliverPosted(2));
    }
    EXPECT_EQ(label(refundPage, "takeOutRefundAmount"), c.refund);
    const QList<TakeOutOrderRefundGoodsItemWidget*> shown = rows(refundPage);
    ASSERT_EQ(shown.size(), 2);
    qint64 sum = 0;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(label(shown[i], "refundColumn4"), c.units[size_t(i)]) << i;
        EXPECT_EQ(label(shown[i], "refundGoodsAmount"), c.amounts[size_t(i)]) << i;
        sum += std::llround(label(shown[i], "refundGoodsAmount").toDouble() * 100.0);
    }
    EXPECT_EQ(sum + (c.whole ? 500 : 0), std::llround(QString::fromLatin1(c.refund).toDouble() * 100.0));

    // Back to the channel: the receipt's rows are the page's.
    confirm(refundPage);
    auto* guide = waitForDialog<TakeOutRefundGuideDialog>();
    ASSERT_NE(guide, nullptr);
    click(guide->findChild<QWidget*>("confirmButton"));
    ASSERT_NO_FATAL_FAILURE(waitForRefunded());
    ASSERT_EQ(refunds.size(), 1u);
    const std::optional<SettleOrderInfoBean> savedRefund = fromJson<SettleOrderInfoBean>(refunds[0]);
    ASSERT_TRUE(savedRefund);
    const RefundOrderTicketPrintParam receipt
        = RefundOrderPrintService::refundTicket(*savedRefund, c.whole ? std::optional<double>(5.0) : std::nullopt);
    ASSERT_TRUE(receipt.commodities);
    ASSERT_EQ(receipt.commodities->size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ((*receipt.commodities)[i].totalAmount.value_or(QString()), QString::fromLatin1(c.amounts[i])) << i;
    ASSERT_TRUE(printer.waitForClosed(1));
    // Back to WeChat: the paper says so, and the drawer stays shut.
    const QString paper = escpostext::render(printer.allBytes());
    for (const QString& printed : {text("str_print_refund_way"), OrderCommonHandler::getPayWay(3, 1)})
        EXPECT_TRUE(paper.contains(printed)) << printed.toStdString() << '\n' << paper.toStdString();
    EXPECT_EQ(printer.allBytes().count(kDrawer), 0);
}

INSTANTIATE_TEST_SUITE_P(WholeOrOneWaterFewer, TakeOutPointsPaidRefundRows, ::testing::Bool());

TEST_F(TakeOutOrderRefundPageTest, ChannelRefundLostThenConfirmedAgainRefundsOnce)
{
    Json order = takeOutSale();
    order["status"] = 10;
    order["refundFail"] = true;
    TakeOutOrderRefundPage* refundPage = openRefund(order, refunded(order));
    ASSERT_NE(refundPage, nullptr);
    click(rows(refundPage)[1]->stepper()->reduceCell());
    ASSERT_TRUE(testutil::waitUntil([&] { return label(refundPage, "takeOutRefundAmount") == "26.48"; }));

    // Status 10 asks the way even after a failed refund; cancel sends nothing.
    confirm(refundPage);
    auto* guide = waitForDialog<TakeOutRefundGuideDialog>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(label(guide, "takeOutRefundDialogAmount"), QStringLiteral("¥26.48"));
    click(guide->findChild<QWidget*>("cancelButton"));
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::holdsFor([&] { return refunds.empty(); }, 100));

    // The answer is lost: the refundPage stays; confirmed again a minute later, the same refund.
    drop = true;
    Clock::set([] { return QDateTime(QDate(2026, 12, 15), QTime(9, 0)).toMSecsSinceEpoch(); });
    confirm(refundPage);
    guide = waitForDialog<TakeOutRefundGuideDialog>();
    ASSERT_NE(guide, nullptr);
    click(guide->findChild<QWidget*>("confirmButton"));
    ASSERT_NO_FATAL_FAILURE(askedInRefundWordsLater());
    ASSERT_FALSE(refunds.empty());
    testutil::waitUntil([this] { return !OverlaySlot::of(&nav)->isBlocking(); });
    ASSERT_NE(nav.findChild<TakeOutOrderRefundPage*>(), nullptr);
    // Confirmed again, the lost one is looked up on the order's record first: absent, so the
    // ways are offered again.
    drop = false;
    answerOrder({order, refunded(order)});
    Clock::set([] { return QDateTime(QDate(2026, 12, 15), QTime(9, 1)).toMSecsSinceEpoch(); });
    confirm(refundPage);
    guide = waitForDialog<TakeOutRefundGuideDialog>();
    ASSERT_NE(guide, nullptr);
    EXPECT_GE(count("OrderOffline/getOrderInfo"), 2);
    click(guide->findChild<QWidget*>("confirmButton"));
    ASSERT_NO_FATAL_FAILURE(waitForRefunded(3));
    // Not booked, so this is an attempt of its own.
    ASSERT_GE(refunds.size(), 2u);
    EXPECT_EQ(refunds.front()["createTime"], "2026-12-15 09:00:00");
    EXPECT_EQ(refunds.back()["createTime"], "2026-12-15 09:01:00");
    EXPECT_TRUE(stub.requests(QStringLiteral("OrderOffline/appList")).isEmpty());
    EXPECT_EQ(saved.size(), 1u);
    const Json& body = refunds.back();
    EXPECT_EQ(body["refundAmount"], 26.48);
    EXPECT_EQ(body["detailList"].size(), 3u);
    // A partial refund's receipt: the refund layout, no delivery fee.
    ASSERT_TRUE(printer.waitForClosed(1));
    EXPECT_TRUE(printer.allBytes().contains("26.48"));
    EXPECT_FALSE(printer.allBytes().contains("Delivery fee"));
}

TEST_F(TakeOutOrderRefundPageTest, ALostChannelRefundThatWentThroughOffersNoCash)
{
    Json order = takeOutSale();
    order["status"] = 5;
    TakeOutOrderRefundPage* refundPage = openRefund(order, refunded(order));
    ASSERT_NE(refundPage, nullptr);
    dropAfterBooking = true;
    ASSERT_NO_FATAL_FAILURE(refundToTheChannelUnanswered(refundPage));
    dropAfterBooking = false;
    const size_t posted = refunds.size();
    EXPECT_TRUE(printer.allBytes().isEmpty());
    // The server did refund it: confirming again looks it up on the order's record, tells the
    // cashier it was booked earlier, prints its paper once and leaves the page, never offering
    // the cash refund.
    confirm(refundPage);
    ShowAlertDialog* note = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        return (note = nav.findChild<ShowAlertDialog*>(QStringLiteral("refundBookedEarlier"))) != nullptr;
    })) << toasts.join('|').toStdString();
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(questionTexts(note).contains(
        Messages::text(QStringLiteral("str_refund_booked_earlier"),
                       {OrderCommonHandler::settledPayWay(3, 1), QStringLiteral("¥50.00")})))
        << questionTexts(note).join('|').toStdString();
    click(note->buttons().value(0));
    ASSERT_NO_FATAL_FAILURE(waitForRefunded(3));
    EXPECT_EQ(nav.findChild<TakeOutRefundGuideDialog*>(), nullptr);
    EXPECT_EQ(refunds.size(), posted);
    ASSERT_TRUE(printer.waitForClosed(1));
    EXPECT_EQ(printer.allBytes().count("Delivery fee"), 1) << printer.allBytes().toStdString();
    EXPECT_TRUE(postattempts::unknownHere().empty());
}

// A WeChat refund of the whole order booked by the back office, its answer lost; the cashier
// leaves it, and Look up in the list of payments not confirmed finds it: the refund page closes,
// the details read the order refunded and offer no refund (no second refund can go), and the
// receipt is the one its own answer prints: the online layout with the fee and the refund
// method, and no drawer, as no money left the till.
TEST_F(TakeOutOrderRefundPageTest, ARefundFoundByLookUpShowsTheOrderRefundedAndPrintsAsItsOwnAnswer)
{
    TakeOutOrderRefundPage* refundPage = openRefund(takeOutSale(), refunded(takeOutSale()));
    ASSERT_NE(refundPage, nullptr);
    dropAfterBooking = true;
    ASSERT_NO_FATAL_FAILURE(refundToTheChannelUnanswered(refundPage));
    dropAfterBooking = false;
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_EQ(postattempts::unknownHere().size(), 1u);
    EXPECT_NE(nav.findChild<TakeOutOrderRefundPage*>(), nullptr);

    UnknownAttemptsDialog::open(&nav);
    auto* list = waitForDialog<UnknownAttemptsDialog>();
    ASSERT_NE(list, nullptr);
    QPushButton* lookUp = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (lookUp = list->findChild<QPushButton*>("unknownAttemptLookUp")) && lookUp->isVisible(); }));
    click(lookUp);
    ASSERT_TRUE(testutil::waitUntil([] { return postattempts::unknownHere().empty(); }));

    // The order as it now stands: refunded, its refund button gone.
    ASSERT_TRUE(testutil::waitUntil([this] { return !nav.findChild<TakeOutOrderRefundPage*>(); }));
    ASSERT_TRUE(testutil::waitUntil([this] {
        return !OverlaySlot::of(&nav)->isBlocking() && stub.pending() == 0
            && nav.findChild<QWidget*>("takeOutDetailsTitle") && !nav.findChild<QPushButton*>("takeOutRefund");
    }));
    EXPECT_TRUE(testutil::holdsFor([this] { return !nav.findChild<QPushButton*>("takeOutRefund"); }, 100));
    EXPECT_EQ(refunds.size(), 1u);

    ASSERT_TRUE(printer.waitForClosed(1));
    const QString paper = escpostext::render(printer.allBytes());
    for (const QString& shown : {text("str_peisongfei8"), QStringLiteral("50.00"), text("str_print_refund_way"),
                                 OrderCommonHandler::getPayWay(3, 1)})
        EXPECT_TRUE(paper.contains(shown)) << shown.toStdString() << '\n' << paper.toStdString();
    EXPECT_EQ(printer.allBytes().count(kDrawer), 0);
}

TEST_F(TakeOutOrderRefundPageTest, AFailedRefundIsStoppedForCash)
{
    Json order = takeOutSale();
    order["status"] = 8;
    order["refundFail"] = true;
    order["refundAmount"] = 50;
    Json after = order;
    after["status"] = 7;
    after["refundFail"] = false;
    TakeOutOrderRefundPage* refundPage = openRefund(order, after);
    ASSERT_NE(refundPage, nullptr);

    // Refused: its reason, the page stays.
    fail("GET", "OrderOffline/take-out-food-stop-refund-order", 500, "The refund is still running");
    confirm(refundPage);
    auto* question = waitForDialog<TakeOutRefundConvertCashDialog>();
    ASSERT_NE(question, nullptr);
    click(question->findChild<QWidget*>("confirmButton"));
    ASSERT_TRUE(testutil::waitUntil([this] { return toasts.contains("The refund is still running"); }));
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::holdsFor([&] { return nav.findChild<TakeOutOrderRefundPage*>() != nullptr; }, 100));

    // The burgers unticked: the failed refund is still the whole order's.
    click(rows(refundPage)[0]->findChild<QWidget*>("refundGoodsSelect"));
    ASSERT_TRUE(testutil::waitUntil([&] { return label(refundPage, "takeOutRefundAmount") != "50.00"; }));
    ok("GET", "OrderOffline/take-out-food-stop-refund-order", nullptr);
    confirm(refundPage);
    question = waitForDialog<TakeOutRefundConvertCashDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(label(question, "takeOutRefundDialogAmount"), QStringLiteral("¥50.00"));
    click(question->findChild<QWidget*>("confirmButton"));
    ASSERT_NO_FATAL_FAILURE(waitForRefunded());
    const auto sent = stub.requests(QStringLiteral("OrderOffline/take-out-food-stop-refund-order"));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].query.toString(), "refundOrderNo=WM61");
    EXPECT_TRUE(refunds.empty());
    // Its receipt: every line of the failed refund, the fee and the 50.00 paid out.
    ASSERT_TRUE(printer.waitForClosed(1));
    for (const char* goods : {"Burger", "Tea", "50.00", "5.00"})
        EXPECT_TRUE(printer.allBytes().contains(goods)) << goods;
}

// The self-pickup whose WeChat refund failed, paid out in cash through the settlement: it opens
// on cash, not on WeChat, and records the tax charged on top beside lines that add up to the
// rest of the refund.
TEST_F(TakeOutOrderRefundPageTest, AFailedRefundPaidInCashOpensOnCashAndRecordsItsTax)
{
    config().isOriginRefund = true;
    const Json order = taxedFailedRefund();
    TakeOutOrderRefundPage* refundPage = openRefund(order, refunded(order));
    ASSERT_NE(refundPage, nullptr);
    EXPECT_EQ(label(refundPage, "takeOutRefundAmount"), "35.31");
    confirm(refundPage);
    ASSERT_NO_FATAL_FAILURE(openCashSettlement());
    const auto selected = [this](const char* mode) {
        auto* tab = this->page->findChild<SettleTabBarItem*>(QString::fromLatin1(mode));
        return tab && tab->values().selected;
    };
    EXPECT_TRUE(selected("payMode_cash"));
    EXPECT_FALSE(selected("payMode_mobile"));
    auto* keyboard = this->page->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"));
    ASSERT_NE(keyboard, nullptr);
    click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    auto* success = successDialog<RefundSuccessDialog>();
    ASSERT_NE(success, nullptr);
    ASSERT_EQ(refunds.size(), 1u);
    const Json& body = refunds[0];
    EXPECT_EQ(body["payWay"], 1);
    EXPECT_EQ(body["refundAmount"], 35.31);
    EXPECT_EQ(body["rateAmount"], 2.31);
    qint64 lines = 0;
    for (const Json& line : body["detailList"])
        lines += std::llround(line["sumPrice"].get<double>() * 100.0);
    EXPECT_EQ(lines, 3300);
    tick(success, 3);
    ASSERT_NO_FATAL_FAILURE(waitForRefunded());
}

// The taxed drinks (2.31 on top of 33.00) less one water, given back to the channel or in cash:
// each line goes with the quantity returned and its own tax (1.32 and 0.49), and lines and taxes
// make the 29.31 paid back.
class TakeOutPartialTaxedRefund : public TakeOutOrderRefundPageTest, public ::testing::WithParamInterface<bool> { };

TEST_P(TakeOutPartialTaxedRefund, SendsEachLineWithItsQuantityAndTax)
{
    const bool inCash = GetParam();
    Json order = taxedFailedRefund();
    order["status"] = 5;
    order.erase("refundFail");
    order.erase("refundAmount");
    const auto taxOf = [](qint64 id, const char* name, double rate, double amount) {
        return Json::array(
            {Json{{"taxId", id}, {"name", name}, {"rate", rate}, {"commodityRate", 2}, {"rateAmount", amount}}});
    };
    order["detailList"][0]["taxList"] = taxOf(1, "VAT", 6, 1.32);
    order["detailList"][1]["taxList"] = taxOf(2, "Consumption tax", 9, 0.99);
    TakeOutOrderRefundPage* refundPage = openRefund(order, refunded(order));
    ASSERT_NE(refundPage, nullptr);
    click(rows(refundPage)[1]->stepper()->reduceCell());
    ASSERT_TRUE(testutil::waitUntil([&] { return label(refundPage, "takeOutRefundAmount") == "29.31"; }))
        << label(refundPage, "takeOutRefundAmount").toStdString();
    confirm(refundPage);
    if (inCash) {
        ASSERT_NO_FATAL_FAILURE(openCashSettlement());
        payWith("payMode_cash");
        auto* success = successDialog<RefundSuccessDialog>();
        ASSERT_NE(success, nullptr);
        tick(success, 3);
    } else {
        auto* guide = waitForDialog<TakeOutRefundGuideDialog>();
        ASSERT_NE(guide, nullptr);
        click(guide->findChild<QWidget*>("confirmButton"));
    }
    ASSERT_NO_FATAL_FAILURE(waitForRefunded());
    ASSERT_EQ(refunds.size(), 1u);
    const Json& body = refunds[0];
    EXPECT_EQ(body["refundAmount"], 29.31);
    EXPECT_EQ(body["rateAmount"], 1.81);
    ASSERT_EQ(body["detailList"].size(), 2u);
    const double taxes[] = {1.32, 0.49};
    qint64 total = 0;
    for (size_t k = 0; k < 2; ++k) {
        const Json& line = body["detailList"][k];
        EXPECT_EQ(line["refundCount"], 1) << k;
        ASSERT_EQ(line["taxList"].size(), 1u) << k << body.dump();
        EXPECT_EQ(line["taxList"][0]["rateAmount"], taxes[k]) << k;
        total += std::llround(line["sumPrice"].get<double>() * 100.0)
            + std::llround(line["taxList"][0]["rateAmount"].get<double>() * 100.0);
    }
    EXPECT_EQ(total, 2931);
}

INSTANTIATE_TEST_SUITE_P(ToTheChannelOrInCash, TakeOutPartialTaxedRefund, ::testing::Bool());

TEST_F(TakeOutOrderRefundPageTest, CashThroughTheSettlementPageClosesThePaneWithTrue)
{
    Json order = takeOutSale();
    order["orderSource"] = 5;
    order["dinnerType"] = 1;
    TakeOutOrderRefundPage* refundPage = openRefund(order, refunded(order));
    ASSERT_NE(refundPage, nullptr);
    // A double tap asks once.
    confirm(refundPage);
    confirm(refundPage);
    auto* guide = waitForDialog<TakeOutRefundGuideDialog>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(nav.findChildren<TakeOutRefundGuideDialog*>().size(), 1);
    ASSERT_NO_FATAL_FAILURE(openCashSettlement());
    payWith("payMode_cash");
    auto* success = successDialog<RefundSuccessDialog>();
    ASSERT_NE(success, nullptr);
    ASSERT_EQ(refunds.size(), 1u);
    EXPECT_EQ(refunds[0]["originalOrderNo"], "WM61");
    EXPECT_EQ(refunds[0]["refundAmount"], 50);
    EXPECT_EQ(refunds[0]["payWay"], 1);
    EXPECT_EQ(refunds[0]["detailList"].size(), 3u);
    tick(success, 3);
    ASSERT_NO_FATAL_FAILURE(waitForRefunded());
    EXPECT_EQ(nav.findChild<SettlementMainPage*>(), nullptr);
}

TEST_F(TakeOutOrderRefundPageTest, OnlyNoAnswerOrAGatewayLeavesAChannelRefundUnknown)
{
    // A status the back office gave itself refused the refund: confirmed again, a new refund
    // goes. No answer, or a 5xx, may hide a refund made: it asks, and the refund is looked up on
    // the order's record first; found absent (nothing was refunded), a new refund goes.
    const overlayanswers::ShortTimeOut shortLimit;
    int minute = 0;
    for (const overlayanswers::SaveVerdict& c : overlayanswers::saveVerdicts()) {
        SCOPED_TRACE(c.name);
        refunds.clear();
        stub.clear();
        Json order = takeOutSale();
        order["status"] = 5;
        TakeOutOrderRefundPage* refundPage = openRefund(order, refunded(order));
        ASSERT_NE(refundPage, nullptr);
        Clock::set([m = minute++] { return QDateTime(QDate(2026, 12, 16), QTime(9, m)).toMSecsSinceEpoch(); });
        firstRefundReply = c.reply;
        confirm(refundPage);
        auto* guide = waitForDialog<TakeOutRefundGuideDialog>();
        ASSERT_NE(guide, nullptr);
        click(guide->findChild<QWidget*>("confirmButton"));
        // Unknown, it asks; refused, the refusal's own reason.
        if (c.unknown)
            ASSERT_NO_FATAL_FAILURE(askedInRefundWordsLater());
        else
            ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(QStringLiteral("bad")); }))
                << toasts.join('|').toStdString();
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }, overlayanswers::lateMs() + 5000));
        ASSERT_TRUE(testutil::waitUntil([this] { return !OverlaySlot::of(&nav)->isBlocking(); }));
        EXPECT_EQ(postattempts::unknownHere().size(), c.unknown ? 1u : 0u);

        // Confirmed again a minute later; an unknown refund reads the order back, unchanged.
        if (c.unknown)
            answerOrder({order, refunded(order)});
        Clock::set([m = minute++] { return QDateTime(QDate(2026, 12, 16), QTime(9, m)).toMSecsSinceEpoch(); });
        confirm(refundPage);
        guide = waitForDialog<TakeOutRefundGuideDialog>();
        ASSERT_NE(guide, nullptr);
        click(guide->findChild<QWidget*>("confirmButton"));
        // An unknown one is looked up on the order's record (a read of its own) first.
        ASSERT_NO_FATAL_FAILURE(waitForRefunded(c.unknown ? 3 : 2));
        ASSERT_EQ(refunds.size(), 2u);
        EXPECT_NE(refunds[1]["createTime"], refunds[0]["createTime"]);
        EXPECT_TRUE(stub.requests(QStringLiteral("OrderOffline/appList")).isEmpty());
        toasts.clear();
        nav.pop();
        ASSERT_TRUE(testutil::waitUntil([this] { return !nav.findChild<TakeOutOrderDetailsPage*>(); }));
    }
}

} // namespace
