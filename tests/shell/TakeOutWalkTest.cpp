// The README's online-order road on the demo back office, as a new user walks it: the
// reminder on, the demo printer as receipt printer with "Online orders" ticked and a kitchen
// printer. A mall delivery arrives at the first poll and waits to be accepted (announced, a red
// dot in the takeout list); a scan-to-order order made through "/demo/takeout/new" is announced
// as received and its receipt and kitchen ticket come out. The waiting delivery is then opened,
// accepted (its tickets come out), sent and completed.
#include "LosingGateway.h"
#include "PrinterShellFixture.h"

#include "EscPosText.h"
#include "app/ProgramHooks.h"
#include "common/Constant.h"
#include "common/Global.h"
#include "printing/ticket/NetworkAdapter.h"
#include "printing/ticket/PrintQueue.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "routes/base/SmartRefreshListWidget.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/dialog/CommonSingleSelectDialog.h"
#include "routes/common/dialog/UnknownAttemptsDialog.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/order/page/OrderPage.h"
#include "routes/common/database/takeout/service/TakeOutNewOrderService.h"
#include "routes/common/database/takeout/service/TakeOutWaitReceiptOrderService.h"
#include "routes/common/speech/SpeechTtsManager.h"
#include "routes/takeout/TakeOutNewOrderPullWorker.h"
#include "routes/takeout/TakeOutOrderDetailsPage.h"
#include "routes/takeout/TakeOutOrderPage.h"
#include "routes/takeout/TakeOutOrderRefundGoodsItemWidget.h"
#include "routes/takeout/TakeOutOrderRefundPage.h"
#include "routes/takeout/TakeOutRefundConvertCashDialog.h"
#include "routes/takeout/TakeOutRefundGuideDialog.h"
#include "widgets/NumberSettingWidget.h"
#include "widgets/input/CommonEditTextWidget.h"
#include "support/FakePrinter.h"
#include "support/LoopbackPrinter.h"
#include "support/RecordingSpeechEngine.h"
#include "utils/NumberUtil.h"
#include "utils/PrefKeys.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <deque>
#include <functional>

using namespace shelltest;

namespace {

class TakeOutWalk : public PrinterShellFixture {
protected:
    void SetUp() override
    {
        PrinterShellFixture::SetUp();
        TicketPrinterConfiguration cashier = loopbackPrinter(QStringLiteral("receipt"));
        cashier.printCountBean->networkOrderCount = 1;
        PrinterConfigurationHandler::saveConfiguration(cashier);
        TicketPrinterConfiguration cook = loopbackPrinter(QStringLiteral("kitchen"), TicketPointType::kitchen);
        // A kitchen printer prints online orders while its checkout receipt is ticked.
        cook.printCountBean->offlineOrderCount = 1;
        PrinterConfigurationHandler::saveConfiguration(cook);
        SpeechTtsManager::_getInstance().setEngineFactory(
            [this] { return std::make_unique<RecordingSpeechEngine>(&spoken); });
        TakeOutNewOrderPullWorker::setScheduler([this](int delayMs, TakeOutNewOrderPullWorker::Step step) {
            ticks.push_back({delayMs, std::move(step)});
        });
    }
    void TearDown() override
    {
        PrinterShellFixture::TearDown();
        TakeOutNewOrderPullWorker::setScheduler({});
        SpeechTtsManager::_getInstance().reset();
        SpeechTtsManager::_getInstance().setEngineFactory({});
    }

    // The worker's next tick, run now; waits until the one after it is planned.
    void tick()
    {
        ASSERT_TRUE(testutil::waitUntil([this] { return !ticks.empty(); }, 10000));
        auto step = std::move(ticks.front().second);
        ticks.pop_front();
        step();
        ASSERT_TRUE(testutil::waitUntil([this] { return !ticks.empty(); }, 10000));
    }

    // POST to one of the demo's own doors, as the README says; its answer.
    Json demoDoor(const QString& path, const QByteArray& body)
    {
        QNetworkAccessManager nam;
        QUrl url(QString::fromUtf8(qgetenv("KORVANE_API_BASE")));
        url.setPath(path);
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = nam.post(request, body);
        testutil::waitUntil([reply] { return reply->isFinished(); });
        const Json answer = Json::parse(reply->readAll().toStdString(), nullptr, false);
        reply->deleteLater();
        return answer;
    }

    // POST "/demo/takeout/new"; the number of the order made.
    QString newOrder(const QByteArray& body)
    {
        const Json answer = demoDoor(QStringLiteral("/demo/takeout/new"), body);
        return answer.is_object() && answer.contains("orderNo")
            ? QString::fromStdString(answer["orderNo"].get<std::string>())
            : QString();
    }

    // Logged in with the reminder on, the takeout tab open with its list.
    void openListWithReminder()
    {
        HomePage* home = reachHomeShell();
        ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
        SpUtil::putBool(PrefKeys::enableReceiveTakeOutOrderMessage, true);
        home->onTabBarItemTapped(TakeOutOrderPage::kHomeIndex);
        ASSERT_TRUE(testutil::waitUntil([&] { return !rowNumbers().isEmpty(); }, 10000));
    }

    // A step's question answered yes.
    void confirmQuestion()
    {
        ShowAlertDialog* question = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            question = window->findChild<ShowAlertDialog*>();
            return question && question->isVisible();
        }));
        click(question->buttons()[1]);
    }

    QStringList rowNumbers() const
    {
        QStringList out;
        for (QLabel* l : window->findChildren<QLabel*>(QStringLiteral("takeOutRowNumber")))
            out << l->text();
        return out;
    }

    QStringList spoken;
    std::deque<std::pair<int, TakeOutNewOrderPullWorker::Step>> ticks;
};

// The README's refund roads: the receipt printer also prints returns.
class TakeOutOrderRefundPageWalk : public TakeOutWalk {
protected:
    void SetUp() override
    {
        TakeOutWalk::SetUp();
        TicketPrinterConfiguration cashier = loopbackPrinter(QStringLiteral("receipt"));
        cashier.printCountBean->networkOrderCount = 1;
        cashier.printCountBean->returnOrderCount = 1;
        PrinterConfigurationHandler::saveConfiguration(cashier);
    }

