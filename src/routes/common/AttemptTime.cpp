#include "routes/common/AttemptTime.h"

#include "routes/common/PostAttempts.h"
#include "utils/Clock.h"
#include "utils/DateFormatUtil.h"
#include "utils/MLog.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <vector>

#include <unistd.h>

namespace {

const QString kAttemptTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kAttemptTimePlace = QStringLiteral("AttemptTime");
// The file of the seconds given, beside the preferences.
const QString kGivenSecondsFile = QStringLiteral("given-seconds");
constexpr QFile::Permissions kGivenSecondsOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// A second as kept among those given: its digits (yyyyMMddHHmmss) as one number, so that
// numbers and times come in the same order.
qint64 digitsOf(const QDateTime& time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    return ((((qint64(d.year()) * 100 + d.month()) * 100 + d.day()) * 100 + t.hour()) * 100 + t.minute()) * 100
        + t.second();
}

QDateTime timeOfDigits(qint64 digits, Qt::TimeSpec spec = Qt::LocalTime)
{
    const QDate date(int(digits / 10'000'000'000), int(digits / 100'000'000 % 100), int(digits / 1'000'000 % 100));
    return QDateTime(date, QTime(int(digits / 10'000 % 100), int(digits / 100 % 100), int(digits % 100)), spec);
}

// The second after, on the calendar alone: no time zone is asked, which costs a look at the
// system's zone file each time.
qint64 secondAfter(qint64 digits)
{
    return digitsOf(timeOfDigits(digits, Qt::UTC).addSecs(1));
}

// A line of the file as the second it names: 14 digits that make a time. A line cut short, or
// two run into one, names none.
std::optional<qint64> secondOfLine(const QByteArray& line)
{
    constexpr qsizetype kSecondDigits = 14;
    bool number = false;
    const qint64 second = line.toLongLong(&number);
    if (!number || line.size() != kSecondDigits || second <= 0)
        return std::nullopt;
    const QDateTime time = timeOfDigits(second, Qt::UTC);
    if (!time.isValid() || digitsOf(time) != second)
        return std::nullopt;
    return second;
}

// The seconds given, one line each in the order given, in a file of their own: a post appends
// its line rather than write every kept second to the preferences again. The file is read
// once (again only when another hand changed it) and, once it holds twice the kept seconds,
// written afresh with those alone and the last one given.
struct GivenSeconds {
    QString path;
    qint64 size = -1; // the file's size as read or written here
    int lines = 0;
    std::vector<qint64> kept; // the latest given, ascending, each once
    std::optional<qint64> last;
    // The file ends in a newline (or is empty): a line cut short (a full disk) is ended before
    // the next one, or the two would run into one number and both be lost.
    bool endsLine = true;

    void take(qint64 second)
    {
        if (!std::binary_search(kept.begin(), kept.end(), second))
            kept.insert(std::upper_bound(kept.begin(), kept.end(), second), second);
        // The latest kept: after a clock set right, those it gave ahead stay until it passes them.
        if (kept.size() > std::size_t(AttemptTime::kKeptGiven))
            kept.erase(kept.begin(), kept.end() - AttemptTime::kKeptGiven);
    }

    void read()
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            readOlder();
            return;
        }
        const QByteArray text = file.readAll();
        endsLine = text.isEmpty() || text.endsWith('\n');
        for (const QByteArray& line : text.split('\n')) {
            const std::optional<qint64> second = secondOfLine(line.trimmed());
            if (!second)
                continue;
            take(*second);
            last = *second;
            ++lines;
        }
        size = file.size();
    }

    // The seconds an older till kept in the preferences move into the file.
    void readOlder()
    {
        const std::optional<QString> older = SpUtil::getString(PrefKeys::givenAttemptTimes);
        for (const QStringView part :
             QStringView(older.value_or(QString())).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (const qint64 second = part.toLongLong(); second > 0)
                take(second);
        const std::optional<QString> olderLast = SpUtil::getString(PrefKeys::lastAttemptTime);
        if (const std::optional<QDateTime> time = AttemptTime::read(olderLast.value_or(QString())))
            last = digitsOf(*time);
        if (!rewrite())
            return;
        if (older)
            SpUtil::remove(PrefKeys::givenAttemptTimes);
        if (olderLast)
            SpUtil::remove(PrefKeys::lastAttemptTime);
    }

    // The kept seconds, then the last given (which may be among them).
    bool rewrite()
    {
        QByteArray text;
        for (const qint64 second : kept)
            text += QByteArray::number(second) + '\n';
        if (last)
            text += QByteArray::number(*last) + '\n';
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kGivenSecondsOwnerOnly)
            || file.write(text) != text.size() || !file.commit()) {
            MLog::d(kAttemptTimePlace, QStringLiteral("rewrite"), QStringLiteral("the given seconds were not written"));
            size = -1;
            return false;
        }
        size = text.size();
        lines = int(kept.size()) + (last ? 1 : 0);
        endsLine = true;
        return true;
    }

    // Appended and on the disk before the second is handed out.
    void append(qint64 second)
    {
        take(second);
        last = second;
        ++lines;
        if (size < 0 || lines > 2 * AttemptTime::kKeptGiven) {
            rewrite();
            return;
        }
        const QByteArray line = (endsLine ? QByteArray() : QByteArrayLiteral("\n")) + QByteArray::number(second) + '\n';
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(line) != line.size() || !file.flush()
            || ::fdatasync(file.handle()) != 0) {
            // Part of the line may be on the disk: the file is read again before the next one.
            endsLine = false;
            rewrite();
            return;
        }
        size += line.size();
        endsLine = true;
    }
};

// The seconds given by the till of the current preferences; none before they are open.
GivenSeconds* givenSeconds()
{
    static GivenSeconds given;
    const QString preferences = SpUtil::filePath();
    if (preferences.isEmpty())
        return nullptr;
    const QString path = QFileInfo(preferences).dir().filePath(kGivenSecondsFile);
    if (given.path == path && given.size >= 0 && QFileInfo(path).size() == given.size)
        return &given;
    given = GivenSeconds{};
    given.path = path;
    given.read();
    return &given;
}

// The seconds of the attempts still held, ascending.
std::vector<qint64> heldSeconds()
{
    std::vector<qint64> held;
    for (const QString& text : postattempts::heldTimes())
        if (const std::optional<QDateTime> time = AttemptTime::read(text))
            held.push_back(digitsOf(*time));
    std::sort(held.begin(), held.end());
    return held;
}

} // namespace

QDateTime AttemptTime::next()
{
    QDateTime time = Clock::now();
    time.setTime(QTime(time.time().hour(), time.time().minute(), time.time().second()));
    GivenSeconds* given = givenSeconds();
    const std::optional<QDateTime> last
        = given && given->last ? std::optional(timeOfDigits(*given->last)) : std::nullopt;
    // Two posts within a second, or a clock put back a little: the second after the last one.
    // A clock further behind was set right (it had been ahead): it is followed again.
    if (last && time <= *last && time.secsTo(*last) <= kSetRightSeconds)
        time = last->addSecs(1);
    const std::vector<qint64> held = heldSeconds();
    const auto taken = [given, &held](qint64 second) {
        return (given && std::binary_search(given->kept.begin(), given->kept.end(), second))
            || std::binary_search(held.begin(), held.end(), second);
    };
    qint64 second = digitsOf(time);
    while (taken(second))
        second = secondAfter(second);
    if (const QDateTime free = timeOfDigits(second); free.isValid() && digitsOf(free) == second) {
        time = free;
    } else {
        // The clock skips that second (summer time begins): walked by the clock instead.
        second = digitsOf(time);
        while (taken(second)) {
            time = time.addSecs(1);
            second = digitsOf(time);
        }
    }
    if (given)
        given->append(second);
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
