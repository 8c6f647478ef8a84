#include "routes/common/AttemptTime.h"

#include "routes/common/PostAttempts.h"
#include "utils/Clock.h"
#include "utils/DateFormatUtil.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

const QString kAttemptTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// A time given, as kept among the latest ones: digits only, in the order of time.
const QString kGivenTimeFormat = QStringLiteral("yyyyMMddHHmmss");

QStringList givenTimes()
{
    return SpUtil::getString(PrefKeys::givenAttemptTimes)
        .value_or(QString())
        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The seconds no new post may take: the latest given and those of the attempts still held.
QSet<QString> takenSeconds(const QStringList& given)
{
    QSet<QString> taken(given.begin(), given.end());
    for (const QString& held : postattempts::heldTimes())
        if (const std::optional<QDateTime> time = AttemptTime::read(held))
            taken.insert(time->toString(kGivenTimeFormat));
    return taken;
}

} // namespace

QDateTime AttemptTime::next()
{
    QDateTime time = Clock::now();
    time.setTime(QTime(time.time().hour(), time.time().minute(), time.time().second()));
    const std::optional<QDateTime> last = read(SpUtil::getString(PrefKeys::lastAttemptTime).value_or(QString()));
    // Two posts within a second, or a clock put back a little: the second after the last one.
    // A clock further behind was set right (it had been ahead): it is followed again.
    if (last && time <= *last && time.secsTo(*last) <= kSetRightSeconds)
        time = last->addSecs(1);
    QStringList given = givenTimes();
    const QSet<QString> taken = takenSeconds(given);
    while (taken.contains(time.toString(kGivenTimeFormat)))
        time = time.addSecs(1);
    given.append(time.toString(kGivenTimeFormat));
    // The latest kept: after a clock set right, those it gave ahead stay until it passes them.
    std::sort(given.begin(), given.end());
    if (given.size() > kKeptGiven)
        given.erase(given.begin(), given.end() - kKeptGiven);
    SpUtil::putString(PrefKeys::givenAttemptTimes, given.join(QLatin1Char(' ')));
    SpUtil::putString(PrefKeys::lastAttemptTime, text(time));
    return time;
}

QString AttemptTime::text(const QDateTime& time)
{
    return time.toString(kAttemptTimeFormat);
}

std::optional<QDateTime> AttemptTime::read(const QString& text)
{
    return DateFormatUtil::parseSecond(text);
}
