// A card order saved unpaid, walked on the demo as a cashier meets it: the customer changes her
// mind at the card terminal. Empty product asks first, naming the order and saying it stays
// unpaid; kept, the customer swaps her Americano for a water and pays cash: the demo holds one
// order, the water paid in cash, and the till keeps nothing unpaid.
#include "PrinterShellFixture.h"

#include "EscPosText.h"
#include "common/Constant.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/retail/ShopCartGoodsItemWidget.h"
#include "routes/cashier/retail/ShopCartListWidget.h"
#include "routes/cashier/settlement/payment/BasePaymentHandler.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/common/speech/SpeechTtsManager.h"
#include "support/RecordingSpeechEngine.h"
#include "utils/NumberUtil.h"

#include <QLabel>
#include "common/Global.h"
#include "routes/cashier/retail/HangOrderDialog.h"
#include "routes/common/database/hangorder/service/HangOrderService.h"

using namespace shelltest;

namespace {

class UnpaidOrderWalk : public PrinterShellFixture {
protected:
    void SetUp() override
    {
        PrinterShellFixture::SetUp();
        SpeechTtsManager::_getInstance().setEngineFactory(
            [this] { return std::make_unique<RecordingSpeechEngine>(&spoken); });
    }
    void TearDown() override
    {
        PrinterShellFixture::TearDown();
        SpeechTtsManager::_getInstance().reset();
        SpeechTtsManager::_getInstance().setEngineFactory({});
    }

    // The till reached, an Americano scanned and paid by card with the first bank, the card never
    // confirmed: saved unpaid, and the settlement left by a tap beside it.
    struct UnpaidSale {
        HomePage* home = nullptr;
        RetailPage* retail = nullptr;
        Json byCard; // the order as the demo holds it
        QString orderNo;
    };
    void saveAnAmericanoUnpaid(UnpaidSale& sale)
    {
        sale.home = reachActiveHomeShell();
        ASSERT_NE(sale.home, nullptr) << toasts.join('|').toStdString();
        sale.retail = qobject_cast<RetailPage*>(sale.home->page(RetailPage::kHomeIndex));
        ASSERT_NE(sale.retail, nullptr);
        ASSERT_NO_FATAL_FAILURE(scanGoods(sale.retail, "6901234560077"));
        ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
        auto* settlement = dialog<SettlementMainPage>();
        ASSERT_NO_FATAL_FAILURE(payByCardUnconfirmed(settlement));
        sale.byCard = newestOrder();
        ASSERT_EQ(sale.byCard.value("isPay", Json()), Json(0)) << sale.byCard.dump();
        sale.orderNo = QString::fromStdString(sale.byCard.value("orderNo", std::string()));
        QPointer<SettlementMainPage> leaving(settlement);
        QTest::mouseClick(settlement, Qt::LeftButton, {}, QPoint(2, 2));
        ASSERT_TRUE(testutil::waitUntil([&] { return !leaving; }));
    }

    // The customer takes a water instead: scanned, then the Americano's row deleted.
    void swapTheAmericanoForAWater(RetailPage* retail)
    {
        ShopCartForRetailController* cart = retail->shopCartController();
        ASSERT_NO_FATAL_FAILURE(scanGoods(retail, "6901234561265"));
        QList<ShopCartGoodsItemWidget*> rows;
        ASSERT_TRUE(testutil::waitUntil([&] { return (rows = retail->cartList()->visibleRows()).size() == 2; }));
        ShopCartGoodsItemWidget* americano = rows[0]->goodsBean().id == 1001 ? rows[0] : rows[1];
        americano->openPane();
        click(americano->deleteAction());
        ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1; }));
    }

    QStringList spoken;
};

