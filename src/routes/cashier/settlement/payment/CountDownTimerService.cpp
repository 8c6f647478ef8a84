/*
 * Counts down once a second on a timer created at the first start; cancel() keeps the remaining
 * count, so a later startTimer() goes on from there.
 */
#include "routes/cashier/settlement/payment/CountDownTimerService.h"

#include <QTimer>

CountDownTimerService::CountDownTimerService(int count, std::function<void()> onFinish, QObject* parent)
    : QObject(parent)
    , _count(count)
    , _onFinish(std::move(onFinish))
{
}

CountDownTimerService::~CountDownTimerService() = default;

bool CountDownTimerService::isActive() const
{
    return _timer && _timer->isActive();
}

void CountDownTimerService::startTimer()
{
    if (!_timer) {
        _timer = new QTimer(this);
        _timer->setInterval(1000);
        connect(_timer, &QTimer::timeout, this, &CountDownTimerService::tick);
    }
    _timer->start();
}

void CountDownTimerService::cancel()
{
    if (_timer)
        _timer->stop();
}

void CountDownTimerService::dispose()
{
    cancel();
    delete _timer;
    _timer = nullptr;
}

void CountDownTimerService::tick()
{
    --_count;
    emit countChanged(_count);
    // A countChanged handler may cancel the timer, so isActive() is asked after the signal. From a
    // count of 3, the third tick stops the timer and then calls _onFinish.
    if (_count <= 0 && isActive()) {
        _timer->stop();
        if (_onFinish)
            _onFinish();
    }
}

#include "moc_CountDownTimerService.cpp"
