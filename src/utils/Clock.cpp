/*
 * Answers each time query from one replaceable source function and falls back to the system clock
 * while that function is empty.
 */
#include "utils/Clock.h"

namespace {
std::function<qint64()>& source()
{
    // Created on first use, so it exists whenever it is called.
    static std::function<qint64()> s;
    return s;
}
} // namespace

qint64 Clock::nowMs()
{
    return source() ? source()() : QDateTime::currentMSecsSinceEpoch();
}

QDateTime Clock::now()
{
    return source() ? QDateTime::fromMSecsSinceEpoch(source()()) : QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return now().date();
}

void Clock::set(std::function<qint64()> msSinceEpoch)
{
    source() = std::move(msSinceEpoch);
}
