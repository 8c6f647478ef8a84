#pragma once
// The local time that names one attempt of a post ("createTime"), in whole seconds and always
// after the previous attempt of the same owner, so two attempts within a second differ.
#include <QDateTime>
#include <QString>

class AttemptTime {
public:
    QDateTime next();
    // "yyyy-MM-dd HH:mm:ss".
    static QString text(const QDateTime& time);

private:
    QDateTime _last;
};
