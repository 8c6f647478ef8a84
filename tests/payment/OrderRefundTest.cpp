// Refunds from the orders tab: an order line as a cart line and back as a refund line, the
// refund by goods amounts and hand-over, the whole-order refund body, and both roads walked
// in the orders tab through the real settlement page against the stub, receipts on
// FakePrinter.
#include "payment/PaymentFixture.h"

#include "EscPosText.h"

#include "app/OrderHooks.h"
#include "common/DetachedTask.h"
#include "eventbus/EventManager.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/cashier/common/RefundWeightDialog.h"
#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"
#include "languagepack/Punctuation.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/common/order/OrderInfoConvert.h"
#include "routes/order/page/OrderDetailsPage.h"
#include "routes/order/widget/OrderGoodsItemWidget.h"
#include "routes/order/page/OrderPage.h"
#include "routes/order/page/OrderRefundPage.h"
#include "routes/order/service/OrderRefundHandler.h"
#include "routes/order/service/WholeOrderRefundService.h"
#include "routes/order/widget/OrderRefundGoodsItemWidget.h"
#include "printing/ticket/RefundOrderPrintTemplate.h"
#include "printing/ticket/TakeOutRefundOrderPrintTemplate.h"
#include "support/DemoOnStub.h"
#include "support/TimedKeys.h"
#include "utils/NumberUtil.h"
#include "widgets/NumberSettingWidget.h"
#include "widgets/input/CommonEditTextWidget.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

#include <cmath>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

