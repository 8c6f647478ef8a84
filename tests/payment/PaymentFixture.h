#pragma once
// A till ready to take payments: the real payment handlers installed, a stub "OrderOffline/save"
// that saves what it gets, spoken texts recorded, printers pointed at FakePrinter ports and a
// retail cart registered.
#include "settlement/SettlementFixture.h"

#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/settlement/SettleCommonPage.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/cashier/settlement/payment/BasePaymentHandler.h"
#include "routes/cashier/settlement/payment/CountDownTimerService.h"
#include "routes/cashier/settlement/payment/PaySuccessDialog.h"
#include "routes/cashier/settlement/payment/PaymentHandlerFactory.h"
#include "routes/common/order/OfflineOrderController.h"
#include "routes/common/speech/SpeechTtsManager.h"
#include "printing/ticket/KitchenPrintTemplate.h"
#include "printing/ticket/NetworkAdapter.h"
#include "printing/ticket/PrintFeedback.h"
#include "printing/ticket/PrintQueue.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "printing/ticket/TicketTemplateConfigurationService.h"
#include "support/FakePrinter.h"
#include "support/LoopbackPrinter.h"
#include "support/RecordingSpeechEngine.h"
#include "support/TicketLineSwitches.h"
#include "utils/Clock.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/SettleTabBarItem.h"

#include <QCoroTask>
#include <QLabel>
#include <QTimer>

#include <chrono>

// The cash drawer pulse every printed sale or refund ends with.
inline const QByteArray kDrawer("\x1b\x70\x00\x50\x50", 5);

// The paper's row that starts with the text given, trimmed; empty without one.
inline QString paperRowStartingWith(const QString& paper, const QString& start)
{
    for (const QString& row : paper.split(QLatin1Char('\n')))
        if (row.trimmed().startsWith(start))
            return row.trimmed();
    return QString();
}