    template <class T = QWidget>
    T* shown(const QString& name) const
    {
        for (T* w : window->findChildren<T*>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    // The seeded order the walk takes, as the demo back office holds it now.
    Json demoOrder(const std::function<bool(const Json&)>& pick) const
    {
        for (const Json& o : demo->takeOut().orders())
            if (pick(o))
                return o;
        ADD_FAILURE() << "no such demo order";
        return Json::object();
    }
    Json demoOrder(const QString& no) const
    {
        return demoOrder([&](const Json& o) { return o["orderNo"] == no.toStdString(); });
    }
    // Logged in on the demo, the takeout tab open with its list.
    void openTakeOutTab()
    {
        HomePage* home = reachHomeShell();
        ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
        home->onTabBarItemTapped(TakeOutOrderPage::kHomeIndex);
        ASSERT_TRUE(testutil::waitUntil([&] { return !rowNumbers().isEmpty() && !slot()->isBlocking(); }, 10000));
    }
    // Typed into the takeout search as a person finds an order of another day.
    void search(const QString& text)
    {
        auto* field = shown<CommonEditTextWidget>(QStringLiteral("takeOutSearchField"));
        ASSERT_NE(field, nullptr);
        field->editor()->clear();
        QTest::keyClicks(field->editor(), text);
        ASSERT_NO_FATAL_FAILURE(tap("takeOutSearchButton"));
        ASSERT_TRUE(testutil::waitUntil(
            [&] {
                const QStringList numbers = shownNumbers();
                return !numbers.isEmpty() && numbers.size() == numbers.filter(text).size() && !slot()->isBlocking();
            },
            10000))
            << shownNumbers().join('|').toStdString();
        ASSERT_TRUE(allAnswered());
    }
    // The order numbers of the rows on screen.
    QStringList shownNumbers() const
    {
        QStringList out;
        for (QLabel* l : window->findChildren<QLabel*>(QStringLiteral("takeOutRowNumber")))
            if (l->isVisible())
                out << l->text();
        return out;
    }
    // The order found and opened at the right; its refund button once it shows.
    QPushButton* openWithRefund(const QString& no)
    {
        search(no);
        for (QWidget* row : window->findChildren<QWidget*>(QStringLiteral("takeOutRow")))
            if (row->isVisible() && row->findChild<QLabel*>(QStringLiteral("takeOutRowNumber"))->text().endsWith(no))
                click(row);
        QPushButton* refund = nullptr;
        testutil::waitUntil(
            [&] { return (refund = shown<QPushButton>(QStringLiteral("takeOutRefund"))) && !slot()->isBlocking(); },
            10000);
        allAnswered();
        return refund;
    }
    TakeOutOrderRefundPage* refundPage()
    {
        TakeOutOrderRefundPage* page = nullptr;
        testutil::waitUntil([&] { return (page = window->findChild<TakeOutOrderRefundPage*>()) && page->isVisible(); });
        allAnswered();
        return page;
    }
    QString detailsStatus() const
    {
        auto* details = window->findChild<TakeOutOrderDetailsPage*>();
        for (QLabel* l : details ? details->findChildren<QLabel*>() : QList<QLabel*>())
            if (l->property("statusText").isValid())
                return l->property("statusText").toString();
        return QString();
    }
    static QString labelIn(QWidget* w, const char* name)
    {
        auto* l = w ? w->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
        return l ? l->text() : QString();
    }
    // The order's refund page opened from its details (page none when it did not open); its rows.
    QList<TakeOutOrderRefundGoodsItemWidget*> openRefundPage(const QString& no, TakeOutOrderRefundPage*& page)
    {
        page = nullptr;
        QPushButton* refund = openWithRefund(no);
        EXPECT_NE(refund, nullptr) << toasts.join('|').toStdString();
        if (refund) {
            click(refund);
            page = refundPage();
        }
        return page ? page->findChildren<TakeOutOrderRefundGoodsItemWidget*>()
                    : QList<TakeOutOrderRefundGoodsItemWidget*>();
    }
    // The refund confirmed through the way dialog Dialog (its amount kept in shown) and its
    // receipt printed; the receipt's lines.
    template <class Dialog>
    QStringList confirmAndPrint(QString& shown)
    {
        receipt.clear();
        tap("takeOutRefundConfirm");
        auto* asked = dialog<Dialog>();
        if (!asked)
            return {};
        shown = labelIn(asked, "takeOutRefundDialogAmount");
        click(asked->template findChild<QWidget*>(QStringLiteral("confirmButton")));
        EXPECT_TRUE(receipt.waitForClosed(1, 5000)) << toasts.join('|').toStdString();
        return escpostext::render(receipt.allBytes()).split(QLatin1Char('\n'));
    }
    // A receipt line that holds first and ends with last; a long name takes a line of its own
    // above its figures.
    static bool printedLine(const QStringList& paper, const QString& first, const QString& last)
    {
        for (qsizetype i = 0; i < paper.size(); ++i)
            if (paper[i].contains(first)
                && (paper[i].trimmed().endsWith(last)
                    || (i + 1 < paper.size() && paper[i + 1].trimmed().endsWith(last))))
                return true;
        return false;
    }
};

// The refund roads through a gateway that can lose the demo's answer, the receipt printer linked
// to the cash drawer.
class TakeOutLostRefundWalk : public TakeOutOrderRefundPageWalk {
protected:
    void SetUp() override
    {
        TakeOutOrderRefundPageWalk::SetUp();
        postattempts::forgetAll();
        TicketPrinterConfiguration cashier = loopbackPrinter(QStringLiteral("receipt"));
        cashier.printCountBean->returnOrderCount = 1;
        cashier.relationMoneyBox = true;
        PrinterConfigurationHandler::saveConfiguration(cashier);
        ASSERT_TRUE(gateway.start(demo.get()));
    }
    void TearDown() override
    {
        TakeOutOrderRefundPageWalk::TearDown();
        postattempts::forgetAll();
    }

    // The question after a post whose answer did not come, once shown (a new one after before).
    ShowAlertDialog* notConfirmedQuestion(const QPointer<ShowAlertDialog>& before = {})
    {
        ShowAlertDialog* found = nullptr;
        testutil::waitUntil([&] {
            found = nullptr;
            for (ShowAlertDialog* d : window->findChildren<ShowAlertDialog*>(QStringLiteral("settleNotConfirmed")))
                if (d != before && d->isVisible())
                    found = d;
            return found && !slot()->isBlocking();
        });
        return found;
    }

    // The delivery of four dishes refunded whole from its refund page, its answer lost.
    void refundTheDeliveryLosingTheAnswer(Json& sale, QString& no, TakeOutOrderRefundPage*& page, QString& amount)
    {
        ASSERT_NO_FATAL_FAILURE(openTakeOutTab());
        sale = demoOrder([](const Json& o) {
            return o["orderSource"] == 5 && o["status"] == 5 && o["detailList"].size() == 4 && !o.contains("isRefund");
        });
        no = QString::fromStdString(sale.value("orderNo", std::string()));
        openRefundPage(no, page);
        ASSERT_NE(page, nullptr);
        amount = labelIn(page, "takeOutRefundAmount");

        gateway.lose = QStringLiteral("OrderOffline/refund");
        ASSERT_NO_FATAL_FAILURE(tap("takeOutRefundConfirm"));
        auto* guide = dialog<TakeOutRefundGuideDialog>();
        ASSERT_NE(guide, nullptr);
        click(guide->findChild<QWidget*>(QStringLiteral("confirmButton")));
    }

    LosingGateway gateway;
};

} // namespace

TEST_F(TakeOutWalk, AnOnlineOrderArrivesIsAnnouncedPrintedAndListed)
{
    HomePage* home = reachHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    // What 商城订单/扫码点餐提醒 / Mall order reminder stores when switched on.
    SpUtil::putBool(PrefKeys::enableReceiveTakeOutOrderMessage, true);
    home->onTabBarItemTapped(TakeOutOrderPage::kHomeIndex);
    ASSERT_TRUE(testutil::waitUntil([&] { return !rowNumbers().isEmpty(); }, 10000));

    // The first poll brings a mall delivery that waits for the cashier.
    ASSERT_EQ(ticks.front().first, 10000);
    tick();
    ASSERT_TRUE(testutil::waitUntil([&] { return !spoken.isEmpty(); }));
    EXPECT_EQ(spoken, QStringList{Messages::text("str_nyxdwmddqjsjd")});
    const Json waiting = demo->takeOut().orders()[0];
    const QString waitingNo = QString::fromStdString(waiting["orderNo"].get<std::string>());
    EXPECT_EQ(waiting["isRead"], true); // marked read on the server
    ASSERT_TRUE(testutil::waitUntil([&] { return rowNumbers().value(0).endsWith(waitingNo); }, 10000));
    QWidget* first = window->findChildren<QWidget*>(QStringLiteral("takeOutRow")).value(0);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->findChild<QWidget*>(QStringLiteral("takeOutUnreadDot")), nullptr);
    ASSERT_TRUE(allAnswered());
    EXPECT_TRUE(testutil::holdsFor([&] { return receipt.allBytes().isEmpty(); }, 200)) << "printed once it is accepted";