namespace {

OrderInfoGoodsBean orderLine(const Json& j)
{
    return *fromJson<OrderInfoGoodsBean>(j);
}

TEST(OrderLineConversion, OrderLineToCartLineAndBackToARefundLine)
{
    const Json practice = Json::array(
        {Json{{"wayId", 3},
              {"wayName", "Temperature"},
              {"valueList",
               Json::array({Json{{"valueId", 12}, {"name", "Hot"}}, Json{{"valueId", 15}, {"name", "Less sugar"}},
                            Json{{"valueId", 18}, {"name", "Cold"}}})}}});
    struct Case {
        const char* name;
        Json line;
        double memberDiscount;
        std::vector<qint64> checked;
        bool tastes;
        bool sunId;
    };
    const Json base{{"commodityId", 4001}, {"name", "Tea"}, {"price", 12},        {"averagePrice", 10},
                    {"count", 2},          {"type", 1},     {"commodityType", 1}, {"addMaterialId", "am-1"}};
    Json full = base;
    full["fold"] = 90;
    full["tastes"] = "4,x";
    full["sunId"] = R"([{"addMaterialId":"p","commodityNum":1,"sellPrice":2}])";
    full["wayValue"] = practice.dump();
    full["wayValueId"] = "12,15";
    const Case cases[] = {
        {"bare line", base, 100, {}, false, false},
        {"discount, tastes, add-ons, two practice values", full, 90, {12, 15}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GoodsBean g = OrderInfoConvert::convertOrderInfoGoodsBean2GoodsBean(orderLine(c.line));
        EXPECT_EQ(g.id, 4001);
        EXPECT_EQ(g.originalSellPrice, 12);
        EXPECT_EQ(g.sellPrice, 10);
        EXPECT_EQ(g.refundPrice, 10);
        EXPECT_EQ(g.number, 2);
        EXPECT_EQ(g.memberDiscount, c.memberDiscount);
        std::vector<qint64> checked;
        for (const PracticeBean& group : g.wayList.value_or(std::vector<PracticeBean>{}))
            for (const PracticeInfo& value : group.valueList.value_or(std::vector<PracticeInfo>{}))
                if (value.isCheck == true)
                    checked.push_back(*value.valueId);
        EXPECT_EQ(checked, c.checked);

        const RefundDetailsEntity r = OrderInfoConvert::convertGoodsBean2RefundDetailsEntity(g);
        EXPECT_EQ(r.addMaterialId, QStringLiteral("am-1"));
        EXPECT_EQ(r.tastes.has_value(), c.tastes);
        EXPECT_EQ(r.sunId.has_value(), c.sunId);
        if (c.tastes) {
            EXPECT_EQ(r.tastes, QStringLiteral("4,0")); // an id that is not a number reads as 0
        }
        EXPECT_EQ(toJson(r).size(), 33u);
    }
}

// A cash sale of two lines; the apples weighed (0.750 kg for 4.99).
Json weighedSale()
{
    return Json{{"id", 70005},
                {"orderNo", "XS202612150005"},
                {"createTime", "2026-12-15 11:02:00"},
                {"isOrder", true},
                {"orderType", 1},
                {"isPay", 1},
                {"payWay", 1},
                {"totalPrice", 8.99},
                {"paidAmount", 8.99},
                {"number", "A015"},
                {"detailList",
                 Json::array({Json{{"commodityId", 4001},
                                   {"name", "Mineral water"},
                                   {"count", 2},
                                   {"price", 2},
                                   {"discountPrice", 2},
                                   {"averagePrice", 2},
                                   {"newTotalPrice", 4},
                                   {"type", 1},
                                   {"commodityType", 1}},
                              Json{{"commodityId", 5001},
                                   {"name", "Fuji apples"},
                                   {"count", 0.75},
                                   {"price", 6.65},
                                   {"discountPrice", 6.65},
                                   {"averagePrice", 6.65},
                                   {"newTotalPrice", 4.99},
                                   {"type", 2},
                                   {"commodityType", 1}}})}};
}

OrderDetailBean order(Json j)
{
    return *fromJson<OrderDetailBean>(j);
}

TEST(OrderRefundAmounts, CommissionShareAndCeiling)
{
    struct Case {
        const char* name;
        double paid;
        std::optional<double> gift;
        double commission;
        bool lowerWater; // 2 -> 1: partial
        double total;
        double share;
        double refund;
    };
    const Case cases[] = {
        // A stored-value sale's paid amount already holds the gift it used: not added twice.
        {"whole: the paid amount, gift inside, the commission not added again", 8.99, 1.0, 0.5, false, 8.99, 0.5, 8.99},
        // The commission spread over the lines by their worth (0.89 and 1.11), half the water's.
        {"partial: share of the commission", 10.99, std::nullopt, 2, true, 6.99, 1.55, 8.54},
        {"nothing paid beyond the commission: only its shares go back", 2, std::nullopt, 2, true, 0, 1.55, 1.55},
        {"no commission", 8.99, std::nullopt, 0, true, 6.99, 0, 6.99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json j = weighedSale();
        j["paidAmount"] = c.paid;
        if (c.gift)
            j["givenBalance"] = *c.gift;
        j["commission"] = c.commission;
        const OrderDetailBean o = order(j);
        std::vector<OrderInfoGoodsBean> rows = OrderRefundHandler::actionOrderGoodsList(o);
        const double entry = OrderRefundHandler::computeGoodsNumber(rows);
        EXPECT_EQ(entry, 2.75);
        if (c.lowerWater)
            rows[0].count = 1;
        const OrderRefundHandler::Amounts a = OrderRefundHandler::compute(o, rows, entry);
        EXPECT_EQ(a.whole, !c.lowerWater);
        // Items: the water's count and the apples as one, never 0.75 kg added to pieces.
        EXPECT_EQ(a.pieces, c.lowerWater ? 2 : 3);
        EXPECT_EQ(a.total, c.total);
        EXPECT_EQ(a.commission, c.share);
        EXPECT_EQ(a.refund, c.refund);
    }
    // 2.00 of 102.00 paid, 50.00 returned: 1.00 more.
    EXPECT_EQ(OrderRefundHandler::computeOrderCommissionAmount(order(Json{{"commission", 2}, {"paidAmount", 102}}), 50,
                                                               false),
              1.0);

    // A line returned in part before offers only its rest, and the refund is never whole.
    Json returned = weighedSale();
    returned["detailList"][0]["refundCount"] = 1;
    const OrderDetailBean o = order(returned);
    const std::vector<OrderInfoGoodsBean> rows = OrderRefundHandler::actionOrderGoodsList(o);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].count, 1);
    EXPECT_EQ(OrderRefundHandler::restOf(rows[0]), 1);
    const OrderRefundHandler::Amounts a
        = OrderRefundHandler::compute(o, rows, OrderRefundHandler::computeGoodsNumber(rows));
    EXPECT_FALSE(a.whole);
    EXPECT_EQ(a.total, 6.99);
    returned["detailList"][0]["refundCount"] = 2;
    EXPECT_EQ(OrderRefundHandler::actionOrderGoodsList(order(returned)).size(), 1u);
}

// Two teas naming one add-on line of 2 portions: each tea's row holds one portion and half its
// share, so either tea returned alone gives back its own, and both send the 2 portions once.
TEST(OrderRefundAmounts, AddOnNamedByTwoLinesGoesBackOnce)
{
    const std::string sun = R"([{"addMaterialId":"am-1","commodityNum":1}])";
    const auto tea = [&sun](qint64 id) {
        return Json{{"commodityId", id}, {"name", "Tea"},      {"count", 1}, {"price", 10},
                    {"totalPrice", 10},  {"commodityType", 1}, {"type", 1},  {"sunId", sun}};
    };
    const Json pearls{{"commodityId", 9}, {"name", "Pearls"},   {"count", 2}, {"price", 2},
                      {"totalPrice", 4},  {"commodityType", 2}, {"type", 1},  {"addMaterialId", "am-1"}};
    const OrderDetailBean o = order(Json{{"orderNo", "XS2"},
                                         {"isOrder", true},
                                         {"paidAmount", 24},
                                         {"detailList", Json::array({tea(1), tea(2), pearls})}});
    std::vector<OrderInfoGoodsBean> rows = OrderRefundHandler::actionOrderGoodsList(o);
    ASSERT_EQ(rows.size(), 2u);
    const double entry = OrderRefundHandler::computeGoodsNumber(rows);
    EXPECT_EQ(entry, 4);
    for (const OrderInfoGoodsBean& row : rows) {
        ASSERT_EQ(row.charging->size(), 1u);
        EXPECT_EQ(row.charging->front().count, 1);
        EXPECT_EQ(row.charging->front().paidShare, 2.0);
    }
    rows[1].isSelect = false;
    rows[1].charging->front().isSelect = false;
    EXPECT_EQ(OrderRefundHandler::compute(o, rows, entry).refund, 12.0);
    OrderRefundHandler::selectAll(rows, true);
    const OrderRefundHandler::Amounts all = OrderRefundHandler::compute(o, rows, entry);
    EXPECT_TRUE(all.whole);
    EXPECT_EQ(all.refund, 24.0);
    double portions = 0;
    for (const GoodsBean& g : OrderRefundHandler::goodsToReturn(o, rows))
        if (g.commodityExtraType == 2)
            portions += *g.number;
    EXPECT_EQ(portions, 2);
}

// Two teas with their pearls, 24.00 paid, after earlier returns: an add-on whose tea went back
// without it is still offered, on its own row, for its own share.
TEST(OrderRefundAmounts, AnAddOnLeftOfALineReturnedWholeIsOfferedOnItsOwn)
{
    struct Case {
        const char* name;
        double teaBack;
        double pearlsBack;
        QStringList rows; // name x count, add-ons in brackets
        double refund;
    };
    const Case cases[] = {
        {"the teas back without their pearls", 2, 0, {QStringLiteral("Pearls x2")}, 4.0},
        {"the pearls went back with them", 2, 2, {}, 0.0},
        {"one tea back with its pearls", 1, 1, {QStringLiteral("Tea x1 [Pearls x1]")}, 12.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json tea{{"commodityId", 1},
                       {"name", "Tea"},
                       {"count", 2},
                       {"price", 10},
                       {"totalPrice", 20},
                       {"commodityType", 1},
                       {"type", 1},
                       {"refundCount", c.teaBack},
                       {"sunId", R"([{"addMaterialId":"am-1","commodityNum":1}])"}};
        const Json pearls{{"commodityId", 9}, {"name", "Pearls"},        {"count", 2},
                          {"price", 2},       {"totalPrice", 4},         {"commodityType", 2},
                          {"type", 1},        {"addMaterialId", "am-1"}, {"refundCount", c.pearlsBack}};
        const OrderDetailBean o = order(Json{{"orderNo", "XS3"},
                                             {"isOrder", true},
                                             {"paidAmount", 24},
                                             {"refundAmount", c.teaBack * 10 + c.pearlsBack * 2},
                                             {"detailList", Json::array({tea, pearls})}});
        const std::vector<OrderInfoGoodsBean> rows = OrderRefundHandler::actionOrderGoodsList(o);
        QStringList shown;
        for (const OrderInfoGoodsBean& row : rows) {
            QString text = row.name.value_or(QString()) + QStringLiteral(" x") + QString::number(*row.count);
            QStringList addOns;
            for (const OrderInfoGoodsBean& addOn : row.charging.value_or(std::vector<OrderInfoGoodsBean>{}))
                addOns << addOn.name.value_or(QString()) + QStringLiteral(" x") + QString::number(*addOn.count);
            if (!addOns.isEmpty())
                text += QStringLiteral(" [") + addOns.join(QStringLiteral(", ")) + QLatin1Char(']');
            shown << text;
        }
        EXPECT_EQ(shown, c.rows);
        if (rows.empty())
            continue;
        const OrderRefundHandler::Amounts a
            = OrderRefundHandler::compute(o, rows, OrderRefundHandler::computeGoodsNumber(rows));
        EXPECT_FALSE(a.whole);
        EXPECT_DOUBLE_EQ(a.refund, c.refund);
        // What goes back names the add-on as sold, so the back office finds its line.
        const std::vector<GoodsBean> back = OrderRefundHandler::goodsToReturn(o, rows);
        ASSERT_FALSE(back.empty());
        EXPECT_EQ(back.back().addMaterialId, QStringLiteral("am-1"));
        EXPECT_EQ(back.back().commodityExtraType, 2);
    }
}

TEST(OrderRefundAmounts, StoredValueSplitAndPayShot)
{
    struct Case {
        qint64 payWay;
        double refund;
        bool whole;
        std::optional<double> gift;
        std::optional<double> balance;
    };
    const Case cases[] = {
        {5, 50, false, 20.0, 30.0},
        {5, 15, false, 15.0, 0.0},
        {10, 50, false, 20.0, 30.0},
        {5, 80, true, 20.0, 60.0},
        {1, 50, false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.payWay << " " << c.refund);
        Json j = weighedSale();
        j["payWay"] = c.payWay;
        j["givenBalance"] = 20;
        j["balanceDeduction"] = 60;
        OrderRefundHandler::Amounts a;
        a.whole = c.whole;
        a.refund = c.refund;
        const OrderDetailBean o = order(j);
        const SettleInfoParam p = OrderRefundHandler::settleInfo(o, OrderRefundHandler::actionOrderGoodsList(o), a);
        EXPECT_EQ(p.givenBalance, c.gift);
        EXPECT_EQ(p.balanceDeduction, c.balance);
        EXPECT_EQ(p.originalPayWay, c.payWay);
        EXPECT_EQ(p.originalAmount, 8.99);
        EXPECT_EQ(p.orderType, OrderType::refundByOrder);
    }
    const std::pair<qint64, qint64> shots[] = {{1, -1}, {2, 0}, {9, 0}, {10, 0}, {3, 1}, {11, 1}, {5, -1}};
    for (const auto& [payWay, shot] : shots)
        EXPECT_EQ(OrderRefundHandler::getPayShot(payWay), shot) << payWay;
    // A mobile sale goes back to its own wallet, named as the sale is; one never learnt names none.
    const struct Wallet {
        qint64 payWay;
        std::optional<qint64> paySoft, sent;
    } wallets[] = {{2, 1, 1},
                   {2, 0, 0},
                   {2, std::nullopt, std::nullopt},
                   {2, 5, std::nullopt},
                   {3, std::nullopt, 0},
                   {4, 0, 1},
                   {8, std::nullopt, 0},
                   {9, std::nullopt, 1},
                   {1, std::nullopt, -1}};
    for (const Wallet& w : wallets) {
        Json j = weighedSale();
        j["payWay"] = w.payWay;
        j["paySoft"] = w.paySoft ? Json(*w.paySoft) : Json();
        const OrderDetailBean o = order(j);
        const SettleInfoParam p = OrderRefundHandler::settleInfo(o, OrderRefundHandler::actionOrderGoodsList(o), {});
        EXPECT_EQ(p.paySoft, w.sent) << w.payWay << " " << w.paySoft.value_or(-9);
    }
}

// A combined payment: cash and stored value, a main line with two add-ons.
Json combinedSale()
{
    const char* links = R"([{"addMaterialId":"am-2101"},{"addMaterialId":"am-2103"}])";
    return Json{{"id", 70010},
                {"orderNo", "XS202612140010"},
                {"isOrder", true},
                {"orderType", 1},
                {"isPay", 1},
                {"isTogether", true},
                {"payWay", 1},
                {"togetherWay", 1},
                {"togetherAmount", 20},
                {"togetherWayRe", 5},
                {"togetherAmountRe", 17.5},
                {"balanceDeduction", 17.5},
                {"givenBalance", 0},
                {"memberId", 5001},
                {"paidAmount", 37.5},
                {"payAmount", 37.5},
                {"rateAmount", 1.2},
                {"commission", 0.5},
                {"detailList",
                 Json::array({Json{{"commodityId", 2100},
                                   {"name", "Milk tea"},
                                   {"count", 2},
                                   {"totalPrice", 30},
                                   {"discountPrice", 15},
                                   {"commodityType", 1},
                                   {"sunId", links}},
                              Json{{"name", "Pearls"},
                                   {"count", 2},
                                   {"discountPrice", 2},
                                   {"commodityType", 2},
                                   {"addMaterialId", "am-2101"}},
                              Json{{"name", "Jelly"},
                                   {"count", 1},
                                   {"discountPrice", 3.5},
                                   {"commodityType", 2},
                                   {"addMaterialId", "am-2103"}}})}};
}

// The orders tab's refund roads installed as the program installs them, refund receipts to
// one FakePrinter.
class OrdersTabRefundTest : public PaymentTest {
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        RefundOrderPrintTemplate::install();
        TakeOutRefundOrderPrintTemplate::install();
        installOrderHooks();
        SettlementController::updatePrintTicketSwitch(true);
        TicketTemplateConfigurationService::setCurrent(attributesOn({4, 8}));
        receiptPrinter(1);
    }
    void TearDown() override
    {
        OrderDetailsPage::setRefundOpener({});
        OrderDetailsPage::setWholeOrderRefund({});
        TicketTemplateConfigurationService::setCurrent(nullptr);
        PaymentTest::TearDown();
    }

    // After a refund the details page reads the sale again; its buttons are new once it has.
    void waitForDetailsReread()
    {
        ASSERT_TRUE(testutil::waitUntil([this] {
            auto* details = nav.findChild<OrderDetailsPage*>();
            return details && !details->isShowLoading() && details->findChild<QWidget*>("orderBaseCard");
        }));
        ASSERT_TRUE(testutil::deliverPosted(2));
    }

    // A new return confirmed while the one return held from before cannot be looked up: the
    // question says nothing of the new one was sent and names the one in doubt by its order,
    // amount and time. Answered Later.
    void askedAboutTheEarlierReturn(const QString& orderNo, const QString& amount)
    {
        const std::vector<postattempts::Attempt> held = postattempts::unknownHere();
        ASSERT_EQ(held.size(), 1u);
        ShowAlertDialog* asked = notConfirmedDialog();
        ASSERT_NE(asked, nullptr) << toasts.join(u'|').toStdString();
        const QString earlier = Messages::text(QStringLiteral("str_refund_earlier_not_confirmed_check"),
                                               {orderNo, amount, held.front().time});
        EXPECT_TRUE(questionTexts(asked).contains(earlier)) << questionTexts(asked).join(u'|').toStdString();
        EXPECT_FALSE(questionTexts(asked).contains(text("str_refund_not_confirmed_check")));
        ASSERT_NO_FATAL_FAILURE(checkLater());
    }
};

class OrderRefundRoads : public OrdersTabRefundTest {
protected:
    void SetUp() override
    {
        OrdersTabRefundTest::SetUp();
        // The sale listed; the returns of a second (a look-up) list none, as none is booked.
        stub.on("GET", "OrderOffline/appList", [](const BackOfficeStub::Request& r) {
            const bool returns = r.query.queryItemValue(QStringLiteral("orderType")) == QStringLiteral("2");
            const Json rows = returns
                ? Json::array()
                : Json::array({Json{{"id", 1}, {"orderNo", "XS1"}, {"isOrder", true}, {"orderType", 1}}});
            return Reply::envelope(Json{{"totalSizes", rows.size()}, {"totalPages", 1}, {"content", rows}}, 0);
        });
        stub.on("POST", "OrderOffline/refund", [this](const BackOfficeStub::Request& r) {
            refunds.push_back(r.json());
            if (refuse)
                return Reply::envelope(nullptr, 500, QStringLiteral("This order has been returned"));
            if (drop) {
                Reply dropped;
                dropped.dropConnection = true;
                return dropped;
            }
            Json saved = r.json();
            saved["id"] = 80000 + int(refunds.size());
            saved["orderNo"] = "TK" + std::to_string(refunds.size());
            return Reply::envelope(saved, 0);
        });
    }

