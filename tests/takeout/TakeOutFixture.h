/*
 * Builds the surroundings the takeout tests run in and drives the new-order worker without real
 * waiting. The scheduler hook set in SetUp puts each step the worker plans into a queue; tick()
 * takes the front one, moves the test clock by its delay, runs it and waits for the next. The
 * hooks for clock, scheduler, speech engine and printer port are process-wide, so TearDown takes
 * them out again. A worker test first sets the server answers, then calls startWorker() and
 * tick(), and looks at the requests, spoken texts, toasts and printer bytes gathered meanwhile.
 */
#pragma once
// A logged-in terminal (shop 7) with its record store in a temporary folder, speech recorded,
// a receipt and a kitchen printer on loopback FakePrinters, every toast of the window kept,
// and the new-order worker's ticks stepped by hand on the test clock.
#include "languagepack/Messages.h"
#include "printing/ticket/KitchenPrintTemplate.h"
#include "printing/ticket/PrintTemplates.h"
#include "printing/ticket/RefundOrderPrintTemplate.h"
#include "printing/ticket/TakeOutOrderPrintTemplate.h"
#include "printing/ticket/TakeOutRefundOrderPrintTemplate.h"
#include "printing/ticket/NetworkAdapter.h"
#include "printing/ticket/PrintQueue.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "routes/base/Navigator.h"
#include "routes/base/OverlaySlot.h"
#include "routes/common/database/DataBaseManager.h"
#include "routes/common/speech/SpeechTtsManager.h"
#include "routes/takeout/TakeOutNewOrderPullWorker.h"
#include "support/FakePrinter.h"
#include "support/LoggedInFixture.h"
#include "support/LoopbackPrinter.h"
#include "support/RecordingSpeechEngine.h"
#include "utils/Clock.h"
#include "utils/PrefKeys.h"

#include <QCoroTask>
#include <QDateTime>
#include <QTest>
#include <QWidget>

#include <deque>

