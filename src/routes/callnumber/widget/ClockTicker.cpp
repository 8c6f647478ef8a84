/*
 * Turns each timeout of a QTimer into a time signal and, by a counter, a rebuild signal.
 */
#include "routes/callnumber/widget/ClockTicker.h"

#include "utils/Clock.h"

#include <QTimer>

ClockTicker::ClockTicker(QObject* parent) : QObject(parent), _timer(new QTimer(this)), _currentTime(Clock::now())
{
    _timer->setInterval(kTickMs);
    connect(_timer, &QTimer::timeout, this, &ClockTicker::tick);
}

void ClockTicker::start()
{
    _timer->start();
}

void ClockTicker::stop()
{
    _timer->stop();
}

void ClockTicker::tick()
{
    _currentTime = Clock::now();
    emit timeChanged(_currentTime);
    // Tested before the increment: ticks 1 to 60 raise the count to 60, tick 61 resets it and
    // leaves it at 1.
    if (_timerCount == kTicksPerRebuild) {
        _timerCount = 0;
        emit rebuildDue();
    }
    ++_timerCount;
}

#include "moc_ClockTicker.cpp"