class PaymentTest : public SettlementTest {
protected:
    void SetUp() override
    {
        SettlementTest::SetUp();
        nav.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&nav, 5000 * testutil::patience()));
        ASSERT_TRUE(printer.listen());
        pay().userEmployeeInfo = fromJson<EmployeeInfoModel>(Json{{"id", 1}, {"isBoss", true}});
        SpeechTtsManager::_getInstance().setEngineFactory(
            [this] { return std::make_unique<RecordingSpeechEngine>(&spoken); });
        QCoro::waitFor(SpeechTtsManager::_getInstance().initTts());
        PrintFeedback::setToastHandler([this](const QString& t) { printToasts << t; });
        NetworkAdapter::setPortForTesting([this](const TicketPrinterConfiguration&) { return printer.port(); });
        BasePaymentHandler::forgetUnansweredSave();
        PaymentHandlerFactory::install();
        ShopCartForRetailController::setCurrent(&cart);
        stub.on("POST", "OrderOffline/save", [this](const BackOfficeStub::Request& r) { return save(r); });
        stub.on("GET", "OrderOffline/appList", [this](const BackOfficeStub::Request& r) { return listBooked(r); });
        stub.on("GET", "OrderOffline/info", [this](const BackOfficeStub::Request& r) { return bookedInfo(r); });
    }
    void TearDown() override
    {
        EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        ShopCartForRetailController::setCurrent(nullptr);
        SettlePaymentHandler::install({});
        NetworkAdapter::setPortForTesting(nullptr);
        PrintFeedback::setToastHandler(nullptr);
        SpeechTtsManager::_getInstance().reset();
        SpeechTtsManager::_getInstance().setEngineFactory({});
        Clock::set({});
        SettlementTest::TearDown();
    }

    // The stub back office: the body back as the saved order, or what the test set. A save
    // whose answer is dropped is booked all the same; one answered by saveReply is not.
    Reply save(const BackOfficeStub::Request& r)
    {
        bodies.push_back(r.json());
        if (saveReply && !dropSaves)
            return *saveReply;
        Json order = r.json();
        order["id"] = 9000 + int(bodies.size());
        order["orderNo"] = "XS" + std::to_string(bodies.size());
        const Json way = order.value("payWay", Json());
        order["isPay"] = way == 2 || way == 6 ? 0 : 1;
        order["isOrder"] = true;
        order = bookOnce(std::move(order), r.json().value("orderNo", Json()));
        if (dropSaves) {
            Reply dropped;
            dropped.dropConnection = true;
            return dropped;
        }
        return Reply::envelope(order, 0);
    }

    // Books order once per "macNo" and "createTime": the same attempt again is the first order,
    // and one that collects it (names its number) while it is unpaid makes it the sale as sent.
    Json bookOnce(Json order, const Json& collects = Json())
    {
        qint64 lastId = 0;
        for (Json& kept : bookedOrders) {
            if (kept.value("createTime", Json()) == order.value("createTime", Json())
                && kept.value("macNo", Json()) == order.value("macNo", Json())) {
                if (collects.is_string() && kept.value("orderNo", Json()) == collects
                    && kept.value("isPay", Json()) == 0) {
                    order["id"] = kept["id"];
                    order["orderNo"] = kept["orderNo"];
                    kept = order;
                }
                return kept;
            }
            lastId = std::max(lastId, kept.value("id", qint64(0)));
        }
        // Its details are found by its id: one of its own.
        if (order.value("id", qint64(0)) <= lastId)
            order["id"] = lastId + 1;
        bookedOrders.push_back(order);
        return order;
    }

    // The orders booked at the second asked, as a look-up reads them.
    Reply listBooked(const BackOfficeStub::Request& r) const
    {
        const std::string from
            = r.query.queryItemValue(QStringLiteral("searchStartTime"), QUrl::FullyDecoded).toStdString();
        const std::string to
            = r.query.queryItemValue(QStringLiteral("searchEndTime"), QUrl::FullyDecoded).toStdString();
        Json content = Json::array();
        for (const Json& order : bookedOrders) {
            const std::string time = order.value("createTime", std::string());
            if (time >= from && time <= to)
                content.push_back(order);
        }
        return Reply::envelope(Json{{"totalSizes", content.size()}, {"content", content}}, 0);
    }

    Reply bookedInfo(const BackOfficeStub::Request& r) const
    {
        const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
        for (const Json& order : bookedOrders)
            if (order.value("id", Json()) == id)
                return Reply::envelope(order, 0);
        return Reply::envelope(nullptr, 0);
    }

    // The stub back office books each refund as an order of its own ("TK" and its count); the
    // bodies go to into.
    void bookRefunds(std::vector<Json>& into)
    {
        stub.on("POST", "OrderOffline/refund", [this, &into](const BackOfficeStub::Request& r) {
            into.push_back(r.json());
            Json order = r.json();
            order["id"] = 70000 + int(into.size());
            order["orderNo"] = "TK" + std::to_string(into.size());
            order["isOrder"] = false;
            return Reply::envelope(bookOnce(std::move(order)), 0);
        });
    }

    // One receipt printer on FakePrinter with its sale copies and the drawer linked.
    void receiptPrinter(qint64 copies, bool drawer = true)
    {
        TicketPrinterConfiguration c;
        c.id = QStringLiteral("till");
        c.name = QStringLiteral("till");
        c.printerType = PrinterType::network;
        c.ipAddress = QStringLiteral("127.0.0.1");
        c.ticketPaperWidth = TicketPaperWidth::mm58;
        c.status = PrinterConfigurationStatus::enable;
        c.ticketPointType = TicketPointType::cashier;
        c.relationMoneyBox = drawer;
        c.printCountBean = TicketPrintCountBean{};
        c.printCountBean->offlineOrderCount = copies;
        c.printCountBean->memberRechargeCount = copies;
        c.printCountBean->returnOrderCount = copies;
        PrinterConfigurationHandler::saveConfiguration(c);
    }

    // A kitchen printer on kitchen (the sale's ticket once, its id "cook") beside the receipt
    // printer, with the kitchen template installed; the test sets PrintTemplates::kitchen() back.
    void kitchenPrinter(FakePrinter& kitchen)
    {
        KitchenPrintTemplate::install();
        ASSERT_TRUE(kitchen.listen());
        NetworkAdapter::setPortForTesting([this, &kitchen](const TicketPrinterConfiguration& c) {
            return c.id == QStringLiteral("cook") ? kitchen.port() : printer.port();
        });
        TicketPrinterConfiguration cook = loopbackPrinter(QStringLiteral("cook"), TicketPointType::kitchen);
        cook.printCountBean->offlineOrderCount = 1;
        PrinterConfigurationHandler::saveConfiguration(cook);
    }

    SettleCommonPage* open(const SettleInfoParam& order)
    {
        SettlementMainPage::open(&nav, order);
        page = waitForDialog<SettlementMainPage>();
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        SettleCommonPage* amounts = nullptr;
        EXPECT_TRUE(testutil::waitUntil(
            [&] { return (amounts = page->findChild<SettleCommonPage*>()) != nullptr && amounts->isBuildFinish(); }));
        EXPECT_TRUE(testutil::deliverPosted(2));
        return amounts;
    }

    // The retail cart's goods handed to a new settlement.
    void openCart(std::vector<GoodsBean> lines)
    {
        cart.goodsList = std::move(lines);
        open(sale(cart.findSettleGoodsList()));
        // The page's start query (unanswered here, so it toasts) ends before the cashier pays;
        // its toast is not the payment's.
        EXPECT_TRUE(testutil::waitUntil([this] { return !toasts.isEmpty() && stub.pending() == 0; }));
        EXPECT_TRUE(testutil::deliverPosted(2));
        toasts.clear();
    }

    void payWith(const char* mode)
    {
        ASSERT_NE(page, nullptr);
        click(page->findChild<SettleTabBarItem*>(QString::fromLatin1(mode)));
        auto* keyboard = page->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"));
        ASSERT_NE(keyboard, nullptr);
        click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    }

    template <class Dialog>
    Dialog* successDialog()
    {
        Dialog* dialog = waitForDialog<Dialog>();
        if (!dialog)
            ADD_FAILURE() << "no success dialog; saves " << bodies.size() << ", toasts "
                          << toasts.join(u'|').toStdString();
        holdCountDown(dialog);
        return dialog;
    }

    // The dialog's count-down runs on real seconds, which a slow machine spends before the test
    // reads it: its timer keeps running but waits an hour, and the test steps it (tick).
    static void holdCountDown(PaySuccessDialog* dialog)
    {
        CountDownTimerService* countDown = dialog ? dialog->countDownTimer() : nullptr;
        if (auto* timer = countDown ? countDown->findChild<QTimer*>() : nullptr)
            timer->setInterval(std::chrono::hours(1));
    }

    // The dialog of a save the server did not answer.
    ShowAlertDialog* notConfirmedDialog()
    {
        ShowAlertDialog* dialog = nullptr;
        EXPECT_TRUE(testutil::waitUntil([&] {
            return (dialog = nav.findChild<ShowAlertDialog*>(QStringLiteral("settleNotConfirmed"))) != nullptr;
        }));
        EXPECT_TRUE(testutil::deliverPosted(2));
        return dialog;
    }

    // The texts of a question's lines.
    static QStringList questionTexts(const QWidget* question)
    {
        QStringList said;
        for (const CommonTextLabel* text : question->findChildren<CommonTextLabel*>())
            said << text->text();
        return said;
    }

    // The unanswered save's dialog answered "later": the sale stays open, unknown.
    void checkLater()
    {
        ShowAlertDialog* notConfirmed = notConfirmedDialog();
        ASSERT_NE(notConfirmed, nullptr);
        click(notConfirmed->buttons().value(0));
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<ShowAlertDialog*>(); }));
    }

    // The received amount as its field's keys write it.
    void receive(int amount)
    {
        page->findChild<SettleCommonPage*>()->collectionField()->setText(QString::number(amount));
        EXPECT_DOUBLE_EQ(page->controller()->collectionAmount.value_or(0), double(amount));
    }

    // Steps the dialog's count-down as its timer would, without waiting a second per step.
    static void tick(PaySuccessDialog* dialog, int times)
    {
        QPointer<PaySuccessDialog> alive(dialog);
        for (int i = 0; i < times && alive; ++i)
            alive->countDownTimer()->tick();
    }

    // The settlement the customer display was last shown.
    Json lastSettlementShown() const
    {
        for (auto it = messages.rbegin(); it != messages.rend(); ++it)
            if (it->code == SubScreenMessage::settleChanged && it->message.contains("collection"))
                return it->message;
        return nullptr;
    }

    QString label(QWidget* parent, const char* name) const
    {
        auto* l = parent->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QString();
    }

    FakePrinter printer;
    ShopCartForRetailController cart;
    SettlementMainPage* page = nullptr;
    std::vector<Json> bodies;
    // What the stub booked, once per attempt.
    std::vector<Json> bookedOrders;
    std::optional<Reply> saveReply;
    // Every save goes unanswered (the client's own resend included) while set.
    bool dropSaves = false;
    QStringList spoken;
    QStringList printToasts;
};