    // The orders tab with the one order open in its details.
    OrderDetailsPage* openOrder(const Json& answer)
    {
        ok("GET", "OrderOffline/info", answer);
        nav.push(new OrderPage);
        QWidget* row = nullptr;
        EXPECT_TRUE(testutil::waitUntil(
            [&] { return (row = nav.findChild<QWidget*>(QStringLiteral("orderRow"))) != nullptr; }));
        click(row);
        OrderDetailsPage* details = nullptr;
        EXPECT_TRUE(testutil::waitUntil([&] {
            details = nav.findChild<OrderDetailsPage*>();
            return details && details->findChild<QPushButton*>(QStringLiteral("orderRefundButton"));
        }));
        EXPECT_TRUE(testutil::deliverPosted(2));
        toasts.clear();
        return details;
    }

    QPushButton* button(const char* name) const { return nav.findChild<QPushButton*>(QString::fromLatin1(name)); }

    // The refund page of the one order, from its details' refund button.
    void openRefundPage(const Json& answer, OrderRefundPage*& refundPage)
    {
        ASSERT_NE(openOrder(answer), nullptr);
        click(button("orderRefundButton"));
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return (refundPage = nav.findChild<OrderRefundPage*>()) && refundPage->isVisible(); }));
    }

    // The settlement over the refund page, past its start query.
    void waitForSettlement()
    {
        page = waitForDialog<SettlementMainPage>();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(testutil::waitUntil([this] { return !toasts.isEmpty() && stub.pending() == 0; }));
        ASSERT_TRUE(testutil::deliverPosted(2));
        toasts.clear();
    }

    std::vector<Json> refunds;
    bool refuse = false;
    bool drop = false;
};

// The Returns quantity, opened by a tap on a row's quantity, takes the keyboard at once: "0.2"
// typed at a person's pace and Enter take 0.2 kg of the apples, as the keypad and its OK would.
TEST_F(OrderRefundRoads, TheReturnsQuantityOpensFocusedAndEnterConfirms)
{
    OrderRefundPage* refundPage = nullptr;
    ASSERT_NO_FATAL_FAILURE(openRefundPage(weighedSale(), refundPage));
    auto amount = [this] { return label(&nav, "orderRefundAmount"); };
    ASSERT_TRUE(testutil::waitUntil([&] { return amount() == QStringLiteral("8.99"); }));
    QList<OrderRefundGoodsItemWidget*> rows;
    ASSERT_TRUE(testutil::waitUntil([&] {
        rows = refundPage->findChildren<OrderRefundGoodsItemWidget*>();
        return rows.size() == 2 && rows[0]->isVisible();
    }));
    click(rows[0]->findChild<QWidget*>(QStringLiteral("refundGoodsSelect")));
    QWidget* cell = rows[1]->stepper()->numberCell();
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    auto* dialog = waitForDialog<RefundWeightDialog>();
    ASSERT_NE(dialog, nullptr);
    QWidget* focused = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        focused = QApplication::focusWidget();
        return focused && (focused == dialog->textField() || dialog->textField()->isAncestorOf(focused));
    })) << (focused ? focused->metaObject()->className() : "nothing focused");
    const QPointer<RefundWeightDialog> open(dialog);
    timedkeys::type(focused, QStringLiteral("0.2"), 1000, timedkeys::kPersonGap, true);
    ASSERT_TRUE(testutil::waitUntil([&] { return open.isNull(); })) << "the Enter confirms";
    ASSERT_TRUE(testutil::waitUntil([&] { return amount() == QStringLiteral("1.33"); })) << amount().toStdString();
}

TEST_F(OrderRefundRoads, WeighedLineReturnedAloneInCash)
{
    OrderRefundPage* refundPage = nullptr;
    ASSERT_NO_FATAL_FAILURE(openRefundPage(weighedSale(), refundPage));
    auto amount = [this] { return label(&nav, "orderRefundAmount"); };
    ASSERT_TRUE(testutil::waitUntil([&] { return amount() == QStringLiteral("8.99"); }));

    // Nothing selected: a toast, no settlement.
    click(nav.findChild<QWidget*>(QStringLiteral("orderRefundSelectAll")));
    click(button("orderRefundConfirm"));
    ASSERT_TRUE(testutil::waitUntil([this] { return toasts.contains(text("str_qxzthsp")); }));
    EXPECT_EQ(nav.findChild<SettlementMainPage*>(), nullptr);
    click(nav.findChild<QWidget*>(QStringLiteral("orderRefundSelectAll")));

    // The water unselected, 0.2 kg of the apples.
    QList<OrderRefundGoodsItemWidget*> rows = refundPage->findChildren<OrderRefundGoodsItemWidget*>();
    ASSERT_TRUE(testutil::waitUntil([&] {
        rows = refundPage->findChildren<OrderRefundGoodsItemWidget*>();
        return rows.size() == 2 && rows[0]->isVisible();
    }));
    click(rows[0]->findChild<QWidget*>(QStringLiteral("refundGoodsSelect")));
    rows[1]->openQuantityDialog();
    auto* dialog = waitForDialog<RefundWeightDialog>();
    ASSERT_NE(dialog, nullptr);
    while (!dialog->textFieldController()->text().isEmpty())
        click(dialog->keyboard()->keyWidget(NumberKeyBoardWidget::kDelete));
    for (const QChar c : QStringLiteral("0.2"))
        click(dialog->keyboard()->keyWidget(QString(c)));
    click(dialog->keyboard()->keyWidget(NumberKeyBoardWidget::kOk));
    ASSERT_TRUE(testutil::waitUntil([&] { return amount() == QStringLiteral("1.33"); }));

    // Two taps open one settlement; a refusal leaves it, the page and the selection.
    refuse = true;
    toasts.clear();
    click(button("orderRefundConfirm"));
    click(button("orderRefundConfirm"));
    ASSERT_NO_FATAL_FAILURE(waitForSettlement());
    EXPECT_EQ(nav.findChildren<SettlementMainPage*>().size(), 1);
    payWith("payMode_cash");
    ASSERT_TRUE(
        testutil::waitUntil([this] { return toasts.contains(QStringLiteral("This order has been returned")); }));
    EXPECT_NE(nav.findChild<SettlementMainPage*>(), nullptr);
    EXPECT_EQ(amount(), QStringLiteral("1.33"));

    refuse = false;
    payWith("payMode_cash");
    auto* success = successDialog<RefundSuccessDialog>();
    ASSERT_NE(success, nullptr);
    const Json& body = refunds.back();
    EXPECT_EQ(body["originalOrderNo"], "XS202612150005");
    EXPECT_EQ(body["refundAmount"], 1.33);
    EXPECT_EQ(body["payWay"], 1);
    ASSERT_EQ(body["detailList"].size(), 1u);
    EXPECT_EQ(body["detailList"][0]["refundCount"], 0.2);
    EXPECT_EQ(body["detailList"][0]["commodityId"], 5001);
    ASSERT_TRUE(printer.waitForClosed(1));
    EXPECT_TRUE(printer.allBytes().contains("0.200"));
    EXPECT_TRUE(printer.allBytes().contains("1.33"));

    // Closed with true: the details mark the sale returned and refuse a second return.
    tick(success, 3);
    ASSERT_TRUE(testutil::waitUntil([this] { return !nav.findChild<OrderRefundPage*>(); }));
    EXPECT_EQ(nav.findChild<SettlementMainPage*>(), nullptr);
    testutil::spin(); // the details page hears the result from a zero timer
    ASSERT_NO_FATAL_FAILURE(waitForDetailsReread());
    toasts.clear();
    const size_t sent = refunds.size();
    click(button("orderRefundButton"));
    ASSERT_TRUE(testutil::waitUntil([this] { return toasts.contains(text("str_gddyth")); }));
    EXPECT_EQ(refunds.size(), sent);
    EXPECT_EQ(nav.findChild<OrderRefundPage*>(), nullptr);
}

TEST_F(OrderRefundRoads, ARefundLeftUnansweredIsMarkedAndItsPageClosesOnlyWhenTheCashierSaysSo)
{
    postattempts::forgetAll();
    const auto forget = qScopeGuard([] { postattempts::forgetAll(); });
    OrderRefundPage* refundPage = nullptr;
    ASSERT_NO_FATAL_FAILURE(openRefundPage(weighedSale(), refundPage));
    auto* mark = refundPage->findChild<QLabel*>(QStringLiteral("orderRefundUnknownMark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isVisible());

    // The refund goes out and its answer is lost; the cashier leaves the settlement.
    drop = true;
    click(button("orderRefundConfirm"));
    ASSERT_NO_FATAL_FAILURE(waitForSettlement());
    payWith("payMode_cash");
    ASSERT_TRUE(testutil::waitUntil([] { return postattempts::unknownHere().size() == 1; }))
        << toasts.join('|').toStdString();
    EXPECT_EQ(postattempts::unknownHere()[0].kind, postattempts::Kind::refund);
    ASSERT_TRUE(testutil::waitUntil([&] {
        for (ShowAlertDialog* question : nav.findChildren<ShowAlertDialog*>())
            if (question->isVisible())
                click(question->buttons().value(0));
        return nav.findChildren<ShowAlertDialog*>().isEmpty();
    }));
    if (QPointer<SettlementMainPage> settlement = nav.findChild<SettlementMainPage*>()) {
        settlement->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return !settlement; }));
    }
    ASSERT_TRUE(testutil::waitUntil([&] { return mark->isVisible(); }));
    EXPECT_EQ(mark->text(), text("str_refund_not_confirmed_mark"));

    // Back asks first: cancel stays, confirm leaves; the refund stays listed.
    click(nav.findChild<QWidget*>(QStringLiteral("orderRefundBack")));
    EXPECT_EQ(answerQuestion(0).value(0), text("str_unknown_attempts_ask_close"));
    EXPECT_TRUE(refundPage->isVisible());
    click(nav.findChild<QWidget*>(QStringLiteral("orderRefundBack")));
    EXPECT_EQ(answerQuestion(1).value(0), text("str_unknown_attempts_ask_close"));
    ASSERT_TRUE(testutil::waitUntil([this] { return !nav.findChild<OrderRefundPage*>(); }));
    EXPECT_EQ(postattempts::unknownHere().size(), 1u);
}

