#include "routes/common/AttemptTime.h"

#include "utils/Clock.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"

namespace {

const QString kAttemptTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

QDateTime AttemptTime::next()
{
    QDateTime time = Clock::now();
    time.setTime(QTime(time.time().hour(), time.time().minute(), time.time().second()));
    const QDateTime last
        = QDateTime::fromString(SpUtil::getString(PrefKeys::lastAttemptTime).value_or(QString()), kAttemptTimeFormat);
    // A clock set back, or two posts within a second: the second after the last one given.
    if (last.isValid() && time <= last)
        time = last.addSecs(1);
    SpUtil::putString(PrefKeys::lastAttemptTime, text(time));
    return time;
}

QString AttemptTime::text(const QDateTime& time)
{
    return time.toString(kAttemptTimeFormat);
}
