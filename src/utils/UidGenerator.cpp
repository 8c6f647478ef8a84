#include "utils/UidGenerator.h"

#include "utils/Clock.h"
#include "utils/MLog.h"

#include <QDateTime>

#include <algorithm>

UidGenerator& UidGenerator::getInstance()
{
    static UidGenerator instance;
    return instance;
}

qint64 UidGenerator::nowMs() const
{
    return Clock::nowMs();
}

QString UidGenerator::generateUid()
{
    qint64 ms = 0;
    int counter = 0;
    {
        std::lock_guard lock(_mutex);
        // The time part never goes back (clock adjustments), and when the counter starts
        // a new round it moves past the last time used, so no (time, counter) pair can
        // come twice even when more than 9000 ids are made within one millisecond.
        ms = std::max(nowMs(), _lastMs);
        counter = _counter;
        if (counter == 1000 && _lastMs != 0 && ms <= _lastMs)
            ms = _lastMs + 1;
        _lastMs = ms;
        _counter = _counter >= 9999 ? 1000 : _counter + 1;
    }
    const QString uid = QString::number(ms) + QString::number(counter);
    MLog::d(QStringLiteral("UidGenerator"), QStringLiteral("generateUid"), uid);
    return uid;
}