    // A scan-to-order order made now is received at once and printed.
    const QString scanNo = newOrder(R"({"source": 5})");
    ASSERT_FALSE(scanNo.isEmpty());
    tick();
    ASSERT_TRUE(receipt.waitForClosed(1, 5000));
    ASSERT_TRUE(kitchen.waitForClosed(1, 5000));
    EXPECT_EQ(spoken.last(), Messages::text("str_nyzdjlygxdl"));
    const QString paper = escpostext::render(receipt.allBytes());
    EXPECT_TRUE(paper.contains(scanNo)) << paper.toStdString();
    EXPECT_FALSE(paper.contains(waitingNo)) << paper.toStdString();
    EXPECT_TRUE(paper.contains(QStringLiteral("Caffe latte"))) << paper.toStdString();
    EXPECT_TRUE(escpostext::render(kitchen.allBytes()).contains(QStringLiteral("Sparkling water")));
    ASSERT_TRUE(testutil::waitUntil([&] { return rowNumbers().value(0).endsWith(scanNo); }, 10000));
    saveArtifact(QStringLiteral("takeout-list.png"));

    // The waiting delivery opened from the list: accepted, its tickets come out and it waits
    // for delivery; delivery and completion follow, each after its question.
    receipt.clear();
    kitchen.clear();
    QWidget* waitingRow = nullptr;
    for (QWidget* row : window->findChildren<QWidget*>(QStringLiteral("takeOutRow")))
        if (row->findChild<QLabel*>(QStringLiteral("takeOutRowNumber"))->text().endsWith(waitingNo))
            waitingRow = row;
    ASSERT_NE(waitingRow, nullptr);
    click(waitingRow);
    QPushButton* accept = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (accept = window->findChild<QPushButton*>(QStringLiteral("takeOutAccept"))) != nullptr; }, 10000));
    testutil::waitUntil([&] { return !slot()->isBlocking(); });
    EXPECT_EQ(waitingRow->findChild<QWidget*>(QStringLiteral("takeOutUnreadDot"))->isHidden(), true);
    click(accept);
    ASSERT_TRUE(receipt.waitForClosed(1, 5000));
    ASSERT_TRUE(kitchen.waitForClosed(1, 5000));
    EXPECT_TRUE(escpostext::render(receipt.allBytes()).contains(waitingNo));
    QPushButton* delivery = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (delivery = window->findChild<QPushButton*>(QStringLiteral("takeOutDelivery"))) != nullptr; },
        10000));
    testutil::waitUntil([&] { return !slot()->isBlocking(); });
    click(delivery);
    ASSERT_NO_FATAL_FAILURE(confirmQuestion());
    QPushButton* complete = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (complete = window->findChild<QPushButton*>(QStringLiteral("takeOutComplete"))) != nullptr; },
        10000));
    testutil::waitUntil([&] { return complete->isVisible() && !slot()->isBlocking(); });
    saveArtifact(QStringLiteral("takeout-details.png"));
    testutil::waitUntil([&] { return !slot()->isBlocking(); });
    click(complete);
    ASSERT_NO_FATAL_FAILURE(confirmQuestion());
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return window->findChild<QPushButton*>(QStringLiteral("takeOutComplete")) == nullptr; }, 10000));
    for (const Json& o : demo->takeOut().orders())
        if (o["orderNo"] == waitingNo.toStdString()) {
            EXPECT_EQ(o["status"], 5);
        }
}

TEST_F(TakeOutWalk, AMallOrderThatCameWhileTheSettingsHadNoDataIsPrintedAtTheNextGoodTick)
{
    // A shop whose mall orders the server accepts by itself: each is printed on arrival.
    demo->takeOut().setReceipt(1);
    demo->takeOut().setEverySeconds(0);
    ASSERT_NO_FATAL_FAILURE(openListWithReminder());

    // The settings come back without data: the tick polls nothing and leaves the order unread.
    EXPECT_EQ(demoDoor(QStringLiteral("/demo/takeout/settings"), R"({"withoutData": true})")["withoutData"], true);
    // A number this terminal has not seen yet (each demo numbers its orders from the same serial).
    QString mallNo;
    for (int i = 0; i < 20 && (mallNo.isEmpty() || TakeOutWaitReceiptOrderService().contain(mallNo)); ++i)
        mallNo = newOrder(R"({"source": 6, "sendType": 1})");
    ASSERT_FALSE(mallNo.isEmpty());
    ASSERT_FALSE(TakeOutWaitReceiptOrderService().contain(mallNo));
    tick();
    ASSERT_TRUE(allAnswered());
    EXPECT_TRUE(testutil::holdsFor([&] { return receipt.allBytes().isEmpty() && spoken.isEmpty(); }, 200))
        << spoken.join('|').toStdString();

    // The next tick with settings takes it in: announced, printed and marked read.
    demoDoor(QStringLiteral("/demo/takeout/settings"), R"({"withoutData": false})");
    tick();
    ASSERT_TRUE(testutil::waitUntil([&] { return escpostext::render(receipt.allBytes()).contains(mallNo); }, 10000));
    EXPECT_TRUE(spoken.contains(Messages::text("str_nyzdjlygxdl")));
    for (const Json& o : demo->takeOut().orders())
        if (o["orderNo"] == mallNo.toStdString()) {
            EXPECT_EQ(o["isRead"], true);
        }
}

