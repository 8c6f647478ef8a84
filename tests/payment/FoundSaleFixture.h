#pragma once
// A till whose sales' fate it may learn later, with the demo back office behind the stub, a
// parked-order store in a temporary folder and the member block on the paper: the retail cart's
// lines as scans make them, its parked copies and the list's Look up.
#include "payment/UnknownAttemptFixture.h"

#include "EscPosText.h"
#include "common/Global.h"
#include "routes/cashier/retail/HangOrderGetService.h"
#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"
#include "routes/common/database/DataBaseManager.h"
#include "routes/common/database/hangorder/service/HangOrderService.h"
#include "routes/user/HandOverRequests.h"
#include "printing/ticket/MemberRechargeOrderPrintTemplate.h"
#include "printing/ticket/RefundOrderPrintTemplate.h"
#include "printing/ticket/TicketTemplateConfigurationService.h"
#include "utils/NumberUtil.h"

#include <QTemporaryDir>

#include <functional>

inline const QByteArray kFoundReceiptCut("\x1b\x6d", 2);

class FoundSaleTest : public UnknownAttemptTest {
protected:
    void SetUp() override
    {
        UnknownAttemptTest::SetUp();
        ASSERT_TRUE(store.isValid());
        ASSERT_TRUE(DataBaseManager::getInstance().initStore(store.path()));
        BasePaymentHandler::setParkedSales(
            {&ShopCartForRetailController::takeBookedFromParked, &ShopCartForRetailController::parkSaleGoods});
        // The member block, the diners and the recharge's figures are on.
        TicketTemplateConfigurationService::setCurrent(attributesOn({4, 6, 10, 13, 14, 15, 16, 17, 18, 19, 41}));
        receiptPrinter(1, true);
    }
    void TearDown() override
    {
        UnknownAttemptTest::TearDown();
        TicketTemplateConfigurationService::setCurrent(nullptr);
        BasePaymentHandler::setParkedSales({});
        DataBaseManager::getInstance().closeStore();
    }

    // A line of the retail cart as a scan makes it: its own local id, rung after the others.
    GoodsBean scanned(qint64 goods, double price, double number = 1)
    {
        GoodsBean g = line(goods, price, number);
        g.addMaterialId = postattempts::newSaleId();
        g.operationTime = ++rung;
        return g;
    }

    // The cart's sale paid in cash (or by mode); its answer is lost and the cashier leaves it.
    void payCartAndLoseTheAnswer(const char* mode = "payMode_cash")
    {
        open(sale(cart.findSettleGoodsList()));
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
        toasts.clear();
        ASSERT_NO_FATAL_FAILURE(payAndLoseTheAnswer(mode));
        ASSERT_EQ(postattempts::unknownHere().size(), 1u);
    }

    // An hour on, the cart that before makes is paid and its answer lost; meanwhile changes it:
    // the demo booked it once more, at amount. A minute later the cashier goes on.
    void payLosingTheAnswerThen(const std::function<void()>& before, const std::function<void()>& meanwhile,
                                QStringList& booked, const QString& amount)
    {
        now += 3600000;
        ASSERT_NO_FATAL_FAILURE(before());
        ASSERT_NO_FATAL_FAILURE(payCartAndLoseTheAnswer());
        ASSERT_NO_FATAL_FAILURE(meanwhile());
        booked << amount;
        ASSERT_EQ(salesBooked(), booked);
        now += 60000;
    }

    // The goods left beyond the booked ones, if any, paid a minute on as a sale of their own.
    void payWhatStays(bool any, QStringList& booked, const QString& amount)
    {
        if (!any)
            return;
        now += 60000;
        ASSERT_NO_FATAL_FAILURE(payTheCart());
        booked << amount;
        EXPECT_EQ(salesBooked(), booked);
        EXPECT_TRUE(cart.goodsList.empty());
    }

    // The list's Look up of its one row, as its button does: what the cashier is told.
    QString lookUpFromList()
    {
        const std::vector<postattempts::Attempt> listed = postattempts::unknownHere();
        EXPECT_EQ(listed.size(), 1u);
        if (listed.size() != 1)
            return {};
        EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        printer.clear();
        const postattempts::LookUp found = QCoro::waitFor(postattempts::lookUp(listed[0]));
        EXPECT_EQ(found.found, postattempts::Found::booked);
        const postattempts::Finisher* finish = postattempts::finisherOf(listed[0].kind);
        EXPECT_NE(finish, nullptr);
        if (!finish)
            return {};
        const QString told = QCoro::waitFor((*finish)(listed[0], found, &nav));
        EXPECT_TRUE(postattempts::unknownHere().empty());
        return told;
    }

    // Pays the cart as it is now in cash. A new sale's success dialog tells of no earlier
    // booking; one whose confirm finds it booked earlier (foundBooked) says so.
    void payTheCart(bool foundBooked = false)
    {
        open(sale(cart.findSettleGoodsList()));
        ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
        payWith("payMode_cash");
        auto* dialog = successDialog<CashPaySuccessDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(label(dialog, "paySuccessNote").isEmpty(), !foundBooked);
        ASSERT_NO_FATAL_FAILURE(closeSuccess(dialog));
    }

    // The one order parked on this till, picked up into the cart as Order pickup does.
    void pickUpTheParked(bool deleteIt)
    {
        const std::vector<HangOrderInfo> parked
            = HangOrderService().queryOrdersByUserId(Global::getUserId(), Global::getShopId());
        ASSERT_EQ(parked.size(), 1u);
        HangOrderGetService().getOrder(parked[0]);
        if (deleteIt)
            HangOrderService().deleteOrderById(parked[0].orderId.value_or(QString()));
    }

    // The goods ids and quantities parked on this till by the cashier logged in.
    QStringList parkedGoods()
    {
        QStringList out;
        for (const HangOrderInfo& order :
             HangOrderService().queryOrdersByUserId(Global::getUserId(), Global::getShopId()))
            for (const GoodsBean& g :
                 HangOrderGetService::restoreLines(order.detail.value_or(std::vector<HangOrderGoodsInfo>{})))
                out << QStringLiteral("%1x%2").arg(g.id.value_or(0)).arg(g.number.value_or(0));
        return out;
    }

    QStringList cartGoods() const
    {
        QStringList out;
        for (const GoodsBean& g : cart.goodsList)
            out << QStringLiteral("%1x%2").arg(g.id.value_or(0)).arg(g.number.value_or(0));
        return out;
    }

    // What the printer got once its jobs are done, as the paper reads.
    QString paper()
    {
        EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        return escpostext::render(printer.allBytes());
    }

    QTemporaryDir store;
    qint64 rung = 0;
};
