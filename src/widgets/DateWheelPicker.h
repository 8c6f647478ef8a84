#pragma once
// A date on scrolling wheels, one column per part of a format such as "yyyy年|MM月|d日"
// (parts separated by "|"; y, M and d name the year, month and day, the rest is written
// around the number). The date stays within a range; a month or year turned to a shorter
// month keeps the last day that exists.
#include <QDate>
#include <QList>
#include <QWidget>

class WheelPickerColumn;

class DateWheelPicker : public QWidget {
    Q_OBJECT
public:
    DateWheelPicker(const QString& format, QDate first, QDate last, QDate start, QWidget* parent = nullptr);

    QDate date() const { return _date; }
    void setDate(QDate date);
    // The columns in the format's order.
    const QList<WheelPickerColumn*>& columns() const { return _columnWidgets; }

signals:
    void dateChanged(QDate date);

private:
    struct Part {
        QChar field; // 'y', 'M' or 'd'
        int digits = 1;
        QString before;
        QString after;
    };
    static QList<Part> partsOf(const QString& format);
    QString rowText(const Part& part, int value) const;
    // The values a column offers around the current date.
    QList<int> valuesOf(QChar field) const;
    void refill();
    void onColumnTurned();

    QList<Part> _parts;
    QList<WheelPickerColumn*> _columnWidgets;
    QList<QList<int>> _values;
    QDate _first;
    QDate _last;
    QDate _date;
    bool _filling = false;
};
