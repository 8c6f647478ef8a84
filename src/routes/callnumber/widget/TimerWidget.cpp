/*
 * Formats a date and time as one line of text and puts it in a plain QLabel. All functions are
 * static and keep no state: build creates the label, and the caller passes that label back to
 * setTime for each new time.
 */
#include "routes/callnumber/widget/TimerWidget.h"

#include "languagepack/Messages.h"
#include "widgets/SizeAdapter.h"

QString TimerWidget::weekDay(int dayOfWeek)
{
    // QDate gives 0 as the weekday of an invalid date, so that case yields an empty name instead
    // of a lookup under an unknown key.
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return QString();
    return Messages::text(QStringLiteral("str_weekday_%1").arg(dayOfWeek));
}

QString TimerWidget::_padZero(int value)
{
    return value <= 9 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

QString TimerWidget::_formatTime(const QDateTime& dateTime)
{
    const QTime t = dateTime.time();
    return _padZero(t.hour()) + QLatin1Char(':') + _padZero(t.minute()) + QLatin1Char(':') + _padZero(t.second());
}

QString TimerWidget::text(const QDateTime& dateTime)
{
    const QString gap = QStringLiteral("  ");
    return _formatTime(dateTime) + gap + weekDay(dateTime.date().dayOfWeek()) + gap
        + dateTime.date().toString(QStringLiteral("yyyyMMdd"));
}

QLabel* TimerWidget::build(const QDateTime& dateTime, int textSize, QWidget* parent)
{
    auto* clock = new QLabel(text(dateTime), parent);
    clock->setObjectName(QStringLiteral("clock"));
    clock->setAlignment(Qt::AlignCenter);
    // Maximum makes the text's own width the upper limit, so a layout cannot stretch the label.
    clock->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    SizeAdapter::bind(clock, [clock, textSize] {
        clock->setStyleSheet(
            QStringLiteral("color: white; font-weight: 500; font-size: %1px;").arg(SizeAdapter::w(textSize)));
    });
    return clock;
}

void TimerWidget::setTime(QLabel* clock, const QDateTime& dateTime)
{
    // A null label is ignored.
    if (clock)
        clock->setText(text(dateTime));
}
