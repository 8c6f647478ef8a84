#include "routes/base/dialog/CommonDateRangePickerDialog.h"

#include "languagepack/Messages.h"
#include "routes/base/ColorBox.h"
#include "routes/base/TapArea.h"
#include "routes/base/ToastMan.h"
#include "utils/MLog.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPointer>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {
const QColor kPrimary(0xFF6C7DFF);
}

CommonDateRangePickerDialog::CommonDateRangePickerDialog(std::optional<DateRangePickerSelectionMode> selectionMode,
                                                         std::function<void(QDate, QDate)> onRangeSelected,
                                                         std::function<void(QDate)> onDateSelected, QWidget* parent)
    : BaseCenterDialog({}, parent)
    , _mode(selectionMode.value_or(DateRangePickerSelectionMode::Range))
    , _onRangeSelected(std::move(onRangeSelected))
    , _onDateSelected(std::move(onDateSelected))
{
}

QWidget* CommonDateRangePickerDialog::buildChildWidget()
{
    auto* box = new QWidget;
    SizeAdapter::bindFixedSize(box, 500, 700);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new ColorBox(kPrimary, box);
    SizeAdapter::bindFixedHeight(header, 80);
    CommonTextOptions headerOptions;
    headerOptions.fontWeight = 500;
    headerOptions.textAlign = Qt::AlignCenter;
    header->setChild(CommonText::of(Messages::text(QStringLiteral("str_xuanzeriqi")), 24, Qt::white, headerOptions));
    column->addWidget(header);

    _calendar = new QCalendarWidget(box);
    _calendar->setGridVisible(false);
    _calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    _calendar->setSelectionMode(QCalendarWidget::SingleSelection);
    _calendar->setLocale(Messages::locale());
    SizeAdapter::bind(_calendar, [this] {
        QFont f = _calendar->font();
        f.setPixelSize(std::max(1, SizeAdapter::w(20)));
        _calendar->setFont(f);
    });
    connect(_calendar, &QCalendarWidget::clicked, this, &CommonDateRangePickerDialog::pick);
    column->addWidget(_calendar, 1);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(0);
    actions->addStretch(1);
    CommonTextOptions buttonOptions;
    buttonOptions.textAlign = Qt::AlignCenter;
    QPointer<CommonDateRangePickerDialog> self(this);
    auto makeButton = [&](const QString& key, std::function<void()> tap) {
        auto* button = new TapArea(std::move(tap), box);
        SizeAdapter::bindFixedSize(button, 140, 70);
        auto* l = new QHBoxLayout(button);
        l->setContentsMargins(0, 0, 0, 0);
        auto* label = CommonText::of(Messages::text(key), 22, kPrimary, buttonOptions, button);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(label);
        actions->addWidget(button);
        return button;
    };
    _cancel = makeButton(QStringLiteral("str_cancel"), [self] { if (self) self->closeWith(); });
    _confirm = makeButton(QStringLiteral("str_queding"), [self] { if (self) self->confirm(); });
    column->addLayout(actions);

    // The range drawn at first (a year back to today) is not a selection.
    const QDate today = QDate::currentDate();
    _calendar->setSelectedDate(today);
    QTextCharFormat initial;
    initial.setBackground(QColor(0x336C7DFF));
    for (QDate d = today.addDays(-365); d <= today; d = d.addDays(1)) {
        _calendar->setDateTextFormat(d, initial);
        _painted.append(d);
    }
    return box;
}

void CommonDateRangePickerDialog::pick(const QDate& date)
{
    if (!date.isValid())
        return;
    if (_mode == DateRangePickerSelectionMode::Single) {
        _selectedDate = date;
    } else if (!_startDate || _endDate) {
        _startDate = date;
        _endDate.reset();
    } else if (date < *_startDate) {
        _endDate = _startDate;
        _startDate = date;
    } else {
        _endDate = date;
    }
    MLog::d(QStringLiteral("CommonDateRangePickerDialog"), QStringLiteral("onSelectionChanged"),
            date.toString(Qt::ISODate));
    paintSelection();
}

void CommonDateRangePickerDialog::paintSelection()
{
    if (!_calendar)
        return;
    for (const QDate& d : std::as_const(_painted))
        _calendar->setDateTextFormat(d, QTextCharFormat());
    _painted.clear();
    QTextCharFormat chosen;
    chosen.setBackground(kPrimary);
    chosen.setForeground(Qt::white);
    QTextCharFormat between;
    between.setBackground(QColor(0x556C7DFF));
    auto mark = [this](const QDate& d, const QTextCharFormat& f) {
        _calendar->setDateTextFormat(d, f);
        _painted.append(d);
    };
    if (_mode == DateRangePickerSelectionMode::Single) {
        if (_selectedDate)
            mark(*_selectedDate, chosen);
        return;
    }
    if (_startDate && _endDate) {
        for (QDate d = _startDate->addDays(1); d < *_endDate; d = d.addDays(1))
            mark(d, between);
        mark(*_endDate, chosen);
    }
    if (_startDate)
        mark(*_startDate, chosen);
}

void CommonDateRangePickerDialog::confirm()
{
    if (_mode == DateRangePickerSelectionMode::Single) {
        if (!_selectedDate) {
            ToastMan::show(Messages::text(QStringLiteral("str_qxzrq")), this);
            return;
        }
        if (!_onDateSelected)
            return;
        auto action = _onDateSelected;
        const QDate date = *_selectedDate;
        closeWith();
        action(date);
        return;
    }
    if (!_startDate) {
        ToastMan::show(Messages::text(QStringLiteral("str_qxzksrq")), this);
        return;
    }
    if (!_endDate) {
        ToastMan::show(Messages::text(QStringLiteral("str_qxzjsrq")), this);
        return;
    }
    if (!_onRangeSelected)
        return;
    auto action = _onRangeSelected;
    const QDate start = *_startDate;
    const QDate end = *_endDate;
    closeWith();
    action(start, end);
}