class TakeOutTest : public LoggedInTest {
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(DataBaseManager::getInstance().initStore(dir.path()));
        // The lambda reads the member at each call, so a test moves time just by writing to now.
        Clock::set([this] { return now; });
        // A planned step is queued with its delay and not run, so no timer fires behind the test's
        // back.
        TakeOutNewOrderPullWorker::setScheduler([this](int delayMs, TakeOutNewOrderPullWorker::Step step) {
            steps.push_back({delayMs, std::move(step)});
        });
        SpeechTtsManager::_getInstance().setEngineFactory(
            [this] { return std::make_unique<RecordingSpeechEngine>(&spoken); });
        // The engine factory has to be in place before this call, so that speech ends up in spoken
        // and not in a real engine.
        QCoro::waitFor(SpeechTtsManager::_getInstance().initTts());
        // The shop's ticket layouts: a printer gets a job only when there is something to print.
        TakeOutOrderPrintTemplate::install();
        KitchenPrintTemplate::install();
        RefundOrderPrintTemplate::install();
        TakeOutRefundOrderPrintTemplate::install();
        ASSERT_TRUE(receipt.listen());
        ASSERT_TRUE(kitchen.listen());
        // Both printers sit on the loopback address, so the port is what tells them apart;
        // anything that is not a kitchen point goes to the receipt printer.
        NetworkAdapter::setPortForTesting([this](const TicketPrinterConfiguration& c) {
            return c.ticketPointType == TicketPointType::kitchen ? kitchen.port() : receipt.port();
        });
        window.resize(1440, 810);
        window.push(new QWidget);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000 * testutil::patience()));
        auto* slot = OverlaySlot::of(&window);
        // The slot is sender and context at once, so the connection ends with it. Each change to a
        // toast appends its text, which lets a test count toasts.
        QObject::connect(slot, &OverlaySlot::contentChanged, slot, [this, slot](OverlaySlot::Content c) {
            if (c == OverlaySlot::Content::Toast)
                toasts << slot->text();
        });
    }

    void TearDown() override
    {
        // Jobs still queued need the fake printers and the port hook, so the queue has to drain
        // before either goes.
        EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }, 10000));
        delete worker;
        while (window.canPop())
            window.pop();
        NetworkAdapter::setPortForTesting(nullptr);
        PrintTemplates::takeOut() = nullptr;
        PrintTemplates::kitchen() = nullptr;
        PrintTemplates::refund() = nullptr;
        PrintTemplates::takeOutRefund() = nullptr;
        SpeechTtsManager::_getInstance().reset();
        SpeechTtsManager::_getInstance().setEngineFactory({});
        // The hooks capture this fixture; left in place they would be called with a dangling
        // pointer in the next test.
        TakeOutNewOrderPullWorker::setScheduler({});
        Clock::set({});
        DataBaseManager::getInstance().closeStore();
        LoggedInTest::TearDown();
    }

    // A receipt printer with one online-order copy and a kitchen printer.
    void addPrinters()
    {
        TicketPrinterConfiguration cashier = loopbackPrinter(QStringLiteral("front"));
        cashier.printCountBean->networkOrderCount = 1;
        PrinterConfigurationHandler::saveConfiguration(cashier);
        TicketPrinterConfiguration cook = loopbackPrinter(QStringLiteral("kitchen"), TicketPointType::kitchen);
        cook.printCountBean->offlineOrderCount = 1;
        PrinterConfigurationHandler::saveConfiguration(cook);
    }

    // A new worker started as the takeout page starts it; waits for its first tick to be planned.
    void startWorker()
    {
        worker = new TakeOutNewOrderPullWorker(&window);
        worker->initWorker();
        ASSERT_TRUE(testutil::waitUntil([this] { return !steps.empty(); }));
    }

    // Runs the next planned tick on the test clock and waits until the one after it is planned;
    // the tick's delay.
    int tick()
    {
        // -1 means that no step was planned in time; real delays are positive, so a comparison
        // with the expected delay fails.
        if (!testutil::waitUntil([this] { return !steps.empty(); }))
            return -1;
        auto [delayMs, run] = std::move(steps.front());
        // The step leaves the queue before it runs, because running it plans the next one into the
        // same queue.
        steps.pop_front();
        now += delayMs;
        run();
        // The tick is over when its successor is planned and the stub owes no answer; the spin
        // then lets events still queued arrive before the test looks.
        testutil::waitUntil([this] { return !steps.empty() && stub.pending() == 0; }, 10000);
        testutil::spin();
        return delayMs;
    }

    // Passing std::nullopt for isRead leaves the key out of the row, which differs from sending
    // false.
    static Json row(qint64 id, const char* orderNo, qint64 source, qint64 status, std::optional<bool> isRead = false,
                    qint64 shopId = kShopId)
    {
        Json r{{"id", id}, {"orderNo", orderNo}, {"orderSource", source}, {"status", status}, {"shopId", shopId}};
        if (isRead)
            r["isRead"] = *isRead;
        return r;
    }
    void answerPoll(const Json& rows) { ok("GET", "OrderOffline/smallList", Json{{"content", rows}}); }
    // The tests use 0 for accepting by hand and 1 for accepting automatically.
    void answerSettings(qint64 receiptMode)
    {
        ok("GET", "wechat/getMiniproparmSetting", Json{{"timeOut", 15}, {"receipt", receiptMode}, {"sendType", 1}});
    }
    // A completed scan-to-order order with one line.
    static Json detail(const char* orderNo, qint64 source = 5, qint64 status = 5)
    {
        return Json{{"id", 1},
                    {"orderNo", orderNo},
                    {"orderSource", source},
                    {"status", status},
                    {"dinnerType", 0},
                    {"deskName", "T3"},
                    {"createTime", "2026-12-15 11:20:00"},
                    {"totalPrice", 22.0},
                    {"paidAmount", 22.0},
                    {"payWay", 3},
                    {"detailList",
                     Json::array({Json{{"commodityId", 1002},
                                       {"name", "Caffe latte"},
                                       {"count", 1},
                                       {"price", 22.0},
                                       {"discountPrice", 22.0},
                                       {"commodityType", 0}}})}};
    }

    // Declared before now, which is initialised from it. It is 09:00 local time, so a few ticks
    // stay within the same day.
    const qint64 t0 = QDateTime(QDate(2026, 12, 15), QTime(9, 0, 0)).toMSecsSinceEpoch();
    qint64 now = t0;
    std::deque<std::pair<int, TakeOutNewOrderPullWorker::Step>> steps;
    QStringList spoken;
    QStringList toasts;
    FakePrinter receipt;
    FakePrinter kitchen;
    Navigator window;
    TakeOutNewOrderPullWorker* worker = nullptr;
};