// A return left unconfirmed and ended by another road (the list's look-up found it booked): the
// Returns page reads the sale again before anything more goes. While that read fails, Confirm
// sends nothing; once the sale reads returned, the page ends refunded, and nothing went twice.
TEST_F(OrderRefundRoads, AReturnEndedElsewhereIsReadBackBeforeAnotherGoes)
{
    postattempts::forgetAll();
    const auto forget = qScopeGuard([] { postattempts::forgetAll(); });
    OrderRefundPage* refundPage = nullptr;
    ASSERT_NO_FATAL_FAILURE(openRefundPage(weighedSale(), refundPage));
    QPointer<OrderRefundPage> returns(refundPage);
    drop = true;
    click(button("orderRefundConfirm"));
    ASSERT_NO_FATAL_FAILURE(waitForSettlement());
    payWith("payMode_cash");
    ASSERT_TRUE(testutil::waitUntil([] { return postattempts::unknownHere().size() == 1; }))
        << toasts.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(checkLater());
    if (QPointer<SettlementMainPage> settlement = nav.findChild<SettlementMainPage*>()) {
        settlement->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return !settlement; }));
    }
    drop = false;
    const size_t sent = refunds.size();

    // Ended elsewhere while the sale cannot be read: the page stays, Confirm sends nothing.
    stub.on("GET", "OrderOffline/info",
            [](const BackOfficeStub::Request&) { return Reply::envelope(nullptr, 500, QStringLiteral("busy")); });
    toasts.clear();
    postattempts::end(postattempts::unknownHere().front().id);
    ASSERT_TRUE(testutil::waitUntil([this] { return toasts.contains(QStringLiteral("busy")); }));
    ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
    toasts.clear();
    click(button("orderRefundConfirm"));
    ASSERT_TRUE(testutil::waitUntil([this] { return toasts.contains(QStringLiteral("busy")); }));
    EXPECT_TRUE(testutil::holdsFor([this] { return nav.findChild<SettlementMainPage*>() == nullptr; }, 100));
    EXPECT_TRUE(returns && returns->isVisible());

    // Read at last, returned: the page ends refunded, and still one refund went.
    Json returned = weighedSale();
    returned["isRefund"] = 1;
    returned["refundAmount"] = 8.99;
    ok("GET", "OrderOffline/info", returned);
    click(button("orderRefundConfirm"));
    ASSERT_TRUE(testutil::waitUntil([&] { return !returns || !returns->isVisible(); }));
    EXPECT_EQ(nav.findChild<SettlementMainPage*>(), nullptr);
    EXPECT_EQ(refunds.size(), sent);
}

TEST(WholeOrderRefundBody, StoredValueOnlyWhenAWayTookIt)
{
    struct Case {
        const char* name;
        qint64 payWay;
        qint64 togetherWay;
        qint64 togetherWayRe;
        bool storedValue;
    };
    const Case cases[] = {
        {"stored value as second way", 1, 1, 5, true},
        {"stored value first", 5, 1, 2, true},
        {"cash and mobile", 1, 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json j = combinedSale();
        j["payWay"] = c.payWay;
        j["togetherWay"] = c.togetherWay;
        j["togetherWayRe"] = c.togetherWayRe;
        const Json body = toJson(WholeOrderRefundService::createParams(order(j)));
        EXPECT_EQ(body.size(), 31u);
        EXPECT_EQ(body["balanceDeduction"].is_null(), !c.storedValue);
        EXPECT_EQ(body["givenBalance"].is_null(), !c.storedValue);
        EXPECT_TRUE(body["rateAmount"].is_null());
        EXPECT_TRUE(body["commission"].is_null());
        EXPECT_EQ(body["refundType"], 5);
        EXPECT_EQ(body["isOriginalRefund"], true);
        EXPECT_EQ(body["refundAmount"], 37.5);
    }
}

TEST_F(OrderRefundRoads, WholeOrderRefundOnceLookedUpFirst)
{
    int reloads = 0;
    EventSubscription reload = EventManager::instance().on<RefreshTakeOutOrderListEvent>(
        [&reloads](const RefreshTakeOutOrderListEvent&) { ++reloads; });
    SpUtil::remove(QStringLiteral("hqId"));
    qint64 now = QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0)).toMSecsSinceEpoch();
    Clock::set([&now] { return now; });
    OrderDetailsPage* details = openOrder(combinedSale());
    ASSERT_NE(details, nullptr);
    auto confirmAll = [this] {
        QList<QPointer<ShowAlertDialog>> open;
        for (ShowAlertDialog* dialog : nav.window()->findChildren<ShowAlertDialog*>())
            open << dialog;
        for (const QPointer<ShowAlertDialog>& dialog : open)
            if (dialog)
                click(dialog->buttons().at(1));
    };

    // The answer is lost: asked as on the settlement, left for later; nothing marked, nothing
    // printed.
    drop = true;
    details->onRefundTap();
    ASSERT_TRUE(testutil::waitUntil([this] { return nav.window()->findChild<ShowAlertDialog*>(); }));
    confirmAll();
    ASSERT_TRUE(testutil::waitUntil([this] { return !refunds.empty(); }));
    ASSERT_NO_FATAL_FAILURE(checkLater());
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::holdsFor([&] { return reloads == 0; }, 100));

    // Confirmed twice a minute later: looked up first, not booked, so one more refund goes.
    drop = false;
    const size_t before = refunds.size();
    now += 60000;
    toasts.clear();
    details->onRefundTap();
    details->onRefundTap();
    ASSERT_TRUE(testutil::waitUntil([this] { return nav.window()->findChildren<ShowAlertDialog*>().size() >= 2; }));
    confirmAll();
    const QString done = text("str_order_info_whole_order_refund_success_hint");
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(done) && stub.pending() == 0; }));
    ASSERT_TRUE(testutil::deliverPosted(2));
    ASSERT_TRUE(testutil::holdsFor([&] { return refunds.size() == before + 1; }, 100)) << refunds.size();
    const Json& body = refunds.back();
    EXPECT_EQ(body["createTime"], "2026-12-15 10:01:00");
    EXPECT_EQ(body["hqId"], 0);
    EXPECT_EQ(body["balanceDeduction"], 17.5);
    EXPECT_EQ(body["givenBalance"], 0);
    EXPECT_TRUE(body["commission"].is_null());
    ASSERT_EQ(body["detailList"].size(), 3u);
    const int counts[] = {2, 2, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(body["detailList"][i].size(), 33u);
        EXPECT_EQ(body["detailList"][i]["refundCount"], counts[i]);
    }
    EXPECT_EQ(body["detailList"][1]["addMaterialId"], "am-2101");

    // The ordinary refund receipt (no delivery fee), the takeout list asked to reload.
    ASSERT_TRUE(printer.waitForClosed(1));
    EXPECT_TRUE(printer.allBytes().contains("Product returns and exchanges"));
    EXPECT_FALSE(printer.allBytes().contains("Delivery fee"));
    // The tax the sale collected goes back with it, shown as a partial refund shows its own.
    const QString caption = text("str_print_tax_amount_with_colon");
    const QStringList taxLines = QString::fromLatin1(printer.allBytes()).split(QLatin1Char('\n')).filter(caption);
    ASSERT_EQ(taxLines.size(), 1) << printer.allBytes().toStdString();
    EXPECT_TRUE(taxLines.front().trimmed().endsWith(QStringLiteral(" 1.20"))) << taxLines.front().toStdString();
    ASSERT_TRUE(testutil::waitUntil([&] { return reloads == 1; }));

    // Refunded: a further tap is refused without a request.
    toasts.clear();
    click(button("orderRefundButton"));
    ASSERT_TRUE(testutil::waitUntil([this] { return toasts.contains(text("str_gddyth")); }));
    EXPECT_EQ(refunds.size(), before + 1);
}

