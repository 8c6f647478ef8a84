#pragma once
// The local time that names one post of this till ("createTime"), in whole seconds and always
// after the last one the till gave, across restarts and a clock set back: a look-up at its
// second finds that post alone among the till's.
#include <QDateTime>
#include <QString>

class AttemptTime {
public:
    // The next time: the clock's second, or one second after the last one given when the clock
    // is not past it. Kept in the preferences before it is handed out.
    static QDateTime next();
    // "yyyy-MM-dd HH:mm:ss".
    static QString text(const QDateTime& time);
};
