#pragma once
// Keys with the times they were typed at, as the window system stamps them: a test says how
// fast keys come (a person's pace or a scanner's burst) without waiting for the clock.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace timedkeys {

// A person's pace and a scanner's, in milliseconds between keys.
inline constexpr qint64 kPersonGap = 300;
inline constexpr qint64 kScannerGap = 5;

// A USB number pad's keys come with Qt::KeypadModifier.
inline void press(QWidget* target, int key, const QString& text, qint64 at,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, modifiers, text);
        event.setTimestamp(quint64(at));
        QCoreApplication::sendEvent(target, &event);
    }
}

// Types text into target, its first key at `at` and each next one gap later, then Enter a gap
// later when asked. Gives the time of the last key.
inline qint64 type(QWidget* target, const QString& text, qint64 at, qint64 gap, bool enter = false)
{
    qint64 time = at;
    for (qsizetype i = 0; i < text.size(); ++i) {
        time = at + i * gap;
        press(target, text.at(i).toUpper().unicode(), QString(text.at(i)), time);
    }
    if (enter) {
        time = text.isEmpty() ? at : time + gap;
        press(target, Qt::Key_Return, QStringLiteral("\r"), time);
    }
    return time;
}

// A scanner's code and Enter, starting at `at`.
inline qint64 scan(QWidget* target, const QString& code, qint64 at)
{
    return type(target, code, at, kScannerGap, true);
}

} // namespace timedkeys
