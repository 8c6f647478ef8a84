#include "routes/common/AttemptTime.h"

#include "utils/Clock.h"

QDateTime AttemptTime::next()
{
    QDateTime time = Clock::now();
    time.setTime(QTime(time.time().hour(), time.time().minute(), time.time().second()));
    if (_last.isValid() && time <= _last)
        time = _last.addSecs(1);
    _last = time;
    return time;
}

QString AttemptTime::text(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
