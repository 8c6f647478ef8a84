/*
 * Shows a date as one wheel per format part and keeps wheels and date in agreement. The
 * constructor parses the format and creates the columns; refill() then gives them the values
 * allowed around the current date. Turning a wheel leads through onColumnTurned() to setDate(),
 * which clamps, refills and emits dateChanged. The lists of parts, columns and values share one
 * index, so they must stay the same length and order.
 */
#include "widgets/DateWheelPicker.h"

#include "widgets/WheelPickerColumn.h"

#include <QHBoxLayout>

// A range given backwards shrinks to the single day first, and an invalid start falls back to
// last. The date is clamped with _first and _last, so these must stay declared before _date.
DateWheelPicker::DateWheelPicker(const QString& format, QDate first, QDate last, QDate start, QWidget* parent)
    : QWidget(parent)
    , _parts(partsOf(format))
    , _first(first)
    , _last(last < first ? first : last)
    , _date(std::clamp(start.isValid() ? start : last, _first, _last))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const Part& part : _parts) {
        auto* column = new WheelPickerColumn(this);
        column->setObjectName(QStringLiteral("dateWheel_%1").arg(part.field));
        connect(column, &WheelPickerColumn::currentIndexChanged, this, &DateWheelPicker::onColumnTurned);
        row->addWidget(column, 1);
        _columnWidgets << column;
        _values << QList<int>();
    }
    refill();
}

QList<DateWheelPicker::Part> DateWheelPicker::partsOf(const QString& format)
{
    QList<Part> parts;
    for (const QString& text : format.split(QLatin1Char('|'))) {
        Part part;
        qsizetype at = -1;
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] == QLatin1Char('y') || text[i] == QLatin1Char('M') || text[i] == QLatin1Char('d')) {
                at = i;
                break;
            }
        if (at < 0)
            continue;
        // For "yyyy年" this gives field y, 4 digits, nothing before and "年" after. A part with none
        // of the three letters is dropped.
        part.field = text[at];
        qsizetype end = at;
        while (end < text.size() && text[end] == part.field)
            ++end;
        part.digits = int(end - at);
        part.before = text.left(at);
        part.after = text.mid(end);
        // One column per field.
        bool seen = false;
        for (const Part& p : parts)
            seen = seen || p.field == part.field;
        if (!seen)
            parts << part;
    }
    // A format with no usable part gets the default, which has three fields, so the recursion ends
    // after one step.
    if (parts.isEmpty())
        return partsOf(QStringLiteral("yyyy|MM|dd"));
    return parts;
}

QString DateWheelPicker::rowText(const Part& part, int value) const
{
    // Years take at least four digits; otherwise the letter count sets the width, so March is "03"
    // for "MM" and "3" for "M".
    const int width = part.field == QLatin1Char('y') ? std::max(part.digits, 4) : part.digits;
    return part.before + QString::number(value).rightJustified(width, QLatin1Char('0')) + part.after;
}

QList<int> DateWheelPicker::valuesOf(QChar field) const
{
    // Months and days are cut at the ends of the range. If it starts on 15 March 2020, the year
    // 2020 offers months from 3, and March 2020 offers days from 15.
    int from = 1;
    int to = 1;
    if (field == QLatin1Char('y')) {
        from = _first.year();
        to = _last.year();
    } else if (field == QLatin1Char('M')) {
        from = _date.year() == _first.year() ? _first.month() : 1;
        to = _date.year() == _last.year() ? _last.month() : 12;
    } else {
        const bool firstMonth = _date.year() == _first.year() && _date.month() == _first.month();
        const bool lastMonth = _date.year() == _last.year() && _date.month() == _last.month();
        from = firstMonth ? _first.day() : 1;
        to = lastMonth ? _last.day() : _date.daysInMonth();
    }
    QList<int> values;
    for (int v = from; v <= to; ++v)
        values << v;
    return values;
}

void DateWheelPicker::refill()
{
    // Filling a column can change its index and signal that; the flag keeps onColumnTurned() from
    // reading half-filled columns.
    _filling = true;
    for (qsizetype i = 0; i < _parts.size(); ++i) {
        const Part& part = _parts[i];
        _values[i] = valuesOf(part.field);
        QStringList rows;
        for (int v : _values[i])
            rows << rowText(part, v);
        const int current = part.field == QLatin1Char('y') ? _date.year()
            : part.field == QLatin1Char('M')               ? _date.month()
                                                           : _date.day();
        _columnWidgets[i]->setItems(rows);
        // The date lies within the range, so its year, month and day are among the values just
        // listed.
        _columnWidgets[i]->setCurrentIndex(int(_values[i].indexOf(current)));
    }
    _filling = false;
}

void DateWheelPicker::setDate(QDate date)
{
    if (!date.isValid())
        return;
    const QDate next = std::clamp(date, _first, _last);
    const bool changed = next != _date;
    // The date is stored before refill(), which reads it, and the signal follows, so listeners
    // find the columns up to date.
    _date = next;
    // Also when unchanged: a column may have been turned past the range.
    refill();
    if (changed)
        emit dateChanged(_date);
}

void DateWheelPicker::onColumnTurned()
{
    if (_filling)
        return;
    // A field without a column in the format keeps its current value.
    int year = _date.year();
    int month = _date.month();
    int day = _date.day();
    for (qsizetype i = 0; i < _parts.size(); ++i) {
        const int value = _values[i].value(_columnWidgets[i]->currentIndex(), 1);
        if (_parts[i].field == QLatin1Char('y'))
            year = value;
        else if (_parts[i].field == QLatin1Char('M'))
            month = value;
        else
            day = value;
    }
    // A day past the month's end becomes its last day.
    const QDate monthStart(year, month, 1);
    // Turning 31 January 2023 to February gives min(31, 28), so the 28th. setDate() then clamps:
    // with a range from 15 March 2020, 10 January 2020 becomes 15 March.
    setDate(QDate(year, month, std::min(day, monthStart.daysInMonth())));
}

#include "moc_DateWheelPicker.cpp"