TEST_F(TakeOutWalk, NewOrdersComeInAtTheTopOfTheListWhileAnOrderIsOpen)
{
    demo->takeOut().setEverySeconds(0);
    ASSERT_NO_FATAL_FAILURE(openListWithReminder());
    tick();
    ASSERT_TRUE(testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); }, 10000));
    auto* list = window->findChild<SmartRefreshListWidget*>(QStringLiteral("takeOutRefresh"));
    ASSERT_NE(list, nullptr);
    QWidget* view = list->scrollArea()->viewport();
    // The row of an order with its top inside the list's view, with its unread dot.
    const auto seenWithDot = [&](const QString& no) {
        for (QWidget* row : window->findChildren<QWidget*>(QStringLiteral("takeOutRow"))) {
            if (!row->isVisible() || !row->findChild<QLabel*>(QStringLiteral("takeOutRowNumber"))->text().endsWith(no))
                continue;
            const int top = row->mapTo(view, QPoint(0, 0)).y();
            auto* dot = row->findChild<QWidget*>(QStringLiteral("takeOutUnreadDot"));
            return top >= 0 && top + row->height() <= view->height() && dot && !dot->isHidden();
        }
        return false;
    };

    // The list at its top, the cashier opens its first order.
    QWidget* first = window->findChildren<QWidget*>(QStringLiteral("takeOutRow")).value(0);
    ASSERT_NE(first, nullptr);
    click(first);
    ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<TakeOutOrderDetailsPage*>() != nullptr; }, 10000));
    ASSERT_TRUE(testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); }, 10000));

    // Three deliveries come in and the next poll announces them: the list shows them first,
    // unread, in view.
    // Numbers this terminal has not seen yet (each demo numbers its orders from the same serial).
    QStringList arrived;
    for (int i = 0; i < 40 && arrived.size() < 3; ++i) {
        const QString no = newOrder(R"({"source": 6, "sendType": 0})");
        ASSERT_FALSE(no.isEmpty());
        if (!TakeOutWaitReceiptOrderService().contain(no)
            && !TakeOutNewOrderService().queryOrderReadStatus(Global::getShopId(), no))
            arrived << no;
    }
    ASSERT_EQ(arrived.size(), 3);
    tick();
    ASSERT_TRUE(testutil::waitUntil(
        [&] {
            return seenWithDot(arrived[0]) && seenWithDot(arrived[1]) && seenWithDot(arrived[2])
                && !list->headerShown();
        },
        10000))
        << rowNumbers().join('|').toStdString();
    EXPECT_EQ(list->scrollArea()->verticalScrollBar()->value(), 0);
    saveArtifact(QStringLiteral("takeout-new-orders.png"));
}

TEST_F(TakeOutOrderRefundPageWalk, ATeaOfTheTableOrderGoesBackToWeChatWithItsAddOns)
{
    ASSERT_NO_FATAL_FAILURE(openTakeOutTab());
    // The README's table order paid by WeChat: two milk teas with pearls and jelly, one more drink.
    const Json sale = demoOrder([](const Json& o) {
        return o["orderSource"] == 5 && o["status"] == 5 && o["detailList"].size() == 4 && !o.contains("isRefund");
    });
    const QString no = QString::fromStdString(sale.value("orderNo", std::string()));
    QPushButton* refund = openWithRefund(no);
    ASSERT_NE(refund, nullptr) << toasts.join('|').toStdString();
    EXPECT_EQ(refund->text(), Messages::text("str_tuikuan"));
    EXPECT_EQ(detailsStatus(), Messages::text("str_take_out_order_status_completed"));
    click(refund);
    TakeOutOrderRefundPage* page = refundPage();
    ASSERT_NE(page, nullptr);
    QList<TakeOutOrderRefundGoodsItemWidget*> rows = page->findChildren<TakeOutOrderRefundGoodsItemWidget*>();
    ASSERT_EQ(rows.size(), 2);
    auto* tea = rows[0];
    EXPECT_EQ(labelIn(tea, "refundColumn0"), QString::fromStdString(sale["detailList"][0]["name"].get<std::string>()));
    EXPECT_TRUE(labelIn(tea, "takeOutRefundGoodsAddOns").contains(QStringLiteral("Pearls")))
        << labelIn(tea, "takeOutRefundGoodsAddOns").toStdString();
    // The practice keeps a separator from its label, as the orders tab's rows do.
    const QString practice = labelIn(tea, "takeOutRefundGoodsPractice");
    EXPECT_TRUE(practice.startsWith(Messages::text("str_goods_info_practice_hint") + QStringLiteral(": ")))
        << practice.toStdString();
    // Everything ticked: the whole paid amount.
    EXPECT_EQ(labelIn(page, "takeOutRefundAmount"), NumberUtil::money(sale["paidAmount"].get<double>()));

    // One tea of two (its pearls and jelly go with it) and the other drink left out.
    click(tea->stepper()->reduceCell());
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return labelIn(page, "takeOutRefundAmount") != NumberUtil::money(sale["paidAmount"].get<double>()); }));
    // The rows may be drawn again for the change.
    ASSERT_TRUE(testutil::deliverPosted(2));
    rows = page->findChildren<TakeOutOrderRefundGoodsItemWidget*>();
    for (TakeOutOrderRefundGoodsItemWidget* row : rows)
        if (row->isVisible() && labelIn(row, "refundColumn0") != labelIn(rows[0], "refundColumn0"))
            click(row->findChild<QWidget*>(QStringLiteral("refundGoodsSelect")));
    const QString three = Messages::text("str_gjspth", {QStringLiteral("3")});
    ASSERT_TRUE(testutil::waitUntil([&] { return labelIn(page, "takeOutRefundNumber") == three; }))
        << labelIn(page, "takeOutRefundNumber").toStdString();
    const QString amount = labelIn(page, "takeOutRefundAmount");
    saveArtifact(QStringLiteral("takeout-refund.png"));

    // Back to the paying channel: the refund receipt comes out and the pane goes back.
    receipt.clear();
    ASSERT_NO_FATAL_FAILURE(tap("takeOutRefundConfirm"));
    auto* guide = dialog<TakeOutRefundGuideDialog>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(labelIn(guide, "takeOutRefundDialogAmount"), Constant::rmb_sysbol() + amount);
    click(guide->findChild<QWidget*>(QStringLiteral("confirmButton")));
    ASSERT_TRUE(receipt.waitForClosed(1, 5000)) << toasts.join('|').toStdString();
    const QString paper = escpostext::render(receipt.allBytes());
    const QString teaName = QString::fromStdString(sale["detailList"][0]["name"].get<std::string>());
    for (const QString& line : QStringList{teaName, amount})
        EXPECT_TRUE(paper.contains(line)) << line.toStdString() << "\n" << paper.toStdString();
    EXPECT_FALSE(paper.contains(QString::fromStdString(sale["detailList"][3]["name"].get<std::string>())))
        << paper.toStdString();
    ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<TakeOutOrderRefundPage*>() == nullptr; }));

    // The order stays completed, refunded once: no refund button any more.
    ASSERT_TRUE(testutil::waitUntil(
        [&] {
            return !slot()->isBlocking() && window->findChild<TakeOutOrderDetailsPage*>()
                && !shown(QStringLiteral("takeOutRefund"));
        },
        10000));
    EXPECT_EQ(detailsStatus(), Messages::text("str_take_out_order_status_completed"));
    const Json after = demoOrder(no);
    EXPECT_EQ(after["isRefund"], 1);
    EXPECT_EQ(NumberUtil::money(after["refundAmount"].get<double>()), amount);
    // Its refund order is listed, refunded, for the amount given back.
    search(QStringLiteral("TH"));
    ASSERT_EQ(shownNumbers().size(), 1);
    QWidget* listed = shown(QStringLiteral("takeOutRow"));
    EXPECT_EQ(labelIn(listed, "takeOutRowStatus"), Messages::text("str_take_out_order_status_refunded"));
    EXPECT_TRUE(labelIn(listed, "takeOutRowAmount").contains(amount))
        << labelIn(listed, "takeOutRowAmount").toStdString();
    const QString refundNo = shownNumbers()[0].mid(shownNumbers()[0].indexOf(QStringLiteral("TH")));
    EXPECT_EQ(demoOrder(refundNo)["originalOrderNo"], sale["orderNo"]);
}