class DemoOrdersTabRefund : public OrdersTabRefundTest {
protected:
    void SetUp() override
    {
        OrdersTabRefundTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo, nullptr, &token));
    }

    // The list's row whose number ends so; null when not listed.
    QWidget* rowEndingWith(const QString& number)
    {
        for (QWidget* row : nav.findChildren<QWidget*>(QStringLiteral("orderRow")))
            if (row->findChild<QLabel*>(QStringLiteral("orderRowNumber"))->text().endsWith(number))
                return row;
        return nullptr;
    }

    // The orders tab searched for the sale of that number (its date and count), its details open.
    void openSale(const QString& number) { searchAndOpen(QStringLiteral("XS") + number); }

    // The orders tab searched for the order number and the order opened.
    void searchAndOpen(const QString& number)
    {
        nav.push(new OrderPage);
        auto* field = nav.findChild<CommonEditTextWidget*>(QStringLiteral("ordersSearchField"));
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field->editor(), number);
        click(nav.findChild<QWidget*>(QStringLiteral("ordersSearchButton")));
        QWidget* row = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] { return (row = rowEndingWith(number.mid(2))) != nullptr; }));
        click(row);
    }

    // The open order's refund button, once shown, tapped.
    void openRefund()
    {
        QPushButton* refund = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            refund = nav.findChild<QPushButton*>(QStringLiteral("orderRefundButton"));
            return refund && refund->isVisible();
        }));
        click(refund);
    }

    // The refund page's confirm, paid back in cash on the settlement page: its success dialog.
    RefundSuccessDialog* confirmInCash()
    {
        click(nav.findChild<QPushButton*>(QStringLiteral("orderRefundConfirm")));
        page = waitForDialog<SettlementMainPage>();
        if (!page)
            return nullptr;
        EXPECT_TRUE(testutil::waitUntil([this] { return pay().mobilePayConfiguration && !page->isShowLoading(); }));
        payWith("payMode_cash");
        return successDialog<RefundSuccessDialog>();
    }

    // A mobile sale of an Americano paid on the demo, its wallet booked as paySoft (none: never
    // learnt), returned whole from the orders tab by mobile payment. The paper and the return's
    // details name paperWay and detailsWay; the demo's return carries the refund channel sent.
    void mobileSaleReturned(std::optional<qint64> paySoft, const QString& paperWay, const QString& detailsWay,
                            std::optional<qint64> refundType)
    {
        Json bySoft{{"macNo", "THIS-TILL"},
                    {"createTime", "2026-12-15 11:00:00"},
                    {"orderType", 1},
                    {"payWay", 2},
                    {"totalPrice", 18.0},
                    {"paidAmount", 18.0},
                    {"payAmount", 18.0},
                    {"detailList",
                     Json::array({{{"commodityId", 1001},
                                   {"name", "Americano"},
                                   {"commodityType", 1},
                                   {"type", 1},
                                   {"count", 1},
                                   {"price", 18.0},
                                   {"averagePrice", 18.0},
                                   {"totalPrice", 18.0}}})}};
        if (paySoft)
            bySoft["paySoft"] = *paySoft;
        const Json saved = demo->answer("POST", QStringLiteral("OrderOffline/save"), {}, bySoft, token).body["data"];
        const qint64 id = saved.value("id", Json(0)).get<qint64>();
        DemoBackOffice::Query paid;
        paid.insert(QStringLiteral("orderId"), QString::number(id));
        ASSERT_EQ(
            demo->answer("PUT", QStringLiteral("OrderOffline/updateOrderPayStatus"), paid, {}, token).body["code"], 0);
        const std::string number = saved.value("orderNo", std::string());
        config().isOriginRefund = true;
        TicketTemplateConfigurationService::setCurrent(attributesOn({4, 7, 8})); // the refund way on paper
        ASSERT_NO_FATAL_FAILURE(searchAndOpen(QString::fromStdString(number)));
        ASSERT_NO_FATAL_FAILURE(openRefund());
        ASSERT_TRUE(
            testutil::waitUntil([this] { return label(&nav, "orderRefundAmount") == QStringLiteral("18.00"); }));
        click(nav.findChild<QPushButton*>(QStringLiteral("orderRefundConfirm")));
        page = waitForDialog<SettlementMainPage>();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(testutil::waitUntil([this] { return pay().mobilePayConfiguration && !page->isShowLoading(); }));
        // The shop refunds the original way: the return opens on mobile payment.
        ASSERT_EQ(page->controller()->paymentModeValue(), PaymentMode::mobile);
        payWith("payMode_mobile");
        auto* success = successDialog<RefundSuccessDialog>();
        ASSERT_NE(success, nullptr);

        // The paper names the way as the sale's wallet, or none.
        ASSERT_TRUE(printer.waitForClosed(1));
        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        const QString paper = QString::fromUtf8(printer.allBytes());
        EXPECT_TRUE(paper.contains(paperWay)) << paper.toStdString();
        for (const char* other : {"str_sjzfwx", "str_sjzfzfb", "str_sjzfgr"}) {
            if (text(other) != paperWay) {
                EXPECT_FALSE(paper.contains(text(other))) << other << "\n" << paper.toStdString();
            }
        }

        // The demo's return: the channel and the wallet sent.
        std::optional<Json> refund;
        for (const Json& r : demo->savedRefunds())
            if (r.value("originalOrderNo", std::string()) == number)
                refund = r;
        ASSERT_TRUE(refund);
        EXPECT_EQ(refund->value("refundType", Json()), refundType ? Json(*refundType) : Json()) << refund->dump();
        EXPECT_EQ(refund->value("paySoft", Json()), paySoft ? Json(*paySoft) : Json()) << refund->dump();
        tick(success, 3);
        ASSERT_TRUE(testutil::waitUntil([this] { return !nav.findChild<OrderRefundPage*>(); }));

        // The return's details, on the real page.
        OfflineOrderSimpleBean row;
        row.id = refund->value("id", Json(0)).get<qint64>();
        row.orderNo = QString::fromStdString(refund->value("orderNo", std::string()));
        row.isOrder = false;
        auto* details = new OrderDetailsPage(row);
        nav.push(details);
        QLabel* way = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            way = details->findChild<QLabel*>(QStringLiteral("orderPayType"));
            return way && !details->isShowLoading();
        }));
        EXPECT_EQ(way->text(), detailsWay);
    }

    // The demo's order with this id, as the details read it.
    Json demoOrder(qint64 id)
    {
        DemoBackOffice::Query byId;
        byId.insert(QStringLiteral("id"), QString::number(id));
        return demo->answer("GET", QStringLiteral("OrderOffline/info"), byId, nullptr, token).body["data"];
    }

    std::unique_ptr<DemoBackOffice> demo;
    QByteArray token;
};

// Today's cash sale of the demo: water x2 and weighed apples, 8.99.
TEST_F(DemoOrdersTabRefund, OneLineLoweredRefundedInCashAndListed)
{
    nav.push(new OrderPage);
    const QString sale = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0005");
    QWidget* row = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (row = rowEndingWith(sale)) != nullptr; }));
    click(row);
    ASSERT_NO_FATAL_FAILURE(openRefund());
    auto amount = [this] { return label(&nav, "orderRefundAmount"); };
    ASSERT_TRUE(testutil::waitUntil([&] { return amount() == QStringLiteral("8.99"); }));
    auto* water = nav.findChild<OrderRefundGoodsItemWidget*>();
    ASSERT_NE(water, nullptr);
    click(water->stepper()->reduceCell());
    ASSERT_TRUE(testutil::waitUntil([&] { return amount() == QStringLiteral("6.99"); }));

    auto* success = confirmInCash();
    ASSERT_NE(success, nullptr);
    ASSERT_TRUE(printer.waitForClosed(1));
    EXPECT_TRUE(printer.allBytes().contains("6.99"));
    EXPECT_TRUE(printer.allBytes().contains("0.750"));
    tick(success, 3);
    ASSERT_TRUE(testutil::waitUntil([this] { return !nav.findChild<OrderRefundPage*>(); }));

    // The return is listed; the sale offers the rest of it, for what is left of its paid amount.
    ASSERT_TRUE(testutil::waitUntil([this] {
        for (QWidget* r : nav.findChildren<QWidget*>(QStringLiteral("orderRow")))
            if (r->findChild<QLabel*>(QStringLiteral("orderRowType"))->text() == text("str_xiaoxiatuihuo")
                && r->findChild<QLabel*>(QStringLiteral("orderRowAmount"))->text().endsWith(QStringLiteral("6.99")))
                return true;
        return false;
    }));
    testutil::spin(); // the details page hears the result from a zero timer
    ASSERT_NO_FATAL_FAILURE(waitForDetailsReread());
    click(nav.findChild<QPushButton*>(QStringLiteral("orderRefundButton")));
    ASSERT_TRUE(testutil::waitUntil([&] {
        const auto rows = nav.findChildren<OrderRefundGoodsItemWidget*>();
        return rows.size() == 1 && rows[0]->isVisible() && amount() == QStringLiteral("2.00");
    })) << amount().toStdString();
}

// Yesterday's two pearl milk teas of the demo (45.00 with their pearls and coconut jelly), the
// teas returned elsewhere without their toppings: the return page still offers the toppings,
// each on its own row, for the 9.00 left, and the back office takes them back.
TEST_F(DemoOrdersTabRefund, ToppingsLeftOfReturnedTeasGoBackOnTheirOwn)
{
    const QString sale = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0012");
    const Json teasBack{
        {"macNo", "OTHER-TILL"},
        {"createTime", "2026-12-15 10:00:00"},
        {"originalOrderNo", (QStringLiteral("XS") + sale).toStdString()},
        {"payWay", 1},
        {"refundAmount", 36.0},
        {"detailList",
         Json::array({{{"commodityId", 2002}, {"name", "Pearl milk tea"}, {"commodityType", 1}, {"refundCount", 2}}})}};
    ASSERT_EQ(demo->answer("POST", QStringLiteral("OrderOffline/refund"), {}, teasBack, token).body["code"], 0);

    ASSERT_NO_FATAL_FAILURE(openSale(sale));
    ASSERT_NO_FATAL_FAILURE(openRefund());
    const auto shownRows = [this] {
        QStringList names;
        for (OrderRefundGoodsItemWidget* r : nav.findChildren<OrderRefundGoodsItemWidget*>())
            if (r->isVisible())
                names << r->findChild<QLabel*>(QStringLiteral("refundColumn0"))->text();
        return names;
    };
    ASSERT_TRUE(testutil::waitUntil([&] { return label(&nav, "orderRefundAmount") == QStringLiteral("9.00"); }))
        << label(&nav, "orderRefundAmount").toStdString();
    EXPECT_EQ(shownRows(), (QStringList{QStringLiteral("Pearls"), QStringLiteral("Coconut jelly")}));
    auto* success = confirmInCash();
    ASSERT_NE(success, nullptr) << toasts.join(u'|').toStdString();
    ASSERT_TRUE(printer.waitForClosed(1));
    EXPECT_TRUE(printer.allBytes().contains("9.00"));
}

// Yesterday's combined payment of the demo: cash and stored value, refunded whole.
TEST_F(DemoOrdersTabRefund, CombinedPaymentRefundsWhole)
{
    const QString sale = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0010");
    ASSERT_NO_FATAL_FAILURE(openSale(sale));
    QPushButton* refund = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        refund = nav.findChild<QPushButton*>(QStringLiteral("orderRefundButton"));
        return refund && refund->isVisible();
    }));
    EXPECT_EQ(refund->text(), text("str_order_detail_whole_order_refund"));
    click(refund);
    ShowAlertDialog* confirm = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (confirm = nav.findChild<ShowAlertDialog*>()) != nullptr; }));
    click(confirm->buttons().at(1));
    const QString done = text("str_order_info_whole_order_refund_success_hint");
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(done); })) << toasts.join(u'|').toStdString();
    ASSERT_TRUE(printer.waitForClosed(1));
    EXPECT_TRUE(printer.allBytes().contains("37.50"));

    // The details read the sale again: refunded, each line with what went back under it.
    ASSERT_NO_FATAL_FAILURE(waitForDetailsReread());
    QLabel* status = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        status = nav.findChild<QLabel*>(QStringLiteral("str_order_info_order_status"));
        return status && status->isVisible();
    }));
    EXPECT_TRUE(status->text().endsWith(text("str_yituikuan"))) << status->text().toStdString();
    QStringList quantities;
    for (OrderGoodsItemWidget* line : nav.findChildren<OrderGoodsItemWidget*>())
        if (line->isVisible())
            quantities << line->texts().value(2);
    EXPECT_EQ(quantities, (QStringList{QStringLiteral("1\nReturned 1"), QStringLiteral("1\nReturned 1")}));
}

// Two days ago the demo's combined payment of 100.00 (60.00 cash, 40.00 card) had a box of
// coffee bags returned at the back office for 40.00: the whole-order refund is refused before
// anything is sent, and the back office refuses the whole paid amount again as well.
TEST_F(DemoOrdersTabRefund, ACombinedPaymentReturnedInPartIsNotRefundedWholeAgain)
{
    DemoBackOffice::Query sales;
    sales.insert(QStringLiteral("keyword"),
                 QStringLiteral("XS") + QDate::currentDate().addDays(-2).toString(QStringLiteral("yyyyMMdd")));
    const Json listed = demo->answer("GET", QStringLiteral("OrderOffline/appList"), sales, nullptr, token).body["data"];
    Json sold;
    for (const Json& r : listed["content"]) {
        const Json o = demoOrder(r["id"].get<qint64>());
        if (o.value("isTogether", Json()) == true)
            sold = o;
    }
    ASSERT_TRUE(sold.is_object()) << listed.dump();
    ASSERT_EQ(NumberUtil::money(sold["paidAmount"].get<double>()), QStringLiteral("100.00"));
    ASSERT_EQ(NumberUtil::money(sold["refundAmount"].get<double>()), QStringLiteral("40.00"));

    ASSERT_NO_FATAL_FAILURE(searchAndOpen(QString::fromStdString(sold["orderNo"].get<std::string>())));
    QPushButton* refund = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        refund = nav.findChild<QPushButton*>(QStringLiteral("orderRefundButton"));
        return refund && refund->isVisible();
    }));
    EXPECT_EQ(refund->text(), text("str_order_detail_whole_order_refund"));
    toasts.clear();
    click(refund);
    ASSERT_TRUE(testutil::waitUntil([this] { return toasts.contains(text("str_gddyth")); }));
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_EQ(nav.findChild<ShowAlertDialog*>(), nullptr);
    EXPECT_EQ(count(QStringLiteral("OrderOffline/refund")), 0);

    // The whole-order body, had it been sent: refused, and the sale keeps its one return.
    const Json body = toJson(WholeOrderRefundService::createParams(*fromJson<OrderDetailBean>(sold)));
    const Json answer = demo->answer("POST", QStringLiteral("OrderOffline/refund"), {}, body, token).body;
    EXPECT_NE(answer["code"], 0) << answer.dump();
    const Json after = demoOrder(sold["id"].get<qint64>());
    EXPECT_EQ(NumberUtil::money(after["refundAmount"].get<double>()), QStringLiteral("40.00"));
}

