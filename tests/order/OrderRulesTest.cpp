// The orders tab's rules without widgets: the list query, the list row texts, the grouping
// of add-on lines, the payment and points texts, the refund row's quantity moves and the
// reprint records.
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "models/RecordKit.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/order/page/OfflineOrdersPage.h"
#include "routes/order/service/OrderDetailsHandler.h"
#include "routes/order/service/OrderManagementPrinterHandler.h"
#include "routes/order/service/OrderRequests.h"
#include "routes/order/widget/OrderGoodsItemWidget.h"
#include "routes/order/widget/OrderRefundGoodsItemWidget.h"
#include "support/TestUtil.h"
#include "utils/SpUtil.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// Expected wording is looked up by key, so the tests hold in whichever language is set.
QString text(const char* key)
{
    return Messages::text(QString::fromLatin1(key));
}

// Builds the bean by parsing, so the cases can leave a field out and test what a missing one
// means. A failed parse is recorded with EXPECT, because ASSERT cannot be used in a function that
// returns a value, and the default bean lets the test go on without reading an empty optional.
OrderDetailBean order(const Json& j)
{
    std::optional<OrderDetailBean> o = fromJson<OrderDetailBean>(j);
    EXPECT_TRUE(o.has_value()) << j.dump();
    return o.value_or(OrderDetailBean{});
}

// A sold line, marked by commodityType 1. All three prices are the same, so a test that needs them
// to differ must change the result. sunId is JSON text that lists the add-ons belonging to the
// line.
Json mainLine(const char* name, double count, double price, const char* sunId = nullptr)
{
    Json l{{"name", name},           {"count", count},       {"originalNumber", count}, {"price", price},
           {"discountPrice", price}, {"refundPrice", price}, {"commodityType", 1},      {"type", 1}};
    // The key is left out altogether when no links are given; a null pointer could not be turned
    // into a JSON string.
    if (sunId)
        l["sunId"] = sunId;
    return l;
}

// An add-on as the back office lists it: a line of its own beside the main ones, marked by
// commodityType 2. Its addMaterialId is what a main line's sunId refers to.
Json addOnLine(const char* name, double count, double price, const char* materialId)
{
    return Json{
        {"name", name},           {"count", count},       {"originalNumber", count}, {"price", price},
        {"discountPrice", price}, {"refundPrice", price}, {"commodityType", 2},      {"addMaterialId", materialId}};
}

// Links to pearls at 2 and jelly at 2.5, one of each to a main line, so they add 4.50 to the price
// of one piece. The ids p and c must match those given to addOnLine.
const char* const kTwoLinks = R"([{"addMaterialId":"p","commodityNum":1,"sellPrice":2,"name":"Pearls"},)"
                              R"({"addMaterialId":"c","commodityNum":1,"sellPrice":2.5,"name":"Jelly"}])";

// The rules read shop settings from SpUtil, which is shared by the whole process, so it is emptied
// both before and after each test.
class OrderRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        SpUtil::resetForTests();
        ASSERT_TRUE(SpUtil::init());
        // The list query sends this shop id, and the first test expects the 7.
        SpUtil::putInt("shopId", 7);
    }
    void TearDown() override { SpUtil::resetForTests(); }
};