TEST_F(TakeOutOrderRefundPageWalk, AFailedRefundIsStoppedAndPaidOutInCash)
{
    ASSERT_NO_FATAL_FAILURE(openTakeOutTab());
    const Json failed
        = demoOrder([](const Json& o) { return o["status"] == 8 && o.value("refundFail", Json()) == true; });
    const QString no = QString::fromStdString(failed.value("orderNo", std::string()));
    QPushButton* refund = openWithRefund(no);
    ASSERT_NE(refund, nullptr) << toasts.join('|').toStdString();
    EXPECT_EQ(refund->text(), Messages::text("str_zhuanxianjintuikuan"));
    EXPECT_EQ(detailsStatus(), Messages::text("str_take_out_order_status_refund_failed"));
    click(refund);
    TakeOutOrderRefundPage* page = refundPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(tap("takeOutRefundConfirm"));
    auto* question = dialog<TakeOutRefundConvertCashDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(labelIn(question, "takeOutRefundDialogAmount"),
              Constant::rmb_sysbol() + NumberUtil::money(failed["paidAmount"].get<double>()));
    click(question->findChild<QWidget*>(QStringLiteral("confirmButton")));
    ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<TakeOutOrderRefundPage*>() == nullptr; }));
    ASSERT_TRUE(testutil::waitUntil(
        [&] {
            return !slot()->isBlocking() && detailsStatus() == Messages::text("str_take_out_order_status_refunded");
        },
        10000))
        << detailsStatus().toStdString();
    EXPECT_EQ(shown(QStringLiteral("takeOutRefund")), nullptr);
    const Json after = demoOrder(no);
    EXPECT_EQ(after["status"], 7);
    EXPECT_EQ(after["refundFail"], false);
}

TEST_F(TakeOutOrderRefundPageWalk, ALatteAndAWaterWhoseTaxIsInTheirPricesGoBackAtWhatWasPaidForThem)
{
    ASSERT_NO_FATAL_FAILURE(openTakeOutTab());
    // The README's taxed table order: a latte 22.00 and two waters 11.00, their taxes in the
    // prices, paid 33.00 by WeChat.
    const Json sale = demoOrder([](const Json& o) {
        return o["orderSource"] == 5 && o["status"] == 5 && o["detailList"].size() == 2
            && o.value("rateAmount", 0.0) > 0 && !o.contains("isRefund");
    });
    const QString no = QString::fromStdString(sale.value("orderNo", std::string()));
    ASSERT_EQ(NumberUtil::money(sale["paidAmount"].get<double>()), QStringLiteral("33.00"));
    TakeOutOrderRefundPage* page = nullptr;
    const QList<TakeOutOrderRefundGoodsItemWidget*> rows = openRefundPage(no, page);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(rows.size(), 2);
    // The latte and one water of two: what was paid for them, nothing on top.
    click(rows[1]->stepper()->reduceCell());
    ASSERT_TRUE(testutil::waitUntil([&] { return labelIn(page, "takeOutRefundAmount") == QStringLiteral("27.50"); }))
        << labelIn(page, "takeOutRefundAmount").toStdString();

    QString asked;
    const QStringList paper = confirmAndPrint<TakeOutRefundGuideDialog>(asked);
    EXPECT_EQ(asked, Constant::rmb_sysbol() + QStringLiteral("27.50"));
    ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<TakeOutOrderRefundPage*>() == nullptr; }));

    // The demo booked the offer; the receipt's rows are what each line gave back and come to it.
    EXPECT_EQ(NumberUtil::money(demoOrder(no)["refundAmount"].get<double>()), QStringLiteral("27.50"));
    const QString latte = QString::fromStdString(sale["detailList"][0]["name"].get<std::string>());
    const QString water = QString::fromStdString(sale["detailList"][1]["name"].get<std::string>());
    EXPECT_TRUE(printedLine(paper, latte, QStringLiteral("22.00"))) << paper.join('\n').toStdString();
    EXPECT_TRUE(printedLine(paper, water, QStringLiteral("5.50"))) << paper.join('\n').toStdString();
    EXPECT_TRUE(printedLine(paper, Messages::text("str_tuihuojine8"), QStringLiteral("27.50")))
        << paper.join('\n').toStdString();
}

TEST_F(TakeOutOrderRefundPageWalk, TwoTeasSharingOneLineOfPearlsReturnItOnce)
{
    ASSERT_NO_FATAL_FAILURE(openTakeOutTab());
    // The README's self-pickup of yesterday: a pearl milk tea (15.00) and a jasmine milk tea
    // (14.00), both topped from one line of two portions of pearls (4.00).
    const Json sale = demoOrder([](const Json& o) {
        for (const Json& line : o["detailList"])
            if (line["name"] == "Pearls" && line["count"] == 2)
                return o["status"] == 5 && o["detailList"].size() == 3;
        return false;
    });
    const QString no = QString::fromStdString(sale.value("orderNo", std::string()));
    TakeOutOrderRefundPage* page = nullptr;
    const QList<TakeOutOrderRefundGoodsItemWidget*> rows = openRefundPage(no, page);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(labelIn(page, "takeOutRefundAmount"), QStringLiteral("33.00"));
    // The jasmine tea left out: the pearl milk tea with its one portion.
    click(rows[1]->findChild<QWidget*>(QStringLiteral("refundGoodsSelect")));
    ASSERT_TRUE(testutil::waitUntil([&] { return labelIn(page, "takeOutRefundAmount") == QStringLiteral("17.00"); }))
        << labelIn(page, "takeOutRefundAmount").toStdString();
    QString asked;
    const QStringList paper = confirmAndPrint<TakeOutRefundGuideDialog>(asked);
    EXPECT_EQ(asked, Constant::rmb_sysbol() + QStringLiteral("17.00"));
    ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<TakeOutOrderRefundPage*>() == nullptr; }));
    // The demo booked it, and the receipt says it.
    EXPECT_EQ(NumberUtil::money(demoOrder(no)["refundAmount"].get<double>()), QStringLiteral("17.00"));
    EXPECT_TRUE(printedLine(paper, Messages::text("str_tuihuojine8"), QStringLiteral("17.00")))
        << paper.join('\n').toStdString();
}

