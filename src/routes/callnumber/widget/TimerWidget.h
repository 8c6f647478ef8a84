#pragma once
// The clock line of the kitchen display and the take-meal screen: "18:04:09  星期五  20261211".
// It has no timer: the screen sets its time every second through setTime.
#include <QDateTime>
#include <QLabel>

class TimerWidget {
public:
    static constexpr int kDefaultTextSize = 28;

    // A label of minimal width showing the clock of dateTime in white at a design font size.
    static QLabel* build(const QDateTime& dateTime, int textSize = kDefaultTextSize, QWidget* parent = nullptr);
    // Moves a built clock to a new time.
    static void setTime(QLabel* clock, const QDateTime& dateTime);
    // The clock's text: the time, the weekday's fixed name and the date, two blanks apart.
    static QString text(const QDateTime& dateTime);
    // "09:05:07"
    static QString _formatTime(const QDateTime& dateTime);
    // "7" -> "07"
    static QString _padZero(int value);
    // 1 Monday to 7 Sunday; the same in every language.
    static QString weekDay(int dayOfWeek);
};
