/*
 * Polls for new online orders in a loop of detached coroutines. initWorker starts a query for one
 * preference, then scheduleNext waits and startTick runs one executeTask, scheduling the next wait
 * when it has finished, so ticks of one worker do not overlap. A tick fetches the settings,
 * queries the orders and hands each unseen one to newOrder. The object may be deleted or released
 * during a co_await, so code after one tests the QPointer first and _released second.
 */
#include "routes/takeout/TakeOutNewOrderPullWorker.h"

#include "common/DetachedTask.h"
#include "models/PageModel.h"
#include "routes/common/database/takeout/service/TakeOutWaitReceiptOrderService.h"
#include "routes/common/takeout/ReceiveOrderRequests.h"
#include "routes/takeout/TakeOutRequests.h"
#include "routes/takeout/TakeOutSettingQueryHandler.h"
#include "common/Global.h"
#include "utils/Clock.h"
#include "utils/MLog.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"

#include <QTimer>

#include <nlohmann/json.hpp>

namespace {

const QString kTakeOutPullWorkerPlace = QStringLiteral("TakeOutNewOrderPullWorker");

// Built on first use and shared by all workers; while it is empty, scheduleNext uses a QTimer.
TakeOutNewOrderPullWorker::Scheduler& takeOutScheduler()
{
    static TakeOutNewOrderPullWorker::Scheduler installed;
    return installed;
}

} // namespace

TakeOutNewOrderPullWorker::TakeOutNewOrderPullWorker(QWidget* toastContext, QObject* parent)
    : TakeOutNewOrderWorker(toastContext, parent)
{
}

TakeOutNewOrderPullWorker::~TakeOutNewOrderPullWorker() = default;

void TakeOutNewOrderPullWorker::setScheduler(Scheduler scheduler)
{
    takeOutScheduler() = std::move(scheduler);
}

void TakeOutNewOrderPullWorker::initWorker()
{
    if (_started || _released)
        return;
    _started = true;
    startDetached(queryReceiveOrderConfig(), this, QStringLiteral("queryReceiveOrderConfig"));
}

void TakeOutNewOrderPullWorker::release()
{
    // A coroutine already waiting is not cancelled; it sees the flag when it resumes. A callback
    // handed to the scheduler is not recalled either and ends at the test in startTick.
    _released = true;
    if (_timer)
        _timer->stop();
}

QCoro::Task<> TakeOutNewOrderPullWorker::queryReceiveOrderConfig()
{
    QPointer<TakeOutNewOrderPullWorker> self(this);
    const RequestOutcome answer = co_await receiveorder::findPosSetting();
    if (!self || _released)
        co_return;
    noteOutcome(answer, QStringLiteral("findPosSetting"));
    if (answer.ok) {
        const std::optional<receiveorder::Listed> listed = receiveorder::readListed(answer.data);
        // No list or an empty one says nothing: the preference stays.
        if (listed && !listed->empty)
            SpUtil::putBool(PrefKeys::enableReceiveTakeOutOrderMessage, listed->types[0]);
    }
    // Reached with or without a good answer, so a failed query does not keep the polling from
    // starting.
    scheduleNext();
}

void TakeOutNewOrderPullWorker::scheduleNext()
{
    if (_released)
        return;
    if (takeOutScheduler()) {
        QPointer<TakeOutNewOrderPullWorker> self(this);
        takeOutScheduler()(_delayMs, [self] {
            if (self)
                self->startTick();
        });
        return;
    }
    // The timer is made and connected once, then reused; connecting on each call would start
    // several ticks per timeout.
    if (!_timer) {
        _timer = new QTimer(this);
        _timer->setSingleShot(true);
        connect(_timer, &QTimer::timeout, this, &TakeOutNewOrderPullWorker::startTick);
    }
    _timer->start(_delayMs);
}

void TakeOutNewOrderPullWorker::startTick()
{
    if (_released)
        return;
    // The lambda captures nothing and takes self as a parameter: parameters live in the
    // coroutine's frame, while captures would be gone with the lambda object once startTick
    // returns.
    auto run = [](QPointer<TakeOutNewOrderPullWorker> self) -> QCoro::Task<> {
        QCoro::Task<> tick = self->executeTask();
        co_await std::move(tick);
        // After unanswered ticks the wait goes from kTickMs to twice, then four times that, until
        // kLongestTickMs caps it. A tick skipped because the preference is off leaves both flags
        // false and so returns to kTickMs.
        if (!self || self->_released)
            co_return;
        // A tick with no answer waits longer each time; any answer brings the usual pace back.
        self->_delayMs = self->_stepUnanswered ? std::min(self->_delayMs * 2, kLongestTickMs) : kTickMs;
        if (!self->_stepFailed)
            self->_failureShown = false;
        self->scheduleNext();
    };
    startDetached(run(this), this, QStringLiteral("executeTask"));
}

