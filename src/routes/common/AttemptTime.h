#pragma once
// The local time that names one post of this till ("createTime"), in whole seconds. A look-up
// searches the back office at that very second and confirms the till's record by it, so a
// second is never given twice, across restarts: a post finds itself alone among the till's.
#include <QDateTime>
#include <QString>

#include <optional>

class AttemptTime {
public:
    // How far the clock may be behind the last time given and still be taken for posts within
    // one second or a small correction of the clock: the next time then follows the last one.
    // Further behind, the clock was set right, and the next time is the clock's again.
    static constexpr qint64 kSetRightSeconds = 5 * 60;
    // How many of the latest times given are kept, so that a clock set right never gives one
    // of them again when it reaches them.
    static constexpr int kKeptGiven = 1000;

    // The next time: the clock's second, or one second after the last one given while the clock
    // is at most kSetRightSeconds behind it; never a second given before (of the kept ones) nor
    // that of an attempt still held. On the disk before it is handed out.
    static QDateTime next();
    // "yyyy-MM-dd HH:mm:ss".
    static QString text(const QDateTime& time);
    // The second a record's time names (see DateFormatUtil::parseSecond).
    static std::optional<QDateTime> read(const QString& text);
};