TEST_F(TakeOutOrderRefundPageWalk, TwoTeasSharingOneLineOfPearlsShowAndReprintWhatWasPaid)
{
    ASSERT_NO_FATAL_FAILURE(openTakeOutTab());
    // The README's self-pickup of yesterday: 15.00 and 14.00 of tea topped from one line of two
    // portions of pearls, 33.00 paid. Each tea shows its own portion: 17.00 and 16.00.
    const Json sale = demoOrder([](const Json& o) {
        for (const Json& line : o["detailList"])
            if (line["name"] == "Pearls" && line["count"] == 2)
                return o["status"] == 5 && o["detailList"].size() == 3;
        return false;
    });
    const QString no = QString::fromStdString(sale.value("orderNo", std::string()));
    EXPECT_TRUE(no.endsWith(QStringLiteral("0018"))) << no.toStdString();
    ASSERT_NE(openWithRefund(no), nullptr) << toasts.join('|').toStdString();
    QList<QWidget*> rows;
    for (QWidget* row : window->findChild<TakeOutOrderDetailsPage*>()->findChildren<QWidget*>("takeOutGoodsRow"))
        if (row->isVisible())
            rows << row;
    ASSERT_EQ(rows.size(), 2);
    const char* const paid[] = {"17.00", "16.00"};
    for (int i = 0; i < 2; ++i) {
        QStringList cells;
        for (QLabel* l : rows[i]->findChildren<QLabel*>())
            cells << l->text();
        EXPECT_TRUE(cells.contains(QString::fromLatin1(paid[i]))) << cells.join('|').toStdString();
        EXPECT_FALSE(cells.contains(QStringLiteral("19.00")) || cells.contains(QStringLiteral("18.00")))
            << cells.join('|').toStdString();
    }

    // The reprinted receipt on the receipt printer says the same.
    receipt.clear();
    ASSERT_NO_FATAL_FAILURE(tap("takeOutPrint"));
    auto* choice = dialog<CommonSingleSelectDialog>();
    ASSERT_NE(choice, nullptr);
    choice->onTapRow(0);
    ASSERT_TRUE(receipt.waitForClosed(1, 5000)) << toasts.join('|').toStdString();
    const QStringList paper = escpostext::render(receipt.allBytes()).split(QLatin1Char('\n'));
    for (int i = 0; i < 2; ++i) {
        const QString name = QString::fromStdString(sale["detailList"][size_t(i)]["name"].get<std::string>());
        EXPECT_TRUE(printedLine(paper, name, QString::fromLatin1(paid[i]))) << paper.join('\n').toStdString();
    }
    EXPECT_FALSE(paper.join('\n').contains(QStringLiteral("19.00"))) << paper.join('\n').toStdString();
}

TEST_F(TakeOutOrderRefundPageWalk, ATaxedDeliveryPointsPaidPartOfGoesBackAtWhatEachLineWasPaid)
{
    ASSERT_NO_FATAL_FAILURE(openTakeOutTab());
    // The README's delivery on its way: a latte 22.00 and two waters 11.00 (2.31 of taxes in
    // the prices), 1.00 paid by points and 5.00 of fee, 37.00 paid. Completed, then refunded whole.
    const Json sale = demoOrder([](const Json& o) {
        return o["status"] == 9 && o["detailList"].size() == 2 && o.contains("pointDeductionAmount");
    });
    const QString no = QString::fromStdString(sale.value("orderNo", std::string()));
    ASSERT_EQ(NumberUtil::money(sale["paidAmount"].get<double>()), QStringLiteral("37.00"));
    search(no);
    click(shown(QStringLiteral("takeOutRow")));
    QPushButton* complete = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (complete = shown<QPushButton>(QStringLiteral("takeOutComplete"))) && !slot()->isBlocking(); },
        10000));
    click(complete);
    ASSERT_NO_FATAL_FAILURE(confirmQuestion());
    ASSERT_TRUE(testutil::waitUntil([&] { return demoOrder(no)["status"] == 5; }, 10000));
    TakeOutOrderRefundPage* page = nullptr;
    const QList<TakeOutOrderRefundGoodsItemWidget*> rows = openRefundPage(no, page);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(rows.size(), 2);
    // Each row its share of the 32.00 paid for the goods, the fee beside them.
    EXPECT_EQ(labelIn(page, "takeOutRefundAmount"), QStringLiteral("37.00"));
    EXPECT_EQ(labelIn(rows[0], "refundGoodsAmount"), QStringLiteral("21.34"));
    EXPECT_EQ(labelIn(rows[1], "refundColumn4"), QStringLiteral("5.33"));
    EXPECT_EQ(labelIn(rows[1], "refundGoodsAmount"), QStringLiteral("10.66"));

    QString asked;
    const QStringList paper = confirmAndPrint<TakeOutRefundGuideDialog>(asked);
    EXPECT_EQ(asked, Constant::rmb_sysbol() + QStringLiteral("37.00"));
    const QString latte = QString::fromStdString(sale["detailList"][0]["name"].get<std::string>());
    const QString water = QString::fromStdString(sale["detailList"][1]["name"].get<std::string>());
    EXPECT_TRUE(printedLine(paper, latte, QStringLiteral("21.34"))) << paper.join('\n').toStdString();
    EXPECT_TRUE(printedLine(paper, water, QStringLiteral("10.66"))) << paper.join('\n').toStdString();
    ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<TakeOutOrderRefundPage*>() == nullptr; }));

    // The refund's details: what went back, its fee and the 2.31 of taxes it gave back.
    ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking(); }, 10000));
    search(QStringLiteral("TH"));
    ASSERT_EQ(shownNumbers().size(), 1);
    click(shown(QStringLiteral("takeOutRow")));
    ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("takeOutRefundCard")) && !slot()->isBlocking(); },
                                    10000));
    QStringList texts;
    for (QLabel* l : shown<TakeOutOrderDetailsPage>(QStringLiteral("TakeOutOrderDetailsPage"))->findChildren<QLabel*>())
        if (l->isVisible())
            texts << l->text();
    for (const QString& figure : {QStringLiteral("2.31"), QStringLiteral("37.00"), QStringLiteral("5.00")})
        EXPECT_FALSE(texts.filter(figure).isEmpty()) << figure.toStdString() << " in " << texts.join('|').toStdString();
}