TEST_F(OrderRules, ListQuerySendsTypeAndDaysOrTheKeywordAlone)
{
    const QDate start(2026, 12, 9);
    const QDate end(2026, 12, 15);
    // expected holds only what a case adds; the parameters common to all cases are put in by the
    // loop.
    struct Case {
        int type;
        std::optional<QString> keyword;
        Json expected;
    };
    // The span covers whole days, from the first second of the start day to the last second of the
    // end day.
    const Json days{{"searchStartTime", "2026-12-09 00:00:00"}, {"searchEndTime", "2026-12-15 23:59:59"}};
    // Type 0 sends no orderType at all, and type 5 is sent as 8, while 1, 3 and 4 go out
    // unchanged. A keyword displaces both the type and the days, as the last case shows.
    const std::vector<Case> cases{
        {0, std::nullopt, days},
        {1, std::nullopt, Json{{"orderType", 1}}},
        {4, std::nullopt, Json{{"orderType", 4}}},
        {5, std::nullopt, Json{{"orderType", 8}}},
        // An empty search is no search: the type and the days again.
        {3, QString(), Json{{"orderType", 3}}},
        {5, QStringLiteral("XS2026"), Json{{"keyword", "XS2026"}}},
    };
    for (const Case& c : cases) {
        const Json sent = orderrequests::queryParams(orderrequests::listQuery(1, c.type, c.keyword, start, end));
        // Page, size and shop go out with every query, searches included.
        Json expected{{"page", 1}, {"size", 20}, {"shopId", 7}};
        for (const auto& [k, v] : c.expected.items())
            expected[k] = v;
        // Without a keyword the days are expected for each type. For type 5 that gives orderType 8
        // with both times, while the search for XS2026 keeps only the keyword beside the common
        // three.
        if (!c.keyword || c.keyword->isEmpty())
            for (const auto& [k, v] : days.items())
                expected[k] = v;
        // Whole objects are compared, so a parameter too many fails as well, such as an orderType
        // sent along with a keyword.
        EXPECT_EQ(sent, expected) << "type " << c.type;
    }
}

