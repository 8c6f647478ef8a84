// The README's online-order road on the demo back office, as a new user walks it: the
// reminder on, the demo printer as receipt printer with "Online orders" ticked and a kitchen
// printer. A mall delivery arrives at the first poll and waits to be accepted (announced, a red
// dot in the takeout list); a scan-to-order order made through "/demo/takeout/new" is announced
// as received and its receipt and kitchen ticket come out. The waiting delivery is then opened,
// accepted (its tickets come out), sent and completed.
#include "DemoShellFixture.h"

#include "EscPosText.h"
#include "app/ProgramHooks.h"
#include "printing/ticket/NetworkAdapter.h"
#include "printing/ticket/PrintQueue.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/common/speech/SpeechTtsManager.h"
#include "routes/takeout/TakeOutNewOrderPullWorker.h"
#include "routes/takeout/TakeOutOrderPage.h"
#include "support/FakePrinter.h"
#include "support/LoopbackPrinter.h"
#include "support/RecordingSpeechEngine.h"
#include "utils/PrefKeys.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>

#include <deque>

using namespace shelltest;

namespace {

class TakeOutWalk : public DemoShellFixture {
protected:
    void SetUp() override
    {
        DemoShellFixture::SetUp();
        installProgramHooks();
        ASSERT_TRUE(receipt.listen());
        ASSERT_TRUE(kitchen.listen());
        NetworkAdapter::setPortForTesting([this](const TicketPrinterConfiguration& c) {
            return c.id == QStringLiteral("kitchen") ? kitchen.port() : receipt.port();
        });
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
        EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        DemoShellFixture::TearDown();
        TakeOutNewOrderPullWorker::setScheduler({});
        SpeechTtsManager::_getInstance().reset();
        SpeechTtsManager::_getInstance().setEngineFactory({});
        NetworkAdapter::setPortForTesting(nullptr);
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

    // POST "/demo/takeout/new" as the README says; the number of the order made.
    QString newOrder(const QByteArray& body)
    {
        QNetworkAccessManager nam;
        QUrl url(QString::fromUtf8(qgetenv("KORVANE_API_BASE")));
        url.setPath(QStringLiteral("/demo/takeout/new"));
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = nam.post(request, body);
        testutil::waitUntil([reply] { return reply->isFinished(); });
        const Json answer = Json::parse(reply->readAll().toStdString(), nullptr, false);
        reply->deleteLater();
        return answer.is_object() && answer.contains("orderNo")
            ? QString::fromStdString(answer["orderNo"].get<std::string>())
            : QString();
    }

    QStringList rowNumbers() const
    {
        QStringList out;
        for (QLabel* l : window->findChildren<QLabel*>(QStringLiteral("takeOutRowNumber")))
            out << l->text();
        return out;
    }

    FakePrinter receipt;
    FakePrinter kitchen;
    QStringList spoken;
    std::deque<std::pair<int, TakeOutNewOrderPullWorker::Step>> ticks;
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
    testutil::spin(100);
    EXPECT_TRUE(receipt.allBytes().isEmpty()); // printed once it is accepted

    // A scan-to-order order made now is received at once and printed.
    const QString scanNo = newOrder(R"({"source": 5})");
    ASSERT_FALSE(scanNo.isEmpty());
    tick();
    ASSERT_TRUE(receipt.waitForClosed(1, 5000));
    ASSERT_TRUE(kitchen.waitForClosed(1, 5000));
    EXPECT_EQ(spoken.last(), Messages::text("str_nyzdjlygxdl"));
    const QString paper = escpostext::render(receipt.allBytes());
    EXPECT_TRUE(paper.contains(scanNo)) << paper.toStdString();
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
    ShowAlertDialog* question = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (question = window->findChild<ShowAlertDialog*>()) != nullptr; }));
    testutil::spin(50);
    click(question->buttons()[1]);
    QPushButton* complete = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (complete = window->findChild<QPushButton*>(QStringLiteral("takeOutComplete"))) != nullptr; },
        10000));
    testutil::waitUntil([&] { return complete->isVisible() && !slot()->isBlocking(); });
    saveArtifact(QStringLiteral("takeout-details.png"));
    testutil::waitUntil([&] { return !slot()->isBlocking(); });
    click(complete);
    question = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (question = window->findChild<ShowAlertDialog*>()) != nullptr; }));
    testutil::spin(50);
    click(question->buttons()[1]);
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return window->findChild<QPushButton*>(QStringLiteral("takeOutComplete")) == nullptr; }, 10000));
    for (const Json& o : demo->takeOut().orders())
        if (o["orderNo"] == waitingNo.toStdString()) {
            EXPECT_EQ(o["status"], 5);
        }
}