TEST_F(UnpaidOrderWalk, EmptyingAsksAboutTheUnpaidCardOrderAndASwapIsCollectedOnIt)
{
    // An Americano by card with the first bank: saved unpaid, then the customer hesitates.
    UnpaidSale unpaid;
    ASSERT_NO_FATAL_FAILURE(saveAnAmericanoUnpaid(unpaid));
    RetailPage* retail = unpaid.retail;
    ShopCartForRetailController* cart = retail->shopCartController();
    const Json& byCard = unpaid.byCard;
    const QString& orderNo = unpaid.orderNo;

    // Empty product: the cashier reads which order stays unpaid, and keeps the sale.
    ASSERT_NO_FATAL_FAILURE(tap("tileClean"));
    ShowAlertDialog* asked = questionAfter({});
    ASSERT_NE(asked, nullptr);
    const QString amount = NumberUtil::money(byCard.value("paidAmount", 0.0), Constant::rmb_sysbol());
    EXPECT_EQ(questionText(asked).section(QLatin1Char('\n'), 0, 0),
              Messages::text(QStringLiteral("str_unpaid_order_ask_clear"), {orderNo, amount}));
    QPointer<ShowAlertDialog> cancelled(asked);
    click(asked->buttons().value(0));
    ASSERT_TRUE(testutil::waitUntil([&] { return !cancelled || !cancelled->isVisible(); }));
    EXPECT_EQ(cart->goodsList.size(), 1u);

    // A water instead, paid in cash.
    ASSERT_NO_FATAL_FAILURE(swapTheAmericanoForAWater(retail));
    ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
    auto* settlement = dialog<SettlementMainPage>();
    ASSERT_NO_FATAL_FAILURE(payInCash(settlement));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty(); }));

    // The demo holds the one order, now the water paid in cash.
    const Json kept = newestOrder();
    EXPECT_EQ(kept.value("id", Json()), byCard.value("id", Json())) << kept.dump();
    EXPECT_EQ(kept.value("isPay", Json()), Json(1)) << kept.dump();
    EXPECT_EQ(kept.value("payWay", Json()), Json(1)) << kept.dump();
    EXPECT_EQ(NumberUtil::money(kept.value("paidAmount", 0.0)), QStringLiteral("2.00")) << kept.dump();
    EXPECT_FALSE(SpUtil::getString(PrefKeys::unpaidOrders).has_value());
}

