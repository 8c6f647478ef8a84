#pragma once
// The one "now" of the program. Everything that asks for the current time asks here, so a
// test sets the time once with Clock::set instead of a setter on each page.
#include <QDate>
#include <QDateTime>

#include <functional>

class Clock {
public:
    // Milliseconds since the epoch.
    static qint64 nowMs();
    // Local date and time.
    static QDateTime now();
    static QDate today();

    // Replaces the time source (milliseconds since the epoch); an empty function brings the
    // system clock back.
    static void set(std::function<qint64()> msSinceEpoch);
};
