#pragma once
// A calendar in a dialog for one date or a range. Confirm hands the chosen dates to the
// opener's action after closing; a missing date shows a toast and keeps the dialog open.
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QDate>

#include <functional>
#include <optional>

class CommonTextLabel;
class QCalendarWidget;

enum class DateRangePickerSelectionMode { Single, Range };

class CommonDateRangePickerDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    CommonDateRangePickerDialog(std::optional<DateRangePickerSelectionMode> selectionMode = {},
                                std::function<void(QDate, QDate)> onRangeSelected = {},
                                std::function<void(QDate)> onDateSelected = {}, QWidget* parent = nullptr);

    DateRangePickerSelectionMode selectionMode() const { return _mode; }
    std::optional<QDate> startDate() const { return _startDate; }
    std::optional<QDate> endDate() const { return _endDate; }
    std::optional<QDate> selectedDate() const { return _selectedDate; }

    QCalendarWidget* calendar() const { return _calendar; }
    QWidget* cancelButton() const { return _cancel; }
    QWidget* confirmButton() const { return _confirm; }
    // The calendar's own header: the shown month between arrows to page back and forth.
    QWidget* monthHeader() const { return _monthHeader; }
    QString monthTitle() const;
    QWidget* previousMonthButton() const { return _previousMonth; }
    QWidget* nextMonthButton() const { return _nextMonth; }

    // A date picked on the calendar (what a click on a day does).
    void pick(const QDate& date);
    void confirm();

protected:
    QWidget* buildChildWidget() override;

private:
    void paintSelection();
    QWidget* buildMonthHeader(QWidget* parent);

    DateRangePickerSelectionMode _mode;
    std::function<void(QDate, QDate)> _onRangeSelected;
    std::function<void(QDate)> _onDateSelected;
    std::optional<QDate> _startDate;
    std::optional<QDate> _endDate;
    std::optional<QDate> _selectedDate;
    QCalendarWidget* _calendar = nullptr;
    QWidget* _cancel = nullptr;
    QWidget* _confirm = nullptr;
    QWidget* _monthHeader = nullptr;
    CommonTextLabel* _monthTitle = nullptr;
    QWidget* _previousMonth = nullptr;
    QWidget* _nextMonth = nullptr;
    QList<QDate> _painted;
};