// An Americano by card, saved unpaid; the card terminal's word reaches the back office, but the
// customer swaps her Americano for a water, is asked to pay again and hands over cash. The back
// office refuses to collect an order paid already: the till looks the order up, and the sale ends
// as the card order it is, said on the success card and by the speaker, its receipt naming the
// Americano, without the drawer. The demo holds that one order, paid by card; the water stays in the cart and is a
// sale of its own.
TEST_F(UnpaidOrderWalk, ACollectRefusedForAnOrderPaidAlreadyEndsTheSaleAsThatOrder)
{
    UnpaidSale unpaid;
    ASSERT_NO_FATAL_FAILURE(saveAnAmericanoUnpaid(unpaid));
    RetailPage* retail = unpaid.retail;
    ShopCartForRetailController* cart = retail->shopCartController();
    const Json& byCard = unpaid.byCard;
    const QByteArray token = SpUtil::getString(PrefKeys::accessToken).value_or(QString()).toLatin1();
    const DemoBackOffice::Query paid{{QStringLiteral("orderId"), QString::number(byCard.value("id", qint64(0)))}};
    ASSERT_EQ(demo->answer("PUT", QStringLiteral("OrderOffline/updateOrderPayStatus"), paid, Json(), token).status,
              200);
    TicketPrinterConfiguration till = loopbackPrinter(QStringLiteral("receipt"));
    till.printCountBean->offlineOrderCount = 1;
    till.relationMoneyBox = true;
    PrinterConfigurationHandler::saveConfiguration(till);

    ASSERT_NO_FATAL_FAILURE(swapTheAmericanoForAWater(retail));
    ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
    auto* settlement = dialog<SettlementMainPage>();
    ASSERT_NE(settlement, nullptr);
    if (!SettlementController::enablePrintTicketSwitch())
        click(settlement->findChild<QWidget*>(QStringLiteral("printTicketSwitch")));
    spoken.clear();
    ASSERT_NO_FATAL_FAILURE(payInCash(settlement));
    auto* success = dialog<PaySuccessDialog>();
    ASSERT_NE(success, nullptr) << toasts.join('|').toStdString();
    auto* note = success->findChild<QLabel*>(QStringLiteral("paySuccessNote"));
    ASSERT_NE(note, nullptr);
    // What the card order took, its bank's fee in, on the card and by the speaker.
    const double byCardPaid = byCard.value("paidAmount", 0.0);
    EXPECT_TRUE(note->text().contains(NumberUtil::money(byCardPaid, Constant::rmb_sysbol())))
        << note->text().toStdString();
    ASSERT_TRUE(testutil::waitUntil([&] { return !spoken.isEmpty(); }));
    EXPECT_EQ(spoken.last(),
              Messages::text(QStringLiteral("str_skzfgxgl"), {BasePaymentHandler::speechAmount(byCardPaid)}));
    EXPECT_TRUE(toasts.contains(QStringLiteral("The order is paid already"))) << toasts.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    const Json kept = newestOrder();
    EXPECT_EQ(kept.value("id", Json()), byCard.value("id", Json())) << kept.dump();
    EXPECT_EQ(kept.value("isPay", Json()), Json(1)) << kept.dump();
    EXPECT_EQ(kept.value("payWay", Json()), Json(6)) << kept.dump();
    EXPECT_FALSE(SpUtil::getString(PrefKeys::unpaidOrders).has_value());
    ASSERT_TRUE(waitForPrinted(receipt));
    const QString paper = escpostext::render(receipt.allBytes());
    EXPECT_TRUE(paper.contains(QStringLiteral("Americano"))) << paper.toStdString();
    EXPECT_FALSE(paper.contains(QStringLiteral("water"), Qt::CaseInsensitive)) << paper.toStdString();
    EXPECT_FALSE(receipt.allBytes().contains(QByteArray("\x1b\x70", 2))) << "the drawer opened";

    // The water is still in the cart, rung as it was: the customer pays it, a second order.
    ASSERT_EQ(cart->goodsList.size(), 1u);
    EXPECT_EQ(cart->goodsList[0].id, 4001);
    ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
    settlement = dialog<SettlementMainPage>();
    ASSERT_NO_FATAL_FAILURE(payInCash(settlement));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty(); }));
    const Json water = newestOrder();
    EXPECT_NE(water.value("id", Json()), byCard.value("id", Json())) << water.dump();
    EXPECT_EQ(NumberUtil::money(water.value("paidAmount", 0.0)), QStringLiteral("2.00")) << water.dump();
}

// The customer steps back after her card order was saved unpaid, and the cashier taps Returns
// for the Americano still in the cart: refused, naming the order; no settlement opens, nothing
// is paid out or printed, the Americano stays and the order stays to be collected.
TEST_F(UnpaidOrderWalk, ReturnsRefusesTheGoodsOfAnUnpaidOrderAndNamesIt)
{
    PrinterConfigurationHandler::saveConfiguration(loopbackPrinter(QStringLiteral("receipt")));
    UnpaidSale unpaid;
    ASSERT_NO_FATAL_FAILURE(saveAnAmericanoUnpaid(unpaid));
    ShopCartForRetailController* cart = unpaid.retail->shopCartController();
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    const int jobs = receipt.connectionCount();

    toasts.clear();
    ASSERT_NO_FATAL_FAILURE(tap("tileReturns"));
    const QString amount = NumberUtil::money(unpaid.byCard.value("paidAmount", 0.0), Constant::rmb_sysbol());
    const QString refused = Messages::text(QStringLiteral("str_unpaid_order_no_return"), {unpaid.orderNo, amount});
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(refused); })) << toasts.join('|').toStdString();
    EXPECT_EQ(window->findChild<SettlementMainPage*>(), nullptr);
    EXPECT_EQ(cart->goodsList.size(), 1u);
    EXPECT_TRUE(demo->savedRefunds().empty());
    EXPECT_EQ(newestOrder().value("isPay", Json()), Json(0));
    EXPECT_TRUE(SpUtil::getString(PrefKeys::unpaidOrders).has_value());
    EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    EXPECT_EQ(receipt.connectionCount(), jobs);
}