TEST_F(TakeOutOrderRefundPageWalk, TaxedDrinksLessOneWaterGoBackInCashAndTheRefundKeepsWhatWentBack)
{
    ASSERT_NO_FATAL_FAILURE(openTakeOutTab());
    // The README's last self-pickup of yesterday: a latte 22.00 and two waters 11.00, their
    // taxes (1.32 and 0.99) charged on top, 35.31 paid. One water fewer goes back in cash.
    const Json sale = demoOrder([](const Json& o) {
        return o["status"] == 5 && o.value("rateAmount", 0.0) > 0 && o["detailList"].size() == 2
            && NumberUtil::money(o["paidAmount"].get<double>()) == QStringLiteral("35.31");
    });
    const QString no = QString::fromStdString(sale.value("orderNo", std::string()));
    EXPECT_TRUE(no.endsWith(QStringLiteral("0019"))) << no.toStdString();
    TakeOutOrderRefundPage* page = nullptr;
    const QList<TakeOutOrderRefundGoodsItemWidget*> rows = openRefundPage(no, page);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(rows.size(), 2);
    click(rows[1]->stepper()->reduceCell());
    ASSERT_TRUE(testutil::waitUntil([&] { return labelIn(page, "takeOutRefundAmount") == QStringLiteral("29.31"); }))
        << labelIn(page, "takeOutRefundAmount").toStdString();
    ASSERT_NO_FATAL_FAILURE(tap("takeOutRefundConfirm"));
    auto* guide = dialog<TakeOutRefundGuideDialog>();
    ASSERT_NE(guide, nullptr);
    click(guide->findChild<QWidget*>(QStringLiteral("takeOutRefundCash")));
    click(guide->findChild<QWidget*>(QStringLiteral("confirmButton")));
    ASSERT_NO_FATAL_FAILURE(payInCash(dialog<SettlementMainPage>()));
    ASSERT_NO_FATAL_FAILURE(closeSuccess());
    ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<TakeOutOrderRefundPage*>() == nullptr; }));
    EXPECT_EQ(NumberUtil::money(demoOrder(no)["refundAmount"].get<double>()), QStringLiteral("29.31"));

    // The refund's details: a latte and a water, their amounts and taxes, 29.31 in all.
    ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking(); }, 10000));
    search(QStringLiteral("TH"));
    ASSERT_EQ(shownNumbers().size(), 1);
    click(shown(QStringLiteral("takeOutRow")));
    QList<QWidget*> lines;
    ASSERT_TRUE(testutil::waitUntil(
        [&] {
            auto* details = window->findChild<TakeOutOrderDetailsPage*>();
            lines.clear();
            for (QWidget* row : details ? details->findChildren<QWidget*>("takeOutGoodsRow") : QList<QWidget*>())
                if (row->isVisible())
                    lines << row;
            return lines.size() == 2 && !slot()->isBlocking();
        },
        10000));
    const QStringList kept[] = {{"1", "22.00", "1.32"}, {"1", "5.50", "0.49"}};
    for (int i = 0; i < 2; ++i) {
        QStringList cells;
        for (QLabel* l : lines[i]->findChildren<QLabel*>())
            cells << l->text();
        for (const QString& figure : kept[i])
            EXPECT_TRUE(cells.contains(figure)) << figure.toStdString() << " in " << cells.join('|').toStdString();
        // Each unit at its price: never the sale line's 11.00 for the one water.
        EXPECT_FALSE(cells.contains(QStringLiteral("11.00"))) << cells.join('|').toStdString();
    }
    QStringList texts;
    for (QLabel* l : window->findChild<TakeOutOrderDetailsPage*>()->findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.filter(QStringLiteral("1.81")).size() > 0) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.filter(QStringLiteral("2.31")).isEmpty()) << texts.join('|').toStdString();
    // The refund's own receivable, not the sale's 33.00.
    const QStringList receivable = texts.filter(Messages::text("str_yingshou"));
    ASSERT_EQ(receivable.size(), 1) << texts.join('|').toStdString();
    EXPECT_TRUE(receivable[0].endsWith(QStringLiteral("29.31"))) << receivable[0].toStdString();
}

TEST_F(TakeOutOrderRefundPageWalk, AFailedRefundTurnedToCashShowsAndPrintsTheAmountConverted)
{
    ASSERT_NO_FATAL_FAILURE(openTakeOutTab());
    const Json failed
        = demoOrder([](const Json& o) { return o["status"] == 8 && o.value("refundFail", Json()) == true; });
    const QString no = QString::fromStdString(failed.value("orderNo", std::string()));
    const QString converted = NumberUtil::money(failed["refundAmount"].get<double>());
    TakeOutOrderRefundPage* page = nullptr;
    const QList<TakeOutOrderRefundGoodsItemWidget*> rows = openRefundPage(no, page);
    ASSERT_NE(page, nullptr);
    // The cashier leaves a line out: the stop still turns the whole failed refund into cash.
    ASSERT_GE(rows.size(), 2);
    click(rows.last()->findChild<QWidget*>(QStringLiteral("refundGoodsSelect")));
    ASSERT_TRUE(testutil::waitUntil([&] { return labelIn(page, "takeOutRefundAmount") != converted; }));

    QString asked;
    const QStringList paper = confirmAndPrint<TakeOutRefundConvertCashDialog>(asked);
    EXPECT_EQ(asked, Constant::rmb_sysbol() + converted);
    EXPECT_TRUE(printedLine(paper, Messages::text("str_tuihuojine8"), converted)) << paper.join('\n').toStdString();
    // It lists the failed refund's goods, the line left out on the page among them.
    for (const Json& line : failed["detailList"]) {
        if (line["commodityType"] == 1) {
            EXPECT_TRUE(paper.join('\n').contains(QString::fromStdString(line["name"].get<std::string>())))
                << line["name"] << paper.join('\n').toStdString();
        }
    }
    ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<TakeOutOrderRefundPage*>() == nullptr; }));
    EXPECT_EQ(NumberUtil::money(demoOrder(no)["refundAmount"].get<double>()), converted);
}