// A sale of the till, taxed by the demo's catalogue: three lattes (6 %) and two sparkling waters
// (9 %), 7.00 off the order and 0.50 wiped: 69.50 of goods and 4.50 of taxes, 74.00 paid.
Json taxedSaleBody()
{
    const auto line = [](qint64 id, const char* name, double count, double price, double average, double total) {
        return Json{{"commodityId", id},      {"name", name},      {"count", count},          {"price", price},
                    {"discountPrice", price}, {"type", 1},         {"commodityType", 1},      {"averagePrice", average},
                    {"totalPrice", total},    {"sumPrice", total}, {"addMaterialId", nullptr}};
    };
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    return Json{{"macNo", "TAXED-MAC"},
                {"createTime", (today + QStringLiteral(" 09:30:00")).toStdString()},
                {"orderType", 1},
                {"payWay", 1},
                {"totalPrice", 81.95},
                {"priceReduce", 7.0},
                {"wipeZero", 0.5},
                {"rateAmount", 4.5},
                {"paidAmount", 74.0},
                {"payAmount", 74.0},
                {"collection", 74.0},
                {"changes", 0.0},
                {"detailList",
                 Json::array({line(1002, "Caffe latte", 3, 22.0, 19.857, 59.57),
                              line(4002, "Sparkling water", 2, 5.5, 4.9642, 9.93)})}};
}

// The taxed sale returned in two parts through the orders tab and the settlement page: what
// each part offers, what the demo books and what the receipt prints add up, lines and taxes, to
// what it gives back; both parts give back what was paid and the sale's tax.
TEST_F(DemoOrdersTabRefund, TaxedSaleReturnedInTwoPartsAddsUp)
{
    const Json saved = demo->answer("POST", QStringLiteral("OrderOffline/save"), {}, taxedSaleBody(), token).body;
    ASSERT_EQ(saved["code"], 0) << saved.dump();
    const QString saleNo = QString::fromStdString(saved["data"]["orderNo"].get<std::string>());
    const qint64 saleId = saved["data"]["id"].get<qint64>();
    ASSERT_NO_FATAL_FAILURE(searchAndOpen(saleNo));
    auto amount = [this] { return label(&nav, "orderRefundAmount"); };
    // What the demo holds of the sale and of its returns: given back, and in taxes.
    auto booked = [&] {
        DemoBackOffice::Query byId;
        byId.insert(QStringLiteral("id"), QString::number(saleId));
        const Json sale = demo->answer("GET", QStringLiteral("OrderOffline/info"), byId, nullptr, token).body["data"];
        DemoBackOffice::Query returns;
        returns.insert(QStringLiteral("orderType"), QStringLiteral("2"));
        returns.insert(QStringLiteral("keyword"), QStringLiteral("TH"));
        returns.insert(QStringLiteral("size"), QStringLiteral("100"));
        const Json listed
            = demo->answer("GET", QStringLiteral("OrderOffline/appList"), returns, nullptr, token).body["data"];
        std::vector<Json> own;
        for (const Json& r : listed["content"]) {
            byId.insert(QStringLiteral("id"), QString::number(r["id"].get<qint64>()));
            const Json o = demo->answer("GET", QStringLiteral("OrderOffline/info"), byId, nullptr, token).body["data"];
            if (o.value("originalOrderNo", Json()) == saved["data"]["orderNo"])
                own.push_back(o);
        }
        return std::make_pair(sale, own);
    };
    // One part: settled in cash, its receipt printed, back on the details page read again.
    auto settle = [&](int receipts) {
        auto* success = confirmInCash();
        ASSERT_NE(success, nullptr);
        ASSERT_TRUE(printer.waitForClosed(receipts));
        tick(success, 3);
        ASSERT_TRUE(testutil::waitUntil([this] { return !nav.findChild<OrderRefundPage*>(); }));
        testutil::spin(); // the details page hears the result from a zero timer
        ASSERT_NO_FATAL_FAILURE(waitForDetailsReread());
    };

    // First part: two of the three lattes, the waters left. 39.71 of goods and 2.40 of tax.
    ASSERT_NO_FATAL_FAILURE(openRefund());
    ASSERT_TRUE(testutil::waitUntil([&] { return amount() == QStringLiteral("74.00"); })) << amount().toStdString();
    const auto rows = nav.findChildren<OrderRefundGoodsItemWidget*>();
    ASSERT_EQ(rows.size(), 2);
    click(rows[1]->findChild<QWidget*>(QStringLiteral("refundGoodsSelect")));
    click(rows[0]->stepper()->reduceCell());
    ASSERT_TRUE(testutil::waitUntil([&] { return amount() == QStringLiteral("42.11"); })) << amount().toStdString();
    // The latte's row: its goods and its tax apart, once the row has built its content again.
    auto* latte = nav.findChildren<OrderRefundGoodsItemWidget*>().value(0);
    EXPECT_TRUE(testutil::waitUntil([&] {
        return label(latte, "refundGoodsAmount") == QStringLiteral("39.71")
            && label(latte, "refundGoodsTax") == QStringLiteral("2.40");
    })) << label(latte, "refundGoodsAmount").toStdString();
    ASSERT_NO_FATAL_FAILURE(settle(1));
    QByteArray receipt = printer.allBytes();
    const qsizetype firstReceipt = receipt.size();
    for (const char* figure : {"42.11", "39.71", "2.40"})
        EXPECT_TRUE(receipt.contains(figure)) << figure << "\n" << receipt.toStdString();
    auto [sale, returns] = booked();
    EXPECT_EQ(sale["refundAmount"], 42.11);
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_EQ(returns[0]["refundAmount"], 42.11);
    EXPECT_EQ(returns[0]["rateAmount"], 2.4);
    EXPECT_EQ(returns[0]["detailList"][0]["returnTotalPrice"], 39.71);

    // Second part: the rest, one latte and both waters: 19.86 + 1.20 and 9.93 + 0.90.
    ASSERT_NO_FATAL_FAILURE(openRefund());
    ASSERT_TRUE(testutil::waitUntil([&] { return amount() == QStringLiteral("31.89"); })) << amount().toStdString();
    ASSERT_NO_FATAL_FAILURE(settle(2));
    receipt = printer.allBytes().mid(firstReceipt);
    for (const char* figure : {"31.89", "19.86", "9.93", "2.10"})
        EXPECT_TRUE(receipt.contains(figure)) << figure << "\n" << receipt.toStdString();
    std::tie(sale, returns) = booked();
    EXPECT_EQ(sale["refundAmount"], 74.0);
    ASSERT_EQ(returns.size(), 2u);
    // Both returns: what was paid, the sale's tax, and each one's lines and tax its amount.
    qint64 back = 0;
    qint64 taxes = 0;
    for (const Json& r : returns) {
        qint64 lines = 0;
        for (const Json& l : r["detailList"])
            lines += std::llround(l["returnTotalPrice"].get<double>() * 100);
        const qint64 tax = std::llround(r["rateAmount"].get<double>() * 100);
        EXPECT_EQ(lines + tax, std::llround(r["refundAmount"].get<double>() * 100));
        back += std::llround(r["refundAmount"].get<double>() * 100);
        taxes += tax;
    }
    EXPECT_EQ(back, 7400);
    EXPECT_EQ(taxes, 450);
}

} // namespace

namespace {

// A sale of today on the demo paid 12.00 from Chen Jia's stored value and 10.00 by the way given.
Json combinedSaleBody(qint64 secondWay, const char* time)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const Json cappuccino{{"commodityId", 1003}, {"name", "Cappuccino"},    {"count", 1},
                          {"price", 22.0},       {"discountPrice", 22.0},   {"type", 1},
                          {"commodityType", 1},  {"averagePrice", 22.0},    {"totalPrice", 22.0},
                          {"sumPrice", 22.0},    {"addMaterialId", nullptr}};
    return Json{
        {"macNo", "COMBINED-MAC"},  {"createTime", (today + QLatin1Char(' ') + QLatin1String(time)).toStdString()},
        {"orderType", 1},           {"payWay", 5},
        {"isTogether", true},       {"togetherWay", 5},
        {"togetherAmount", 12.0},   {"togetherWayRe", secondWay},
        {"togetherAmountRe", 10.0}, {"memberId", 5001},
        {"balanceDeduction", 12.0}, {"givenBalance", 0.0},
        {"totalPrice", 22.0},       {"paidAmount", 22.0},
        {"payAmount", 22.0},        {"detailList", Json::array({cappuccino})}};
}

} // namespace