// An Americano by card, saved unpaid (received 0.00): the orders tab reads it unpaid and offers
// no return of it, and the demo refuses one sent all the same, in plain words. Collected in cash
// afterwards on its own number, the order is paid, nothing of it returned, and its details,
// still open on the orders tab, read it again by themselves and offer its return; the demo holds
// no return of it.
TEST_F(UnpaidOrderWalk, AnUnpaidOrderOffersNoReturnUntilItIsCollected)
{
    UnpaidSale unpaid;
    ASSERT_NO_FATAL_FAILURE(saveAnAmericanoUnpaid(unpaid));
    HomePage* home = unpaid.home;
    RetailPage* retail = unpaid.retail;
    const Json& byCard = unpaid.byCard;
    const QString& orderNo = unpaid.orderNo;

    // Unpaid on the orders tab: no Returns.
    ASSERT_NO_FATAL_FAILURE(openOnOrdersTab(home, orderNo));
    auto* status = qobject_cast<QLabel*>(shown(QStringLiteral("str_order_info_order_status")));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->text().endsWith(OrderCommonHandler::getOrderStatus(false, 0))) << status->text().toStdString();
    EXPECT_EQ(shown(QStringLiteral("orderRefundButton")), nullptr);

    // A return sent all the same is refused.
    const QByteArray token = SpUtil::getString(PrefKeys::accessToken).value_or(QString()).toLatin1();
    const Json back{
        {"macNo", "OTHER-TILL"},
        {"createTime", "2026-12-15 10:00:00"},
        {"originalOrderNo", orderNo.toStdString()},
        {"payWay", 1},
        {"refundAmount", byCard.value("paidAmount", 0.0)},
        {"detailList",
         Json::array({{{"commodityId", 1001}, {"name", "Americano"}, {"commodityType", 1}, {"refundCount", 1}}})}};
    const Json refused = demo->answer("POST", QStringLiteral("OrderOffline/refund"), {}, back, token).body;
    EXPECT_NE(refused.value("code", Json()), Json(0)) << refused.dump();
    EXPECT_EQ(refused.value("msg", std::string()), "This order is not paid: there is nothing to refund")
        << refused.dump();

    // Collected in cash on its own number.
    home->onTabBarItemTapped(RetailPage::kHomeIndex);
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->isVisible() && allAnswered(); }));
    ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
    ASSERT_NO_FATAL_FAILURE(payInCash(dialog<SettlementMainPage>()));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->shopCartController()->isEmpty(); }));
    const Json kept = newestOrder();
    EXPECT_EQ(kept.value("id", Json()), byCard.value("id", Json())) << kept.dump();
    EXPECT_EQ(kept.value("isPay", Json()), Json(1)) << kept.dump();
    EXPECT_NE(kept.value("isRefund", Json()), Json(1)) << kept.dump();
    for (const Json& refund : demo->savedRefunds())
        EXPECT_NE(refund.value("originalOrderNo", std::string()), orderNo.toStdString()) << refund.dump();

    // Back on the orders tab, its details still open read it again by themselves: paid, with
    // what was received, and its return offered, with no tap.
    home->onTabBarItemTapped(OrderPage::kHomeIndex);
    ASSERT_TRUE(testutil::waitUntil([&] {
        auto* paid = qobject_cast<QLabel*>(shown(QStringLiteral("str_order_info_order_status")));
        return paid && paid->text().endsWith(OrderCommonHandler::getOrderStatus(false, 1))
            && shown(QStringLiteral("orderRefundButton")) != nullptr;
    }));
    auto* received = qobject_cast<QLabel*>(shown(QStringLiteral("str_shishoujine2")));
    ASSERT_NE(received, nullptr);
    EXPECT_TRUE(received->text().endsWith(NumberUtil::money(kept.value("paidAmount", 0.0))))
        << received->text().toStdString();
    auto* number = qobject_cast<QLabel*>(shown(QStringLiteral("str_dingdanhao")));
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(number->text().contains(orderNo));
}