QCoro::Task<> TakeOutNewOrderPullWorker::executeTask()
{
    QPointer<TakeOutNewOrderPullWorker> self(this);
    _stepFailed = false;
    _stepUnanswered = false;
    if (!enableReceiveTakeOutOrderMessage())
        co_return;
    TakeOutSettingQueryHandler::Answer first = co_await TakeOutSettingQueryHandler::query();
    if (!self || _released)
        co_return;
    noteOutcome(first.outcome, QStringLiteral("querySetting"));
    _settings = first.settings;
    // One immediate retry; a second miss ends the tick without a poll, as older settings are not
    // kept.
    if (!_settings) {
        TakeOutSettingQueryHandler::Answer second = co_await TakeOutSettingQueryHandler::query();
        if (!self || _released)
            co_return;
        noteOutcome(second.outcome, QStringLiteral("querySetting again"));
        _settings = second.settings;
    }
    if (!_settings)
        co_return;
    const TakeOutSettingModel settings = *_settings;
    // The day is fixed before the request: if midnight passes while waiting, _lastPollDay gets the
    // old day and the next poll still covers it.
    const QDate today = Clock::today();
    // The first poll of a new day reaches back to the last answered day, but never beyond
    // yesterday: after days without an answer, older unread orders are not printed now.
    const QDate from
        = _lastPollDay.isValid() && _lastPollDay < today ? std::max(_lastPollDay, today.addDays(-1)) : today;
    // With today the 13th, a last answered day of the 12th or of the 10th gives the 12th as from;
    // the 13th, or no day yet, gives the 13th.
    const QueryTakeOutOrdersParam query = takeoutrequests::pollQuery(from, today);
    const RequestOutcome poll = co_await takeoutrequests::queryOrders(query);
    if (!self || _released)
        co_return;
    noteOutcome(poll, QStringLiteral("queryOrders"));
    if (!poll.ok)
        co_return;
    _lastPollDay = today;
    co_await findNewOrder(readRows(poll.data), settings);
}

std::vector<TakeOutOrderModel> TakeOutNewOrderPullWorker::readRows(const Json& page)
{
    std::vector<TakeOutOrderModel> rows;
    const std::optional<PageModel> read = PageModel::fromJson(page);
    if (!read || !read->content)
        return rows;
    rows.reserve(read->content->size());
    for (const Json& item : *read->content) {
        ReadError err;
        std::optional<TakeOutOrderModel> row = fromJson<TakeOutOrderModel>(item, &err);
        if (!row) {
            MLog::d(kTakeOutPullWorkerPlace, QStringLiteral("unreadable row"), QString::fromStdString(err.key));
            continue;
        }
        rows.push_back(std::move(*row));
    }
    return rows;
}

bool TakeOutNewOrderPullWorker::isNewOrder(const TakeOutOrderModel& row, const TakeOutSettingModel& settings,
                                           const QSet<QString>& seen)
{
    // isRead must be present and false: an absent value compares unequal to false, so such a row
    // is skipped.
    if (row.isRead != false)
        return false;
    const qint64 source = row.orderSource.value_or(0);
    const qint64 status = row.status.value_or(0);
    if (source == 5 && status != 5)
        return false;
    // With receipt 1, status 10 or 11 passes and 2 is dropped; with receipt 0, only 2 passes.
    // Another receipt value puts no condition on the status.
    if (source == 6) {
        if (settings.receipt == 0 && status != 2)
            return false;
        if (settings.receipt == 1 && status != 10 && status != 11)
            return false;
    }
    if (source != 5 && source != 6) {
        MLog::d(kTakeOutPullWorkerPlace, QStringLiteral("row without a known source"), row.orderNo.value_or(QString()));
        return false;
    }
    if (!row.orderNo || row.orderNo->isEmpty()) {
        MLog::d(kTakeOutPullWorkerPlace, QStringLiteral("row without order number"));
        return false;
    }
    return !seen.contains(*row.orderNo);
}

QCoro::Task<> TakeOutNewOrderPullWorker::findNewOrder(std::vector<TakeOutOrderModel> rows, TakeOutSettingModel settings)
{
    QPointer<TakeOutNewOrderPullWorker> self(this);
    TakeOutWaitReceiptOrderService handled;
    // The stored numbers are joined with those of this run, which cover an order whose saveOrder
    // failed.
    QSet<QString> seen = handled.seenOrderNos();
    seen.unite(_seenInRun);
    for (TakeOutOrderModel& row : rows) {
        if (!isNewOrder(row, settings, seen))
            continue;
        const QString orderNo = *row.orderNo;
        // Kept before anything is announced, marked or printed: a restart repeats none of it.
        seen.insert(orderNo);
        _seenInRun.insert(orderNo);
        if (!handled.saveOrder(orderNo))
            MLog::d(kTakeOutPullWorkerPlace, QStringLiteral("seen order not stored"), orderNo);
        handled.deleteExpiredOrder(Global::getShopId());
        // Orders are handled one after another, and row is moved from here. If the worker is
        // released in between, the remaining rows have not been marked seen by this pass.
        co_await newOrder(std::move(row), settings);
        if (!self || _released)
            co_return;
    }
}

#include "moc_TakeOutNewOrderPullWorker.cpp"