// The sale refunded whole from its details: the paper names both ways with their amounts and the
// drawer opens when cash goes back, whether the answer came, was lost after the demo booked the
// refund or before it did. A lost answer asks in a refund's words, as on the settlement; Later,
// the next confirm looks it up first (once with the look-up failing, which asks again): found
// booked, it is told as booked earlier and finishes as its own answer would, once. Lim Wei, the
// customer now at the till, stays logged in throughout.
TEST_F(DemoOrdersTabRefund, ACombinedPaymentRefundedWholePrintsEachWayAndOpensTheDrawerForItsCash)
{
    TicketTemplateConfigurationService::setCurrent(attributesOn({4, 7, 8}));
    enum class Answer { given, lostAfterBooking, lostBeforeBooking };
    const struct Case {
        const char* name;
        qint64 secondWay;
        Answer answer;
        const char* time;
    } cases[] = {
        {"stored value and cash", 1, Answer::given, "09:40:00"},
        {"stored value and mobile", 2, Answer::given, "09:41:00"},
        {"stored value and cash, answer lost after booking", 1, Answer::lostAfterBooking, "09:42:00"},
        {"stored value and cash, answer lost before booking", 1, Answer::lostBeforeBooking, "09:43:00"},
    };
    std::optional<Answer> lose;
    bool lookUpFails = false;
    DemoBackOffice* server = demo.get();
    stub.on("POST", "OrderOffline/refund", [&, server](const BackOfficeStub::Request& r) {
        const std::optional<Answer> losing = std::exchange(lose, std::nullopt);
        BackOfficeStub::Reply reply;
        if (losing != Answer::lostBeforeBooking)
            reply = demoReplyTo(server, r);
        if (losing)
            reply.dropConnection = true;
        return reply;
    });
    stub.on("GET", "OrderOffline/appList", [&, server](const BackOfficeStub::Request& r) {
        if (lookUpFails && r.query.queryItemValue(QStringLiteral("orderType")) == QStringLiteral("2"))
            return BackOfficeStub::Reply::envelope(nullptr, 500, QStringLiteral("busy"));
        return demoReplyTo(server, r);
    });
    const auto storedValue = [&] {
        const Json m = demo->answer("GET", QStringLiteral("EsMember/findByPhone/101/13900139000"), {}, nullptr, token)
                           .body["data"];
        return SettlementController::centsOf(m.value("balance", 0.0));
    };
    // The refunds the demo booked.
    const auto refundsBooked = [&] {
        const DemoBackOffice::Query returns{{QStringLiteral("orderType"), QStringLiteral("2")},
                                            {QStringLiteral("size"), QStringLiteral("1000")}};
        return demo->answer("GET", QStringLiteral("OrderOffline/appList"), returns, nullptr, token)
            .body["data"]["content"]
            .size();
    };
    // The question of a refund not confirmed, answered Later.
    const auto askedInRefundWords = [&] {
        ShowAlertDialog* asked = notConfirmedDialog();
        ASSERT_NE(asked, nullptr) << toasts.join(u'|').toStdString();
        EXPECT_TRUE(questionTexts(asked).contains(text("str_refund_not_confirmed_check")))
            << questionTexts(asked).join(u'|').toStdString();
        ASSERT_NO_FATAL_FAILURE(checkLater());
    };
    // The customer now at the till: a refund of another's sale leaves him logged in.
    member->login(QStringLiteral("13900139002"));
    ASSERT_TRUE(testutil::waitUntil([this] { return member->isMemberLogin(); }));
    const QString done = text("str_order_info_whole_order_refund_success_hint");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json saved = demo->answer("POST", QStringLiteral("OrderOffline/save"), {},
                                        combinedSaleBody(c.secondWay, c.time), token)
                               .body;
        ASSERT_EQ(saved["code"], 0) << saved.dump();
        const std::string orderNo = saved["data"]["orderNo"].get<std::string>();
        const qint64 before = storedValue();
        const size_t refundsBefore = refundsBooked();
        printer.clear();
        toasts.clear();
        ASSERT_NO_FATAL_FAILURE(searchAndOpen(QString::fromStdString(orderNo)));
        const auto refundWhole = [&] {
            ASSERT_NO_FATAL_FAILURE(openRefund());
            ShowAlertDialog* confirm = nullptr;
            ASSERT_TRUE(testutil::waitUntil([&] { return (confirm = nav.findChild<ShowAlertDialog*>()) != nullptr; }));
            click(confirm->buttons().at(1));
        };
        if (c.answer != Answer::given) {
            lose = c.answer;
            ASSERT_NO_FATAL_FAILURE(refundWhole());
            ASSERT_NO_FATAL_FAILURE(askedInRefundWords());
            EXPECT_TRUE(toasts.isEmpty()) << toasts.join(u'|').toStdString();
            if (c.answer == Answer::lostAfterBooking) {
                // The look-up fails: asked again about the return in doubt, which it names, saying
                // nothing new was sent; still nothing paid out, nothing printed.
                lookUpFails = true;
                ASSERT_NO_FATAL_FAILURE(refundWhole());
                ASSERT_NO_FATAL_FAILURE(askedAboutTheEarlierReturn(QString::fromStdString(orderNo), "¥22.00"));
                lookUpFails = false;
            }
            ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
            EXPECT_TRUE(printer.allBytes().isEmpty());
            EXPECT_EQ(postattempts::unknownHere().size(), 1u);
        }
        ASSERT_NO_FATAL_FAILURE(refundWhole());
        if (c.answer == Answer::lostAfterBooking) {
            // Told it was booked earlier, in a refund's words with both its ways; no refund again.
            ShowAlertDialog* note = nullptr;
            ASSERT_TRUE(testutil::waitUntil([&] {
                return (note = nav.findChild<ShowAlertDialog*>(QStringLiteral("refundBookedEarlier"))) != nullptr;
            })) << toasts.join(u'|').toStdString();
            const QString ways
                = punctuation::captioned(OrderCommonHandler::getPayWay(5, std::nullopt), QStringLiteral("12.00"))
                + punctuation::listSeparator()
                + punctuation::captioned(OrderCommonHandler::getPayWay(1, std::nullopt), QStringLiteral("10.00"));
            EXPECT_TRUE(questionTexts(note).contains(
                Messages::text(QStringLiteral("str_refund_booked_earlier"), {ways, QStringLiteral("¥22.00")})))
                << questionTexts(note).join(u'|').toStdString();
            click(note->buttons().value(0));
            EXPECT_FALSE(toasts.contains(done));
        } else {
            ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(done); })) << toasts.join(u'|').toStdString();
        }
        ASSERT_TRUE(printer.waitForClosed(1));
        ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));

        // One paper, both ways with their amounts under the refund method; the drawer for cash.
        const QByteArray bytes = printer.allBytes();
        EXPECT_EQ(bytes.count("Product returns and exchanges"), 1) << bytes.toStdString();
        EXPECT_EQ(bytes.count(kDrawer), c.secondWay == 1 ? 1 : 0);
        const QString paper = escpostext::render(bytes);
        const QStringList rows = paper.split(QLatin1Char('\n'));
        const auto rowOf = [&paper](const QString& start) { return paperRowStartingWith(paper, start); };
        EXPECT_EQ(rows.filter(text("str_print_refund_way")).size(), 1);
        EXPECT_TRUE(rowOf(OrderCommonHandler::settledPayWay(5, std::nullopt)).endsWith(QStringLiteral(" 12.00")))
            << bytes.toStdString();
        EXPECT_TRUE(
            rowOf(OrderCommonHandler::settledPayWay(c.secondWay, std::nullopt)).endsWith(QStringLiteral(" 10.00")))
            << bytes.toStdString();
        // The demo booked one refund: the stored value is back on the card once.
        EXPECT_EQ(refundsBooked(), refundsBefore + 1);
        EXPECT_EQ(storedValue(), before + 1200);
        EXPECT_TRUE(postattempts::unknownHere().empty());
        EXPECT_TRUE(member->isMemberLogin());
        ASSERT_NO_FATAL_FAILURE(waitForDetailsReread());
        nav.pop();
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<OrderPage*>(); }));
    }
    member->logout();
}

// Chen Jia's combined sale (12.00 stored value, 10.00 cash) refunded whole while she is at the
// till; the answer is lost after the demo booked it: Later. The next confirm while the look-up
// fails sends nothing and names the return in doubt; the one after finds it booked earlier, and
// the member bar shows the balance the demo now holds, not the one before the refund.
TEST_F(DemoOrdersTabRefund, ARefundFoundBookedEarlierReadsItsMemberAgainAndAFailedLookUpSendsNothing)
{
    TicketTemplateConfigurationService::setCurrent(attributesOn({4, 7, 8}));
    bool lose = false;
    bool lookUpFails = false;
    int posted = 0;
    DemoBackOffice* server = demo.get();
    stub.on("POST", "OrderOffline/refund", [&, server](const BackOfficeStub::Request& r) {
        ++posted;
        BackOfficeStub::Reply reply = demoReplyTo(server, r);
        reply.dropConnection = std::exchange(lose, false);
        return reply;
    });
    stub.on("GET", "OrderOffline/appList", [&, server](const BackOfficeStub::Request& r) {
        if (lookUpFails && r.query.queryItemValue(QStringLiteral("orderType")) == QStringLiteral("2"))
            return BackOfficeStub::Reply::envelope(nullptr, 500, QStringLiteral("busy"));
        return demoReplyTo(server, r);
    });
    const auto heldByDemo = [&] {
        const Json m = demo->answer("GET", QStringLiteral("EsMember/findByPhone/101/13900139000"), {}, nullptr, token)
                           .body["data"];
        return SettlementController::centsOf(m.value("balance", 0.0));
    };
    const Json saved
        = demo->answer("POST", QStringLiteral("OrderOffline/save"), {}, combinedSaleBody(1, "09:50:00"), token).body;
    ASSERT_EQ(saved["code"], 0) << saved.dump();
    member->login(QStringLiteral("13900139000"));
    ASSERT_TRUE(testutil::waitUntil([this] { return member->loggedInId() == 5001; }));
    const QString orderNo = QString::fromStdString(saved["data"]["orderNo"].get<std::string>());
    ASSERT_NO_FATAL_FAILURE(searchAndOpen(orderNo));
    const auto refundWhole = [&] {
        ASSERT_NO_FATAL_FAILURE(openRefund());
        ShowAlertDialog* confirm = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] { return (confirm = nav.findChild<ShowAlertDialog*>()) != nullptr; }));
        click(confirm->buttons().at(1));
    };
    const qint64 before = heldByDemo();
    lose = true;
    ASSERT_NO_FATAL_FAILURE(refundWhole());
    ShowAlertDialog* asked = notConfirmedDialog();
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(questionTexts(asked).contains(text("str_refund_not_confirmed_check")));
    ASSERT_NO_FATAL_FAILURE(checkLater());
    ASSERT_EQ(heldByDemo(), before + 1200);
    EXPECT_EQ(SettlementController::centsOf(member->memberInfo()->balance), before);

    lookUpFails = true;
    ASSERT_NO_FATAL_FAILURE(refundWhole());
    ASSERT_NO_FATAL_FAILURE(askedAboutTheEarlierReturn(orderNo, QStringLiteral("¥22.00")));
    lookUpFails = false;
    EXPECT_EQ(posted, 1);

    ASSERT_NO_FATAL_FAILURE(refundWhole());
    ShowAlertDialog* note = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        return (note = nav.findChild<ShowAlertDialog*>(QStringLiteral("refundBookedEarlier"))) != nullptr;
    })) << toasts.join(u'|').toStdString();
    click(note->buttons().value(0));
    EXPECT_EQ(posted, 1);
    ASSERT_TRUE(testutil::waitUntil([&] {
        return SettlementController::centsOf(member->memberInfo()->balance) == before + 1200;
    })) << NumberUtil::money(member->memberInfo()->balance).toStdString();
    EXPECT_EQ(member->loggedInId(), 5001);
    ASSERT_TRUE(printer.waitForClosed(1));
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    ASSERT_NO_FATAL_FAILURE(waitForDetailsReread());
    member->logout();
}