// An Americano by card, the card never confirmed: the order's details say Unpaid, received
// 0.00, and so does its reprint: its status, nothing received and no change, whatever the card
// would have taken.
TEST_F(UnpaidOrderWalk, TheReprintOfAnUnpaidOrderSaysItIsUnpaidAndNothingWasReceived)
{
    PrinterConfigurationHandler::saveConfiguration(loopbackPrinter(QStringLiteral("receipt")));
    UnpaidSale unpaid;
    ASSERT_NO_FATAL_FAILURE(saveAnAmericanoUnpaid(unpaid));
    ASSERT_NO_FATAL_FAILURE(openOnOrdersTab(unpaid.home, unpaid.orderNo));
    auto* status = qobject_cast<QLabel*>(shown(QStringLiteral("str_order_info_order_status")));
    ASSERT_NE(status, nullptr);
    const QString unpaidStatus = OrderCommonHandler::getOrderStatus(false, 0);
    EXPECT_TRUE(status->text().endsWith(unpaidStatus)) << status->text().toStdString();
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    receipt.clear();
    ASSERT_NO_FATAL_FAILURE(tap("orderPrintButton"));
    ASSERT_TRUE(waitForPrinted(receipt));
    const QString reprint = escpostext::render(receipt.allBytes());
    EXPECT_TRUE(reprint.contains(unpaid.orderNo)) << reprint.toStdString();
    EXPECT_EQ(figureOn(reprint, "str_dingdanzhuangtai"), unpaidStatus) << reprint.toStdString();
    for (const char* received : {"str_shishoujine8", "str_shoukuanjine8", "str_zhaolingjine8"})
        EXPECT_EQ(figureOn(reprint, received), QStringLiteral("0.00")) << received << "\n" << reprint.toStdString();
}

// The customer steps aside after her card order was saved unpaid: the cashier parks the sale.
// Under Order pickup its card names the order the card saved, and that it is unpaid; taken up
// and paid in cash, the demo holds that one order, paid.
TEST_F(UnpaidOrderWalk, AParkedSaleNamesItsUnpaidOrderUnderPickUp)
{
    UnpaidSale unpaid;
    ASSERT_NO_FATAL_FAILURE(saveAnAmericanoUnpaid(unpaid));
    ShopCartForRetailController* cart = unpaid.retail->shopCartController();
    const Json& byCard = unpaid.byCard;
    const QString& orderNo = unpaid.orderNo;
    HangOrderService().deleteOrderByUserId(Global::getUserId(), Global::getShopId());

    ASSERT_NO_FATAL_FAILURE(tap("tilePark"));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty(); }));
    ASSERT_NO_FATAL_FAILURE(tap("tilePark"));
    auto* parked = dialog<HangOrderDialog>();
    ASSERT_NE(parked, nullptr) << toasts.join('|').toStdString();
    QLabel* mark = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (mark = parked->findChild<QLabel*>(QStringLiteral("hangOrderUnpaidMark"))); }));
    const QString amount = NumberUtil::money(byCard.value("paidAmount", 0.0), Constant::rmb_sysbol());
    EXPECT_EQ(mark->text(), Messages::text(QStringLiteral("str_unpaid_order_mark"), {orderNo, amount}));
    auto* number = parked->findChild<QLabel*>(QStringLiteral("hangOrderNumber"));
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(number->text().endsWith(orderNo)) << number->text().toStdString();

    click(parked->findChild<QWidget*>(QStringLiteral("hangOrderCard")));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1; }));
    ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
    auto* settlement = dialog<SettlementMainPage>();
    ASSERT_NO_FATAL_FAILURE(payInCash(settlement));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    const Json kept = newestOrder();
    EXPECT_EQ(kept.value("id", Json()), byCard.value("id", Json())) << kept.dump();
    EXPECT_EQ(kept.value("isPay", Json()), Json(1)) << kept.dump();
    EXPECT_FALSE(SpUtil::getString(PrefKeys::unpaidOrders).has_value());
}

} // namespace