// One caption is picked for a row, in a fixed order: the plate number, then the desk, then the
// customer's phone, and nothing when all are missing.
TEST_F(OrderRules, ListRowCustomerLineAndTime)
{
    const QString colon = punctuation::colon();
    struct Case {
        Json row;
        QString expected;
    };
    // Each case drops the field that won in the one before. The phone keeps its first three and
    // last four digits, so 13900139000 becomes 139****9000. A phone of one digit is too short for
    // that and stands alone, without the caption.
    const std::vector<Case> cases{
        {Json{{"number", "A12"}, {"deskName", "T3"}, {"customerPhone", "13900139000"}},
         text("str_order_list_order_info_plate_number") + colon + "A12"},
        {Json{{"deskName", "T3"}, {"customerPhone", "13900139000"}},
         text("str_order_list_order_info_desk_name") + colon + "T3"},
        {Json{{"customerPhone", "13900139000"}}, Messages::join(text("str_member_common"), "139****9000")},
        {Json{{"customerPhone", "7"}}, QStringLiteral("7")},
        {Json::object(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OfflineOrdersPage::customerLine(*fromJson<OfflineOrderSimpleBean>(c.row)), c.expected)
            << c.row.dump();
    // The year loses its century and the rest stays as it is. Text that is not a time gives an
    // empty string, not the raw text.
    EXPECT_EQ(OfflineOrdersPage::listTime(QStringLiteral("2024-05-01 09:05:03")), QStringLiteral("24-05-01 09:05:03"));
    EXPECT_EQ(OfflineOrdersPage::listTime(QStringLiteral("yesterday")), QString());
}

// The back office sends main lines and add-ons in one flat list; the grouping turns it into rows
// that carry their add-ons in charging.
TEST_F(OrderRules, AddOnsAttachToEveryMainLineThatNamesThemOnce)
{
    // Both Tea and Latte name the pearls, and the one Pearls line is attached to each of them. The
    // type 6 line and the line of commodityType 3 must not become rows.
    Json j{{"isOrder", true},
           {"detailList",
            Json::array({mainLine("Tea", 2, 18, kTwoLinks), addOnLine("Pearls", 2, 2, "p"),
                         addOnLine("Jelly", 2, 2.5, "c"),
                         // Names the pearls twice: attached once.
                         mainLine("Latte", 1, 22, R"([{"addMaterialId":"p"},{"addMaterialId":"p"}])"),
                         Json{{"name", "Hidden"}, {"type", 6}, {"commodityType", 1}},
                         Json{{"name", "Other kind"}, {"commodityType", 3}}})}};
    OrderDetailBean o = order(j);
    // Changes the bean in place, so it has to run before the rows are built from it.
    OrderDetailsHandler::dropHiddenLines(o);
    const std::vector<OrderInfoGoodsBean> rows = OrderDetailsHandler::actionOrderGoodsList(o);
    // The sizes are asserted before the rows are indexed, so a wrong grouping ends the test here
    // and not with a read past the end.
    ASSERT_EQ(rows.size(), 2u);
    // The add-ons keep the order in which the tea names them: pearls first, jelly second.
    ASSERT_EQ(rows[0].charging->size(), 2u);
    EXPECT_EQ((*rows[0].charging)[1].name, QStringLiteral("Jelly"));
    ASSERT_EQ(rows[1].charging->size(), 1u);
    EXPECT_EQ((*rows[1].charging)[0].name, QStringLiteral("Pearls"));

    // An add-on with no main line to hang on is not shown as a row of its own.
    OrderDetailBean onlyAddOns = order(Json{{"detailList", Json::array({addOnLine("Pearls", 1, 2, "p")})}});
    EXPECT_TRUE(OrderDetailsHandler::actionOrderGoodsList(onlyAddOns).empty());
}

// Checks the texts and amounts of the details page with orders that carry just the fields each
// rule looks at, which also pins down what a missing field means.
TEST_F(OrderRules, PaymentPointsAndDiningTexts)
{
    const QString colon = punctuation::colon();
    const QString payLabel = text("str_zhifufangshi");
    // Used only where a way follows. An order with no payment at all shows the bare caption
    // without the trailing space.
    const QString paid = payLabel + " "; // the caption and the way apart
    struct Case {
        Json order;
        QString expected;
    };
    // Refund types 1 and 4 give a sentence of their own without the caption, even when a payWay is
    // there; type 5 names the way. A sale with refundType 3 still shows how it was paid. Stored
    // value adds its recharged and given parts, 0.00 each when missing, and a credit sale without
    // creditPay reads as not yet paid off. A combined payment gives each way with its amount to
    // two decimals, joined by a plus.
    const std::vector<Case> cases{
        {Json{{"isOrder", false}, {"refundType", 1}, {"payWay", 1}}, text("str_tkfssjzfwx")},
        {Json{{"isOrder", false}, {"refundType", 4}}, text("str_tkfsczzf")},
        {Json{{"isOrder", false}, {"refundType", 5}, {"payWay", 1}}, paid + text("str_xianjinzhifu")},
        // A mobile return whose wallet was never learnt names none.
        {Json{{"isOrder", false}, {"payWay", 2}}, paid + text("str_shoujizhifu")},
        {Json{{"isOrder", false}, {"payWay", 2}, {"paySoft", 0}}, paid + text("str_sjzfwx")},
        {Json{{"payWay", 1}, {"refundType", 3}, {"isOrder", true}}, paid + text("str_xianjinzhifu")},
        {Json{{"isOrder", true}, {"payWay", 5}},
         paid + text("str_chuzhizhifu") + " (" + text("str_common_member_recharge_hint") + colon + "0.00 "
             + text("str_common_member_give_hint") + colon + "0.00)"},
        {Json{{"isOrder", true}, {"payWay", 7}, {"creditPay", true}},
         paid + text("str_qiandanzhifu") + " (" + text("str_credit_pay_status_true") + ")"},
        {Json{{"isOrder", true}, {"payWay", 7}},
         paid + text("str_qiandanzhifu") + " (" + text("str_credit_pay_status_false") + ")"},
        {Json{{"isOrder", true}}, payLabel},
        {Json{{"isOrder", true},
              {"payWay", 1},
              {"isTogether", true},
              {"togetherWay", 1},
              {"togetherAmount", 20.0},
              {"togetherWayRe", 5},
              {"togetherAmountRe", 17.5}},
         paid + text("str_xianjinzhifu") + " 20.00 + " + text("str_chuzhizhifu") + " 17.50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrderDetailsHandler::getPayType(order(c.order)), c.expected) << c.order.dump();

    // The payment taken: cash as counted, any other way what it paid.
    EXPECT_EQ(OrderDetailsHandler::receivedAmount(order(Json{{"payWay", 1}, {"collection", 50}, {"paidAmount", 37.5}})),
              50.0);
    // The cash above counts as 50, although only 37.50 was due. Mobile payments go by paidAmount,
    // and the collection of 0 in the next case does not take its place.
    EXPECT_EQ(OrderDetailsHandler::receivedAmount(order(Json{{"payWay", 2}, {"paidAmount", 12.0}})), 12.0);
    EXPECT_EQ(OrderDetailsHandler::receivedAmount(order(Json{{"payWay", 2}, {"collection", 0}, {"paidAmount", 12.0}})),
              12.0);
    // A card order saved unpaid has received nothing yet; paid, what it paid.
    for (const int isPay : {0, 1}) {
        // The order names 18 as paid in both rounds; isPay alone decides whether it counts.
        const OrderDetailBean card = order(Json{{"payWay", 6}, {"isPay", isPay}, {"paidAmount", 18.0}});
        EXPECT_EQ(OrderDetailsHandler::receivedAmount(card), isPay ? 18.0 : 0.0) << isPay;
        EXPECT_EQ(OrderDetailsHandler::actualReceived(card), isPay ? 18.0 : 0.0) << isPay;
    }
    // addPoint takes precedence over point and is cut to a whole number, not rounded, so 15.5
    // gives 15.
    EXPECT_EQ(OrderDetailsHandler::pointsEarned(order(Json{{"point", 12}, {"addPoint", "15.5"}})),
              QStringLiteral("15"));
    // An addPoint that is not a number falls back to point, and with neither there the text is 0.
    EXPECT_EQ(OrderDetailsHandler::pointsEarned(order(Json{{"point", 12}, {"addPoint", "x"}})), QStringLiteral("12"));
    EXPECT_EQ(OrderDetailsHandler::pointsEarned(order(Json::object())), QStringLiteral("0"));
    // No dining method gives an empty text, which is not the same as method 0.
    EXPECT_EQ(OrderDetailsHandler::diningMethod(std::nullopt), QString());
    EXPECT_EQ(OrderDetailsHandler::diningMethod(0), text("str_tangshi"));
    EXPECT_EQ(OrderDetailsHandler::diningMethod(3), text("str_dabao"));
    EXPECT_EQ(OrderDetailsHandler::amount(std::nullopt), QStringLiteral("0.00"));

    // The button needs three things at once: a sale, an order type that can go back (1 and 8 do, 2
    // and 11 do not), and no word that it is unpaid.
    struct Button {
        Json order;
        bool shown;
    };
    // Only a paid sale goes back: a card or mobile sale saved unpaid took nothing. An answer with
    // no word on it reads paid, as it shows.
    for (const Button& b : std::vector<Button>{{Json{{"isOrder", true}, {"orderType", 1}, {"isPay", 1}}, true},
                                               {Json{{"isOrder", true}, {"orderType", 8}, {"isPay", 1}}, true},
                                               {Json{{"isOrder", true}, {"orderType", 1}, {"isPay", 0}}, false},
                                               {Json{{"isOrder", true}, {"orderType", 8}, {"isPay", 0}}, false},
                                               {Json{{"isOrder", true}, {"orderType", 1}}, true},
                                               {Json{{"isOrder", true}, {"orderType", 2}, {"isPay", 1}}, false},
                                               {Json{{"isOrder", true}, {"orderType", 11}, {"isPay", 1}}, false},
                                               {Json{{"isOrder", false}, {"orderType", 1}, {"isPay", 1}}, false}})
        EXPECT_EQ(OrderDetailsHandler::showRefundButton(order(b.order)), b.shown) << b.order.dump();
}

// A line as the refund page holds it, with everything sold still selected to go back. A type of 2
// makes it a weighed line. With addOnSold at 0, charging stays unset and is not an empty list.
OrderInfoGoodsBean refundLine(double sold, double addOnSold, qint64 type = 1)
{
    OrderInfoGoodsBean main = *fromJson<OrderInfoGoodsBean>(mainLine("Tea", sold, 10));
    main.type = type;
    if (addOnSold > 0)
        main.charging
            = std::vector<OrderInfoGoodsBean>{*fromJson<OrderInfoGoodsBean>(addOnLine("Pearls", addOnSold, 2, "p"))};
    return main;
}

// Exercises the moves behind the stepper and the dialog on plain beans. Each move returns whether
// it changed the line, and a refused move must leave the counts as they were.
TEST_F(OrderRules, RefundQuantityStaysWithinTheSoldQuantityAndAddOnsFollow)
{
    using Row = OrderRefundGoodsItemWidget;
    // Six pearls on three teas fix the ratio at two to one. It has to come from the quantities
    // sold, as the counts themselves change with every move.
    OrderInfoGoodsBean l = refundLine(3, 6);
    // Without a cap from the page the ceiling is the quantity sold, 3 here.
    const double ceiling = Row::ceilingOf(l, std::nullopt);
    EXPECT_FALSE(Row::plus(l, ceiling));
    // Two thirds of the teas are left, so two thirds of the six pearls are: 4.
    ASSERT_TRUE(Row::minus(l));
    EXPECT_EQ(l.count, 2.0);
    EXPECT_EQ((*l.charging)[0].count, 4.0);
    ASSERT_TRUE(Row::plus(l, ceiling));
    EXPECT_EQ(l.count, 3.0);
    EXPECT_EQ((*l.charging)[0].count, 6.0);
    // An entered count may be a fraction, and the add-on follows it: 1.5 teas take 3 pearls.
    ASSERT_TRUE(Row::applyEnteredCount(l, 1.5, ceiling));
    EXPECT_EQ((*l.charging)[0].count, 3.0);
    // 2.5 of 3: plus stops at 3.
    ASSERT_TRUE(Row::applyEnteredCount(l, 2.5, ceiling));
    // The step is shortened from 1 to 0.5 and still returns true, because the line changed. At
    // exactly 3, as in the first check, it returns false.
    ASSERT_TRUE(Row::plus(l, ceiling));
    EXPECT_EQ(l.count, 3.0);
    EXPECT_EQ((*l.charging)[0].count, 6.0);
    // A page may cap the row lower than the quantity sold.
    EXPECT_FALSE(Row::applyEnteredCount(l, 2.5, Row::ceilingOf(l, 2.0)));

    // At 0.5 both steps are refused: the line is already at its ceiling, and a whole step down
    // would pass zero.
    OrderInfoGoodsBean weighed = refundLine(0.5, 0, 2);
    const double weighedCeiling = Row::ceilingOf(weighed, std::nullopt);
    EXPECT_FALSE(Row::plus(weighed, weighedCeiling));
    EXPECT_FALSE(Row::minus(weighed));
    // Entering the 0.5 that is already there returns false, and so does 0, as a refund of nothing
    // is no quantity. A smaller weight is accepted.
    EXPECT_FALSE(Row::applyEnteredCount(weighed, 0.5, weighedCeiling));
    EXPECT_FALSE(Row::applyEnteredCount(weighed, 0, weighedCeiling));
    ASSERT_TRUE(Row::applyEnteredCount(weighed, 0.2, weighedCeiling));
    EXPECT_EQ(weighed.count, 0.2);

    // Exact decimals: 0.1 steps add up to 0.3, not 0.30000000000000004.
    OrderInfoGoodsBean tenths = refundLine(1.3, 0);
    // One step on from 0.3 lands on 1.3, the ceiling itself. The result is compared for equality,
    // so a sum that is off in its last digit would fail.
    ASSERT_TRUE(Row::applyEnteredCount(tenths, 0.3, 1.3));
    ASSERT_TRUE(Row::plus(tenths, 1.3));
    EXPECT_EQ(tenths.count, 1.3);

    OrderInfoGoodsBean marks = refundLine(1, 1);
    (*marks.charging)[0].isSelect = true;
    // The line starts unselected with its add-on selected and ends the other way round, so
    // selecting the line does not carry its add-on along.
    Row::toggleSelect(marks);
    EXPECT_TRUE(marks.isSelect);
    EXPECT_FALSE((*marks.charging)[0].isSelect);
}

// Turns stored orders back into the records the printer takes, one block for each kind of ticket,
// and ends with the rule that picks the kind.
TEST_F(OrderRules, ReprintRecords)
{
    using H = OrderManagementPrinterHandler;
    const H::Context context{QStringLiteral("Riverside"), QStringLiteral("Ann"), std::nullopt, std::nullopt};
    // Type 2 makes the apples a weighed line, which prints its quantity differently from the tea.
    Json weighed = mainLine("Apples", 0.5, 6.5);
    weighed["type"] = 2;
    // The four detail lines should print as two goods: the tea with both add-ons folded in, and
    // the apples.
    const OrderDetailBean sale
        = order(Json{{"isOrder", true},
                     {"orderType", 8},
                     {"payWay", 1},
                     {"totalPrice", 48.25},
                     {"paidAmount", 47.75},
                     {"rateAmount", 0},
                     {"commission", 0},
                     {"orderOfflineField", {{"takeMealNum", "A023"}}},
                     {"detailList",
                      Json::array({mainLine("Tea", 2, 18, kTwoLinks), addOnLine("Pearls", 2, 2, "p"),
                                   addOnLine("Jelly", 2, 2.5, "c"), weighed})}});
    const TicketPrintParam p = H::offlineOrderTicket(sale, context);
    ASSERT_EQ(p.goodsBeans->size(), 2u);
    const TicketPrintGoodsInfoBean& tea = (*p.goodsBeans)[0];
    // Pieces print with two decimals, while the weighed line below prints with three: 2.00 against
    // 0.500.
    EXPECT_EQ(tea.number, QStringLiteral("2.00"));
    // The price of one tea includes its add-ons, 18 + 2 + 2.5 = 22.50, and two of them make 45.00.
    EXPECT_EQ(tea.price, QStringLiteral("22.50"));
    EXPECT_EQ(tea.totalAmount, QStringLiteral("45.00"));
    ASSERT_TRUE(tea.chargingData);
    // The add-on total is for one tea, 2 + 2.5, and not for both, which would be 9.00.
    EXPECT_EQ(tea.chargingData->totalAmount, QStringLiteral("4.50"));
    EXPECT_EQ((*p.goodsBeans)[1].number, QStringLiteral("0.500"));
    // The discount is what lies between the total and the amount paid: 48.25 - 47.75 = 0.50.
    EXPECT_EQ(p.preferentialAmount, QStringLiteral("0.50"));
    EXPECT_EQ(p.orderType, text("str_zizhushouyin"));
    EXPECT_EQ(p.takeMealsNumber, QStringLiteral("A023"));
    // A tax or commission of 0 is left out of the record and not printed as 0.00. The phone is
    // missing because the order has none.
    EXPECT_FALSE(p.taxAmount.has_value());
    EXPECT_FALSE(p.commission.has_value());
    EXPECT_FALSE(p.memberPhone.has_value());
    // Printing a sale again must not open the cash drawer.
    EXPECT_FALSE(p.isOpenBox.value_or(false));

    const OrderDetailBean signBill
        = order(Json{{"isOrder", true},
                     {"orderType", 11},
                     {"memberId", 5001},
                     {"customerPhone", "13900139000"},
                     {"point", 3},
                     {"addPoint", "4.9"},
                     {"totalPrice", 40},
                     {"detailList", Json::array({mainLine("Tea", 2, 18, kTwoLinks), addOnLine("Pearls", 2, 2, "p")})}});
    const TicketPrintParam s = H::signBillTicket(signBill, context);
    // The lines stay as they were sent here: Tea and Pearls count as two goods, where the sale
    // above folded the pearls into its tea.
    EXPECT_EQ(s.goodsBeans->size(), 2u);
    // The stored order does not say what the member's balances are, so the ticket prints dashes in
    // place of a figure.
    EXPECT_EQ(s.memberPointBalance, QStringLiteral("--"));
    EXPECT_EQ(s.memberStoreValueBalance, QStringLiteral("--"));
    // As on the details page, addPoint is preferred to point and cut to a whole number: 4.9 gives
    // 4, not 5 and not the 3 in point.
    EXPECT_EQ(s.memberGetPoint, QStringLiteral("4"));
    // Nothing in this order says that money was received, so the amount is 0.00 although the total
    // is 40.
    EXPECT_EQ(s.actualReceiveAmount, QStringLiteral("0.00"));

    // The customer handed over 150 and got 50 back for a recharge of 100, with 20 given on top.
    const OrderDetailBean recharge = order(Json{{"isOrder", true},
                                                {"orderType", 2},
                                                {"paidAmount", 100},
                                                {"collection", 150},
                                                {"changes", 50},
                                                {"givenBalance", 20},
                                                {"payWay", 1}});
    const MemberRechargeTicketPrintParam r = H::rechargeTicket(recharge, context);
    EXPECT_EQ(r.rechargeAmount, QStringLiteral("100.00"));
    EXPECT_EQ(r.giveAmount, QStringLiteral("20.00"));
    EXPECT_EQ(r.cashierName, QString());
    OrderDetailBean cashOnly = recharge;
    // Without paidAmount the recharge is worked out from the cash: 150 - 50 = 100.
    cashOnly.paidAmount.reset();
    EXPECT_EQ(H::rechargeTicket(cashOnly, context).rechargeAmount, QStringLiteral("100.00"));
    // By card with the bank's fee passed on: the recharge itself, not what the bank took.
    OrderDetailBean byCard = recharge;
    byCard.payWay = 6;
    byCard.paidAmount = 100.6;
    // The fee is taken off what was paid: 100.6 - 0.6 = 100.00.
    byCard.commission = 0.6;
    EXPECT_EQ(H::rechargeTicket(byCard, context).rechargeAmount, QStringLiteral("100.00"));

    Json refundTea = mainLine("Tea", 3, 18);
    // Three were sold and one goes back. The ticket must count the one, so its line reads 1.00 and
    // 18.00, not 3.00 and 54.00.
    refundTea["refundCount"] = 1;
    const OrderDetailBean refund = order(
        Json{{"isOrder", false}, {"orderType", 1}, {"refundAmount", 18}, {"detailList", Json::array({refundTea})}});
    const RefundOrderTicketPrintParam t = H::refundTicket(refund, context);
    EXPECT_EQ((*t.commodities)[0].number, QStringLiteral("1.00"));
    EXPECT_EQ((*t.commodities)[0].totalAmount, QStringLiteral("18.00"));
    EXPECT_EQ(t.backAmount, QStringLiteral("18.00"));

    // This local Kind is a test row and hides nothing: the handler's own enum is reached as
    // H::Kind.
    struct Kind {
        Json order;
        H::Kind kind;
    };
    // An order with isOrder false is a refund even though its type 1 is otherwise a sale, and type
    // 12 is a refund even with isOrder true. Type 3 has no ticket to print again.
    for (const Kind& k : std::vector<Kind>{{Json{{"isOrder", false}, {"orderType", 1}}, H::Kind::refund},
                                           {Json{{"isOrder", true}, {"orderType", 10}}, H::Kind::sale},
                                           {Json{{"isOrder", true}, {"orderType", 12}}, H::Kind::refund},
                                           {Json{{"isOrder", true}, {"orderType", 2}}, H::Kind::recharge},
                                           {Json{{"isOrder", true}, {"orderType", 11}}, H::Kind::signBill},
                                           {Json{{"isOrder", true}, {"orderType", 3}}, H::Kind::none}})
        EXPECT_EQ(H::kindOf(order(k.order)), k.kind) << k.order.dump();
}

// A refund reprinted from the orders tab names how its money went back as its first paper did:
// its one way, or each way of a combined payment with its amount.
TEST_F(OrderRules, AReprintedRefundNamesTheWaysItsMoneyWentBack)
{
    using H = OrderManagementPrinterHandler;
    const H::Context context{QStringLiteral("Riverside"), QStringLiteral("Ann"), std::nullopt, std::nullopt};
    const RefundOrderTicketPrintParam cash
        = H::refundTicket(order(Json{{"isOrder", false}, {"payWay", 1}, {"refundAmount", 18}}), context);
    // The expected names come from the function shared with the rest of the till, so a changed
    // label does not break this test while a wrong way does.
    EXPECT_EQ(cash.refundWay, OrderCommonHandler::getPayWay(1, std::nullopt));
    // A ticket fills either refundWay or refundWays. Here the list is empty, and for the combined
    // refund below the single way is.
    EXPECT_FALSE(cash.refundWays);
    // The two parts add up to the refund: 12 + 10 = 22. payWay repeats the first part's way and
    // must not be printed as if it were the only one.
    const RefundOrderTicketPrintParam combined = H::refundTicket(order(Json{{"isOrder", false},
                                                                            {"payWay", 5},
                                                                            {"refundAmount", 22},
                                                                            {"togetherWay", 5},
                                                                            {"togetherAmount", 12},
                                                                            {"togetherWayRe", 1},
                                                                            {"togetherAmountRe", 10}}),
                                                                 context);
    EXPECT_FALSE(combined.refundWay);
    ASSERT_TRUE(combined.refundWays);
    // The order of the parts is fixed: togetherWay with its amount first, then the pair ending in
    // Re.
    ASSERT_EQ(combined.refundWays->size(), 2u);
    EXPECT_EQ((*combined.refundWays)[0].way, OrderCommonHandler::getPayWay(5, std::nullopt));
    EXPECT_EQ((*combined.refundWays)[0].amount, QStringLiteral("12.00"));
    EXPECT_EQ((*combined.refundWays)[1].way, OrderCommonHandler::getPayWay(1, std::nullopt));
    EXPECT_EQ((*combined.refundWays)[1].amount, QStringLiteral("10.00"));
    // A reprint hands nothing over: the drawer stays shut.
    EXPECT_FALSE(combined.isOpenBox.value_or(false));
}

TEST_F(OrderRules, TaxesOnTopOrHeldInThePriceShowOnTheDetails)
{
    // The tax column shows for a sale taxed on top and for one whose prices held their taxes; a
    // line shows what it was charged on top, else what its price held.
    const auto taxed = [](qint64 commodityRate, double amount, double charged) {
        // Two packs at 8.50 come to 17.00. With 6 percent on top the tax is 17 * 0.06 = 1.02; held
        // in the price it is 17 * 6 / 106 = 0.96. In the cases below commodityRate 1 goes with the
        // held tax and 2 with the one on top.
        Json line = mainLine("Crisps", 2, 8.5);
        // What was charged on top is kept on the line itself, while taxList holds the amount in
        // either case. A held tax therefore has 0 here.
        line["rateAmount"] = charged;
        line["taxList"] = Json::array({Json{{"taxId", 3},
                                            {"name", "Sales tax"},
                                            {"rate", 6},
                                            {"rateAmount", amount},
                                            {"commodityRate", commodityRate}}});
        return line;
    };
    struct Case {
        Json line;
        double orderTax;
        bool shopTaxOn;
        bool shown;
        const char* column;
    };
    // The third case has the same held tax as the first, but the shop's tax is off and the order
    // charged none, so the column is hidden. The fourth shows that the shop setting alone does not
    // bring it up.
    const Case cases[] = {
        {taxed(1, 0.96, 0), 0, true, true, "0.96"},
        {taxed(2, 1.02, 1.02), 1.02, true, true, "1.02"},
        {taxed(1, 0.96, 0), 0, false, false, nullptr},
        {mainLine("Tea", 1, 18), 0, true, false, nullptr},
    };
    for (const Case& c : cases) {
        // The order has a single line, so front() below is the line of the case.
        const OrderDetailBean o
            = order(Json{{"isOrder", true}, {"rateAmount", c.orderTax}, {"detailList", Json::array({c.line})}});
        EXPECT_EQ(OrderDetailsHandler::isShuifei(o, c.shopTaxOn), c.shown) << c.line.dump();
        // A case without a column text expects no tax column, so there is no figure to look for.
        if (c.column) {
            // The texts are searched for the amount, so the test does not depend on where the
            // column stands.
            EXPECT_TRUE(OrderGoodsItemWidget::columnTexts(o.detailList->front(), false, true)
                            .contains(QString::fromLatin1(c.column)))
                << c.line.dump();
        }
    }
}

} // namespace
