#pragma once
// Asks the back office for the day's unread online orders while the main page lives and
// hands each order new to this terminal to TakeOutNewOrderWorker. A tick runs its requests
// one after another (settings, poll, each new order's steps); the next tick starts 10 s after
// the previous one ended, and later (doubling up to 60 s) while the server does not answer.
// Tests put in their own scheduler to step the ticks together with Clock.
#include "routes/takeout/TakeOutNewOrderWorker.h"

#include <QDate>
#include <QSet>

#include <functional>
#include <vector>

class QTimer;

class TakeOutNewOrderPullWorker : public TakeOutNewOrderWorker {
    Q_OBJECT
public:
    static constexpr int kTickMs = 10'000;
    static constexpr int kLongestTickMs = 60'000;

    using Step = std::function<void()>;
    using Scheduler = std::function<void(int delayMs, Step step)>;

    explicit TakeOutNewOrderPullWorker(QWidget* toastContext = nullptr, QObject* parent = nullptr);
    ~TakeOutNewOrderPullWorker() override;

    // Reads this terminal's receive setting once, then ticks. Once only.
    void initWorker();
    // Stops for good: no further tick, and a tick under way ends at its next step.
    void release();
    // One tick.
    QCoro::Task<> executeTask();

    // The rows of a poll answer, in order; rows that do not read are left out (logged).
    static std::vector<TakeOutOrderModel> readRows(const Json& page);
    // Whether a row is an order new to this terminal, judged with the tick's settings and the
    // order numbers it has already seen.
    static bool isNewOrder(const TakeOutOrderModel& row, const TakeOutSettingModel& settings,
                           const QSet<QString>& seen);
    // None restores the real timer.
    static void setScheduler(Scheduler scheduler);

private:
    QCoro::Task<> queryReceiveOrderConfig();
    QCoro::Task<> findNewOrder(std::vector<TakeOutOrderModel> rows, TakeOutSettingModel settings);
    void scheduleNext();
    void startTick();

    QTimer* _timer = nullptr;
    std::optional<TakeOutSettingModel> _settings;
    bool _started = false;
    bool _released = false;
    int _delayMs = kTickMs;
    // The day of the last poll that was answered: the first poll of a new day reaches back to
    // it, at most to yesterday.
    QDate _lastPollDay;
    // Orders seen in this run, for when the store would not keep them.
    QSet<QString> _seenInRun;
};