namespace {

// An Americano by card, saved unpaid on the demo (received 0.00): the orders tab offers no return
// of it, and a return sent all the same (from a page opened on it before) is refused plainly by
// the back office: nothing goes back, no paper, no drawer. Collected later in cash, the sale is
// paid, not returned, and offers its return.
TEST_F(DemoOrdersTabRefund, ASaleNeverPaidOffersNoReturnAndTheBackOfficeRefusesOne)
{
    const Json line{{"commodityId", 1001}, {"name", "Americano"}, {"commodityType", 1},    {"type", 1},
                    {"count", 1},          {"price", 18.0},       {"discountPrice", 18.0}, {"averagePrice", 18.0},
                    {"totalPrice", 18.0}};
    Json byCard{{"macNo", "THIS-TILL"}, {"createTime", "2026-12-15 10:00:00"},
                {"orderType", 1},       {"payWay", 6},
                {"totalPrice", 18.0},   {"paidAmount", 18.0},
                {"payAmount", 18.0},    {"detailList", Json::array({line})}};
    const Json saved = demo->answer("POST", QStringLiteral("OrderOffline/save"), {}, byCard, token).body["data"];
    ASSERT_EQ(saved.value("isPay", Json()), Json(0)) << saved.dump();
    const QString number = QString::fromStdString(saved.value("orderNo", std::string()));
    const qint64 id = saved.value("id", Json(0)).get<qint64>();

    ASSERT_NO_FATAL_FAILURE(searchAndOpen(number));
    OrderDetailsPage* details = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        details = nav.findChild<OrderDetailsPage*>();
        return details && !details->isShowLoading() && details->findChild<QWidget*>(QStringLiteral("orderBaseCard"));
    }));
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_EQ(nav.findChild<QPushButton*>(QStringLiteral("orderRefundButton")), nullptr);
    details->onRefundTap();
    EXPECT_TRUE(testutil::holdsFor([this] { return nav.findChild<OrderRefundPage*>() == nullptr; }, 50));

    // A return page opened on it all the same: the back office refuses the return in cash.
    std::optional<OrderDetailBean> unpaid = fromJson<OrderDetailBean>(demoOrder(id));
    ASSERT_TRUE(unpaid);
    auto openPage = [](QWidget* at, OrderDetailBean order) -> QCoro::Task<> {
        QCoro::Task<bool> opening = OrderRefundPage::open(at, std::move(order));
        co_await std::move(opening);
    };
    startDetached(openPage(details, *unpaid), details, QStringLiteral("staleReturn"));
    ASSERT_TRUE(testutil::waitUntil([this] {
        auto* returns = nav.findChild<OrderRefundPage*>();
        return returns && returns->isVisible() && label(&nav, "orderRefundAmount") == QStringLiteral("18.00");
    }));
    toasts.clear();
    click(nav.findChild<QPushButton*>(QStringLiteral("orderRefundConfirm")));
    page = waitForDialog<SettlementMainPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testutil::waitUntil([this] { return pay().mobilePayConfiguration && !page->isShowLoading(); }));
    payWith("payMode_cash");
    const QString refused = QStringLiteral("This order is not paid: there is nothing to refund");
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(refused); })) << toasts.join(u'|').toStdString();
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    EXPECT_EQ(printer.connectionCount(), 0) << printer.allBytes().toStdString();
    for (const Json& refund : demo->savedRefunds())
        EXPECT_NE(refund.value("originalOrderNo", std::string()), number.toStdString()) << refund.dump();
    const Json still = demoOrder(id);
    EXPECT_EQ(still.value("isPay", Json()), Json(0)) << still.dump();
    EXPECT_NE(still.value("isRefund", Json()), Json(1)) << still.dump();

    // Collected in cash: paid, nothing returned, and its return is offered.
    Json collect = byCard;
    collect["orderNo"] = number.toStdString();
    collect["createTime"] = "2026-12-15 10:05:00";
    collect["payWay"] = 1;
    collect["collection"] = 20.0;
    collect["changes"] = 2.0;
    ASSERT_EQ(demo->answer("POST", QStringLiteral("OrderOffline/save"), {}, collect, token).body["code"], 0);
    const Json paid = demoOrder(id);
    EXPECT_EQ(paid.value("isPay", Json()), Json(1)) << paid.dump();
    EXPECT_NE(paid.value("isRefund", Json()), Json(1)) << paid.dump();
    EXPECT_EQ(NumberUtil::money(paid.value("refundAmount", 0.0)), QStringLiteral("0.00")) << paid.dump();
    if (QPointer<SettlementMainPage> open = page; open) {
        open->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return !open; }));
    }
    QPointer<OrderRefundPage> stale = nav.findChild<OrderRefundPage*>();
    if (stale)
        click(nav.findChild<QWidget*>(QStringLiteral("orderRefundBack")));
    ASSERT_TRUE(testutil::waitUntil([&] { return !stale || !stale->isVisible(); }));
    details->queryOrderDetail();
    ASSERT_TRUE(testutil::waitUntil([this] {
        auto* refund = nav.findChild<QPushButton*>(QStringLiteral("orderRefundButton"));
        return refund && refund->isVisible();
    }));
}

} // namespace

namespace {

// A sale paid by a payment code the back office booked as WeChat goes back to WeChat: named so on
// the paper and the return's details, and sent so.
TEST_F(DemoOrdersTabRefund, AMobileSaleBookedAsWeChatIsReturnedToWeChat)
{
    mobileSaleReturned(0, text("str_sjzfwx"), text("str_tkfssjzfwx"), 1);
}

// A mobile sale whose wallet the till never learnt is returned as a mobile payment, no wallet
// named: not as WeChat nor as Alipay.
TEST_F(DemoOrdersTabRefund, AMobileSaleOfNoKnownWalletIsReturnedAsAMobilePayment)
{
    mobileSaleReturned(std::nullopt, text("str_shoujizhifu"),
                       punctuation::captioned(text("str_zhifufangshi"), text("str_shoujizhifu")), std::nullopt);
}

} // namespace

namespace {

// Today's cash sale of the demo: one of its two waters returned, the answer lost after the demo
// booked it, left for later, and the Returns page left. A new Returns page of the sale looks the
// earlier return up before its own goes: found booked, it is told as booked earlier and the page
// ends, with no settlement and no second payout. The demo holds one return of one water; one paper.
TEST_F(DemoOrdersTabRefund, AReturnLeftUnknownOnAnEarlierVisitIsLookedUpBeforeTheNextGoes)
{
    postattempts::forgetAll();
    const auto forget = qScopeGuard([] { postattempts::forgetAll(); });
    bool lose = false;
    DemoBackOffice* server = demo.get();
    stub.on("POST", "OrderOffline/refund", [&, server](const BackOfficeStub::Request& r) {
        BackOfficeStub::Reply reply = demoReplyTo(server, r);
        reply.dropConnection = std::exchange(lose, false);
        return reply;
    });
    const QString sale = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0005");
    ASSERT_NO_FATAL_FAILURE(openSale(sale));
    ASSERT_NO_FATAL_FAILURE(openRefund());
    auto amount = [this] { return label(&nav, "orderRefundAmount"); };
    ASSERT_TRUE(testutil::waitUntil([&] { return amount() == QStringLiteral("8.99"); }));
    click(nav.findChild<OrderRefundGoodsItemWidget*>()->stepper()->reduceCell());
    ASSERT_TRUE(testutil::waitUntil([&] { return amount() == QStringLiteral("6.99"); }));

    lose = true;
    click(nav.findChild<QPushButton*>(QStringLiteral("orderRefundConfirm")));
    page = waitForDialog<SettlementMainPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testutil::waitUntil([this] { return pay().mobilePayConfiguration && !page->isShowLoading(); }));
    payWith("payMode_cash");
    ASSERT_TRUE(testutil::waitUntil([] { return postattempts::unknownHere().size() == 1; }))
        << toasts.join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(checkLater());
    if (QPointer<SettlementMainPage> settlement = nav.findChild<SettlementMainPage*>()) {
        settlement->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return !settlement; }));
    }
    click(nav.findChild<QWidget*>(QStringLiteral("orderRefundBack")));
    EXPECT_EQ(answerQuestion(1).value(0), text("str_unknown_attempts_ask_close"));
    ASSERT_TRUE(testutil::waitUntil([this] { return !nav.findChild<OrderRefundPage*>(); }));
    testutil::spin(); // the details page hears the result from a zero timer
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    EXPECT_FALSE(printer.allBytes().contains("Product returns and exchanges"));

    // A new visit: the same water again.
    ASSERT_NO_FATAL_FAILURE(openRefund());
    QPointer<OrderRefundPage> again;
    ASSERT_TRUE(testutil::waitUntil([&] {
        for (OrderRefundPage* shown : nav.findChildren<OrderRefundPage*>())
            if (shown->isVisible())
                again = shown;
        return again && label(again, "orderRefundAmount") == QStringLiteral("8.99");
    }));
    click(again->findChild<OrderRefundGoodsItemWidget*>()->stepper()->reduceCell());
    ASSERT_TRUE(testutil::waitUntil([&] { return label(again, "orderRefundAmount") == QStringLiteral("6.99"); }));
    click(again->findChild<QPushButton*>(QStringLiteral("orderRefundConfirm")));
    ShowAlertDialog* told = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        told = nav.findChild<ShowAlertDialog*>(QStringLiteral("refundBookedEarlier"));
        return told && told->isVisible();
    })) << toasts.join(u'|').toStdString();
    click(told->buttons().value(0));
    ASSERT_TRUE(testutil::waitUntil([&] { return !again || !again->isVisible(); }));
    EXPECT_EQ(nav.findChild<SettlementMainPage*>(), nullptr);
    EXPECT_TRUE(postattempts::unknownHere().empty());

    int returns = 0;
    for (const Json& refund : demo->savedRefunds())
        if (refund.value("originalOrderNo", std::string()) == (QStringLiteral("XS") + sale).toStdString())
            ++returns;
    EXPECT_EQ(returns, 1);
    // Its paper once, as its own answer would have printed it.
    ASSERT_TRUE(printer.waitForClosed(1));
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    EXPECT_EQ(printer.allBytes().count("Product returns and exchanges"), 1) << printer.allBytes().toStdString();
}

} // namespace
