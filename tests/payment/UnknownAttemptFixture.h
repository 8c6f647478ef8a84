#pragma once
// Posts whose answer is lost, with the demo back office behind the stub: the answer to each post
// (the demo's, or after booking another one), the look-up's answers, and what the demo booked.
#include "payment/PaymentFixture.h"

#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/common/PostAttempts.h"
#include "support/DemoOnStub.h"
#include "utils/NumberUtil.h"

#include <QPushButton>

inline Reply droppedReply()
{
    Reply r;
    r.dropConnection = true;
    return r;
}

inline Reply statusReply(int status)
{
    return Reply::json(Json{{"msg", "gateway"}}, status);
}

class UnknownAttemptTest : public PaymentTest {
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo, nullptr, &token));
        postattempts::forgetAll();
        Clock::set([this] { return now; });
        // The answer to each post: the demo's, or after booking (or not) another one.
        for (const char* path : {"OrderOffline/save", "OrderOffline/refund"})
            stub.on("POST", QString::fromLatin1(path), [this](const BackOfficeStub::Request& r) {
                Reply demoAnswer = bookPosts ? demoReplyTo(demo.get(), r) : Reply{};
                return postAnswer ? *postAnswer : demoAnswer;
            });
        for (const char* path : {"OrderOffline/appList", "OrderOffline/info"})
            stub.on("GET", QString::fromLatin1(path), [this](const BackOfficeStub::Request& r) {
                if (!lookUpAnswers.empty()) {
                    Reply first = lookUpAnswers.front();
                    lookUpAnswers.erase(lookUpAnswers.begin());
                    return first;
                }
                return demoReplyTo(demo.get(), r);
            });
        SettlementController::updatePrintTicketSwitch(true);
        receiptPrinter(1, false);
    }

    // The orders of a list type (1 sales, 2 refunds, 3 recharges) the demo booked in the test.
    std::vector<Json> bookedOfType(int type)
    {
        const DemoBackOffice::Query query{{QStringLiteral("orderType"), QString::number(type)},
                                          {QStringLiteral("searchStartTime"), QStringLiteral("2031-01-01 00:00:00")},
                                          {QStringLiteral("size"), QStringLiteral("1000")}};
        const Json data
            = demo->answer("GET", QStringLiteral("OrderOffline/appList"), query, nullptr, token).body["data"];
        return data["content"].get<std::vector<Json>>();
    }

    // The amounts paid of the sales booked, oldest first.
    QStringList salesBooked()
    {
        QStringList amounts;
        for (const Json& row : bookedOfType(1))
            amounts.prepend(NumberUtil::money(row.value("paidAmount", 0.0)));
        return amounts;
    }

    // Pays the open settlement; the post's answer is lost, and the cashier checks later: the
    // question speaks of what was posted, a sale or a refund.
    void payAndLoseTheAnswer(const char* mode = "payMode_cash")
    {
        postAnswer = droppedReply();
        const bool refunding = page && page->controller()->isRefund;
        payWith(mode);
        ShowAlertDialog* asked = notConfirmedDialog();
        ASSERT_NE(asked, nullptr);
        if (refunding) {
            const QStringList said = questionTexts(asked);
            EXPECT_TRUE(said.contains(Messages::text(QStringLiteral("str_refund_not_confirmed_check"))))
                << said.join('|').toStdString();
        }
        ASSERT_NO_FATAL_FAILURE(checkLater());
        postAnswer.reset();
        closeSettlement();
    }

    void closeSettlement()
    {
        QPointer<SettlementMainPage> closing(page);
        if (closing)
            closing->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return !closing; }));
        toasts.clear();
    }

    // Closes the success dialog and waits for the settlement to go.
    void closeSuccess(PaySuccessDialog* dialog)
    {
        ASSERT_NE(dialog, nullptr);
        click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<SettlementMainPage*>(); }));
    }

    // The retail cart holds one line of price (a cart line, with its local id) and is settled.
    void ring(double price)
    {
        GoodsBean goods = line(1, price, 1);
        goods.addMaterialId = postattempts::newSaleId();
        cart.goodsList = {goods};
        open(sale(cart.findSettleGoodsList()));
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
        toasts.clear();
    }

    // The cashier logged in on this till now, with the demo's login.
    void cashierNow(qint64 user)
    {
        SpUtil::putInt("userId", user);
        SpUtil::putString("accessToken", QString::fromLatin1(token));
        HttpManager::instance().onRefreshCookies();
    }

    // Chen Jia's recharge of 100.00, a visit of its own.
    static SettleInfoParam chensRecharge()
    {
        SettleInfoParam paidIn;
        paidIn.orderType = OrderType::memberRecharge;
        paidIn.goodsBeans = std::vector<GoodsBean>{line(1, 100, 1)};
        paidIn.memberRechargeInfo = MemberRechargeInfoBean{5001, QStringLiteral("13900139000"), 100.0, 0.0};
        paidIn.saleKey = postattempts::visitSale(postattempts::newSaleId());
        return paidIn;
    }

    // A sale of the table's party whose first pre-order is order.
    static SettleInfoParam partySale(qint64 order, double price)
    {
        DeskShopCartController tableCart;
        DeskModel table;
        table.id = 5;
        table.deskName = QStringLiteral("A05");
        DeskOrderType placed;
        placed.id = order;
        placed.isDelete = 0;
        placed.goods = std::vector<GoodsBean>{line(1, price, 1)};
        table.orderGroups = std::vector<DeskOrderType>{placed};
        tableCart.deskList = {table};
        SettleInfoParam sold = sale({line(1, price, 1)});
        sold.industryMode = IndustryMode::restaurant;
        sold.deskModel = table;
        sold.saleKey = tableCart.saleKey();
        return sold;
    }

    qint64 now = QDateTime(QDate(2031, 3, 1), QTime(11, 0, 0)).toMSecsSinceEpoch();
    std::unique_ptr<DemoBackOffice> demo;
    QByteArray token;
    bool bookPosts = true;
    std::optional<Reply> postAnswer;
    std::vector<Reply> lookUpAnswers;
};