// An online order refunded to WeChat whose answer the gateway loses after the demo booked it. Look
// up in the list of payments not confirmed finds it: the refund page closes, the details show
// the order refunded with no refund button (a new search too), so no second refund can go; the
// receipt prints as the refund's own answer would, saying how the money went back, and the drawer
// stays shut, as nothing left the till.
TEST_F(TakeOutLostRefundWalk, ARefundFoundByLookUpShowsTheOrderRefundedAlsoAfterANewSearch)
{
    Json sale;
    QString no;
    QString amount;
    TakeOutOrderRefundPage* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(refundTheDeliveryLosingTheAnswer(sale, no, page, amount));
    const auto told = [&](const char* key) {
        return testutil::waitUntil([&] { return toasts.contains(Messages::text(QString::fromLatin1(key))); });
    };
    // Asked in a refund's words, as on the settlement: Later.
    ShowAlertDialog* asked = notConfirmedQuestion();
    ASSERT_NE(asked, nullptr) << toasts.join('|').toStdString();
    EXPECT_TRUE(questionText(asked).contains(Messages::text(QStringLiteral("str_refund_not_confirmed_check"))));
    click(asked->buttons().value(0));
    gateway.lose.clear();
    EXPECT_EQ(demoOrder(no)["isRefund"], 1);
    ASSERT_TRUE(testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); }));
    EXPECT_TRUE(receipt.allBytes().isEmpty());

    // The orders tab's list of payments not confirmed, where Look up finds the refund booked;
    // leaving the refund page by the menu asks first, and the cashier goes on.
    auto* home = window->findChild<HomePage*>();
    ASSERT_NE(home, nullptr);
    click(home->findChild<QWidget*>(QStringLiteral("menu_%1").arg(OrderPage::kHomeIndex)));
    ASSERT_NO_FATAL_FAILURE(confirmQuestion());
    ASSERT_TRUE(testutil::waitUntil([&] { return home->currentIndex() == OrderPage::kHomeIndex; }));
    QPushButton* listButton = unknownAttemptsButton();
    ASSERT_NE(listButton, nullptr);
    click(listButton);
    auto* list = dialog<UnknownAttemptsDialog>();
    ASSERT_NE(list, nullptr);
    click(list->findChild<QWidget*>(QStringLiteral("unknownAttemptLookUp")));
    ASSERT_TRUE(told("str_unknown_attempts_found_booked")) << toasts.join('|').toStdString();
    ASSERT_TRUE(receipt.waitForClosed(1, 5000));
    const QString paper = escpostext::render(receipt.allBytes());
    const QString way = OrderCommonHandler::settledPayWay(
        sale["payWay"].get<qint64>(),
        sale.value("paySoft", Json()).is_number() ? std::optional<qint64>(sale["paySoft"]) : std::nullopt);
    for (const QString& printed : {amount, Messages::text(QStringLiteral("str_print_refund_way")), way})
        EXPECT_TRUE(paper.contains(printed)) << printed.toStdString() << '\n' << paper.toStdString();
    EXPECT_FALSE(paper.contains(QStringLiteral("[cash drawer]"))) << paper.toStdString();
    closeDialog(list);

    // Back on the takeout tab: the order refunded, nothing left to refund, after a new search too.
    click(home->findChild<QWidget*>(QStringLiteral("menu_%1").arg(TakeOutOrderPage::kHomeIndex)));
    ASSERT_TRUE(testutil::waitUntil(
        [&] {
            return home->currentIndex() == TakeOutOrderPage::kHomeIndex && !window->findChild<TakeOutOrderRefundPage*>()
                && window->findChild<TakeOutOrderDetailsPage*>() && !slot()->isBlocking() && allAnswered()
                && !shown(QStringLiteral("takeOutRefund"));
        },
        10000));
    ASSERT_NO_FATAL_FAILURE(search(no));
    EXPECT_TRUE(testutil::holdsFor([&] { return !shown(QStringLiteral("takeOutRefund")); }, 200));
    EXPECT_EQ(NumberUtil::money(demoOrder(no)["refundAmount"].get<double>()), amount);
    EXPECT_TRUE(postattempts::unknownHere().empty());
}

// An online order refunded to WeChat whose answer the gateway loses after the demo booked it: asked
// in a refund's words; checking again while the order's record cannot be read asks again, and the
// cashier leaves it for later. The next Confirm return looks it up first and finds it booked: the
// cashier is told it was booked earlier, in a refund's words with its way and amount, never asked
// for a way to pay back; its paper prints once, as its own answer would, with no drawer; the page
// closes on the order refunded, and the demo holds the one refund.
TEST_F(TakeOutLostRefundWalk, ARefundLostThenConfirmedAgainIsToldBookedEarlierAndPrintsOnce)
{
    Json sale;
    QString no;
    QString amount;
    TakeOutOrderRefundPage* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(refundTheDeliveryLosingTheAnswer(sale, no, page, amount));
    QPointer<ShowAlertDialog> asked = notConfirmedQuestion();
    ASSERT_NE(asked, nullptr) << toasts.join('|').toStdString();
    EXPECT_EQ(questionText(asked).split(u'\n').value(0),
              Messages::text(QStringLiteral("str_refund_not_confirmed_check")));
    gateway.lose.clear();
    // Check again while the order's record cannot be read: asked again; Later.
    gateway.unreachable = QStringLiteral("OrderOffline/getOrderInfo");
    click(asked->buttons().value(1));
    ShowAlertDialog* again = notConfirmedQuestion(asked);
    ASSERT_NE(again, nullptr) << toasts.join('|').toStdString();
    click(again->buttons().value(0));
    gateway.unreachable.clear();
    ASSERT_TRUE(testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); }));
    EXPECT_TRUE(receipt.allBytes().isEmpty());
    EXPECT_EQ(postattempts::unknownHere().size(), 1u);
    EXPECT_EQ(demoOrder(no)["isRefund"], 1);

    // Confirm return again: found booked, told so; no way to pay back is offered.
    ASSERT_NO_FATAL_FAILURE(tap("takeOutRefundConfirm"));
    ShowAlertDialog* note = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        return (note = window->findChild<ShowAlertDialog*>(QStringLiteral("refundBookedEarlier"))) && note->isVisible();
    })) << toasts.join('|').toStdString();
    const QString way = OrderCommonHandler::settledPayWay(
        sale["payWay"].get<qint64>(),
        sale.value("paySoft", Json()).is_number() ? std::optional<qint64>(sale["paySoft"]) : std::nullopt);
    EXPECT_EQ(questionText(note).split(u'\n').value(0),
              Messages::text(QStringLiteral("str_refund_booked_earlier"), {way, Constant::rmb_sysbol() + amount}));
    EXPECT_EQ(window->findChild<TakeOutRefundGuideDialog*>(), nullptr);
    click(note->buttons().value(0));
    ASSERT_TRUE(receipt.waitForClosed(1, 5000));
    ASSERT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
    const QString paper = escpostext::render(receipt.allBytes());
    EXPECT_EQ(paper.count(Messages::text(QStringLiteral("str_print_refund_way"))), 1) << paper.toStdString();
    for (const QString& printed : {amount, way})
        EXPECT_TRUE(paper.contains(printed)) << printed.toStdString() << '\n' << paper.toStdString();
    EXPECT_FALSE(paper.contains(QStringLiteral("[cash drawer]"))) << paper.toStdString();

    // The order refunded, nothing left to refund; the demo holds one refund of its amount.
    ASSERT_TRUE(testutil::waitUntil(
        [&] {
            return !window->findChild<TakeOutOrderRefundPage*>() && window->findChild<TakeOutOrderDetailsPage*>()
                && !slot()->isBlocking() && allAnswered() && !shown(QStringLiteral("takeOutRefund"));
        },
        10000));
    EXPECT_EQ(NumberUtil::money(demoOrder(no)["refundAmount"].get<double>()), amount);
    EXPECT_TRUE(postattempts::unknownHere().empty());
}
