/*
 * Lets the user choose one day or a range on a QCalendarWidget that itself knows only single
 * clicks. Each click goes to pick(), which updates the chosen dates and has paintSelection()
 * redraw them as date formats on the calendar. _painted remembers the formatted days so that the
 * next redraw can clear them. confirm() checks the dates, closes the dialog and only then calls
 * the opener's callback.
 */
#include "routes/base/dialog/CommonDateRangePickerDialog.h"

#include "languagepack/Messages.h"
#include "routes/base/ColorBox.h"
#include "routes/base/TapArea.h"
#include "routes/base/ToastMan.h"
#include "utils/Clock.h"
#include "utils/MLog.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A tappable chevron pointing left or right.
class MonthArrow : public TapArea {
public:
    MonthArrow(bool forward, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent)
        , _forward(forward)
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base class paints first so that the chevron ends up on top.
        TapArea::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double s = std::min(width(), height()) * 0.18;
        const QPointF c = QRectF(rect()).center();
        // The sign mirrors the x offsets about the centre, which puts the tip on the right for
        // forward and on the left for back.
        const double dir = _forward ? 1 : -1;
        p.setPen(QPen(QColor(Theme::textDark), std::max(1.5, s / 3), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF points[]
            = {{c.x() - dir * s / 2, c.y() - s}, {c.x() + dir * s / 2, c.y()}, {c.x() - dir * s / 2, c.y() + s}};
        p.drawPolyline(points, 3);
    }

private:
    bool _forward;
};

// "2026年12月" in Chinese, "December 2026" in the other languages.
QString formatMonth(int year, int month)
{
    const QLocale locale = Messages::locale();
    if (locale.language() == QLocale::Chinese)
        return QStringLiteral("%1年%2月").arg(year).arg(month);
    // The standalone form is the one for a month named without a day; in some languages it differs
    // from the form used inside a full date.
    return locale.standaloneMonthName(month, QLocale::LongFormat) + QLatin1Char(' ') + QString::number(year);
}

} // namespace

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

    auto* header = new ColorBox(QColor(Theme::primary), box);
    SizeAdapter::bindFixedHeight(header, 80);
    CommonTextOptions headerOptions;
    headerOptions.fontWeight = 500;
    headerOptions.textAlign = Qt::AlignCenter;
    header->setChild(CommonText::of(Messages::text(QStringLiteral("str_xuanzeriqi")), 24, Qt::white, headerOptions));
    column->addWidget(header);

    _calendar = new QCalendarWidget(box);
    // The built-in bar is hidden because buildMonthHeader() supplies the title and arrows.
    _calendar->setNavigationBarVisible(false);
    _calendar->setGridVisible(false);
    _calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The calendar marks one day at most; the range exists only in _startDate and _endDate and in
    // the formats painted over the days.
    _calendar->setSelectionMode(QCalendarWidget::SingleSelection);
    _calendar->setLocale(Messages::locale());
    SizeAdapter::bind(_calendar, [this] {
        QFont f = _calendar->font();
        // QFont accepts only pixel sizes above zero, so a very small scale is held at 1.
        f.setPixelSize(std::max(1, SizeAdapter::w(20)));
        _calendar->setFont(f);
    });
    // clicked also fires for a day that is already selected, so a second click on the start day
    // can end the range there. Selecting today from code further down does not fire it and leaves
    // the chosen dates unset.
    connect(_calendar, &QCalendarWidget::clicked, this, &CommonDateRangePickerDialog::pick);
    // The calendar has to exist by now, since the header connects to its page signal and reads the
    // month it shows.
    column->addWidget(buildMonthHeader(box));
    column->addWidget(_calendar, 1);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(0);
    actions->addStretch(1);
    CommonTextOptions buttonOptions;
    buttonOptions.textAlign = Qt::AlignCenter;
    QPointer<CommonDateRangePickerDialog> self(this);
    // Captures the local variables by reference, so this helper can be used only while
    // buildChildWidget() runs; the taps passed to it hold their own guarded pointer.
    auto makeButton = [&](const QString& key, std::function<void()> tap) {
        auto* button = new TapArea(std::move(tap), box);
        SizeAdapter::bindFixedSize(button, 140, 70);
        auto* l = new QHBoxLayout(button);
        l->setContentsMargins(0, 0, 0, 0);
        auto* label = CommonText::of(Messages::text(key), 22, QColor(Theme::primary), buttonOptions, button);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(label);
        actions->addWidget(button);
        return button;
    };
    _cancel = makeButton(QStringLiteral("str_cancel"), [self] {
        if (self)
            self->closeWith();
    });
    _confirm = makeButton(QStringLiteral("str_queding"), [self] {
        if (self)
            self->confirm();
    });
    column->addLayout(actions);

    // The range drawn at first (a year back to today) is not a selection.
    const QDate today = Clock::today();
    _calendar->setSelectedDate(today);
    QTextCharFormat initial;
    // The mask drops the colour's own alpha and 0x33 replaces it, which is 51 of 255 or 20
    // percent. fromRgba is needed because QColor built straight from a QRgb ignores alpha.
    initial.setBackground(QColor::fromRgba((Theme::primary & 0x00FFFFFF) | 0x33000000));
    // Both ends are included, so 366 days get the tint.
    for (QDate d = today.addDays(-365); d <= today; d = d.addDays(1)) {
        _calendar->setDateTextFormat(d, initial);
        // Recorded so that the first pick wipes this tint along with any other painted day.
        _painted.append(d);
    }
    return box;
}

QWidget* CommonDateRangePickerDialog::buildMonthHeader(QWidget* parent)
{
    _monthHeader = new QWidget(parent);
    SizeAdapter::bindFixedHeight(_monthHeader, 100);
    auto* row = new QHBoxLayout(_monthHeader);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QPointer<QCalendarWidget> calendar(_calendar);
    _previousMonth = new MonthArrow(
        false,
        [calendar] {
            if (calendar)
                calendar->showPreviousMonth();
        },
        _monthHeader);
    _nextMonth = new MonthArrow(
        true,
        [calendar] {
            if (calendar)
                calendar->showNextMonth();
        },
        _monthHeader);
    SizeAdapter::bindFixedSize(_previousMonth, 100, 100);
    SizeAdapter::bindFixedSize(_nextMonth, 100, 100);
    CommonTextOptions titleOptions;
    titleOptions.fontWeight = 500;
    titleOptions.maxLines = 1;
    titleOptions.textAlign = Qt::AlignCenter;
    _monthTitle = CommonText::of(QString(), 26, QColor(Theme::textDark), titleOptions, _monthHeader);
    row->addWidget(_previousMonth);
    row->addWidget(_monthTitle, 1);
    row->addWidget(_nextMonth);
    auto showPage = [this](int year, int month) { _monthTitle->setText(formatMonth(year, month)); };
    // The label is the connection's context object, so the slot is no longer called once the label
    // is destroyed.
    connect(_calendar, &QCalendarWidget::currentPageChanged, _monthTitle, showPage);
    // The signal reports only later page changes, so the month already shown is written by hand.
    showPage(_calendar->yearShown(), _calendar->monthShown());
    return _monthHeader;
}

QString CommonDateRangePickerDialog::monthTitle() const
{
    // Empty until the header has been built.
    return _monthTitle ? _monthTitle->text() : QString();
}

// In range mode clicks work in pairs. Clicking the 10th and then the 15th gives 10 to 15, and a
// further click on the 20th starts over with 20 and no end. The 10th followed by the 5th gives 5
// to 10, and the 10th twice gives a complete range of one day. Single mode replaces the date on
// each click. An invalid date changes nothing.
void CommonDateRangePickerDialog::pick(const QDate& date)
{
    if (!date.isValid())
        return;
    // The header follows the chosen date, also when it lies in a neighbouring month.
    if (_calendar)
        _calendar->setCurrentPage(date.year(), date.month());
    if (_mode == DateRangePickerSelectionMode::Single) {
        _selectedDate = date;
    } else if (!_startDate || _endDate) {
        // Reached with nothing chosen yet or with a complete range; clearing the end marks the new
        // range as open.
        _startDate = date;
        _endDate.reset();
    } else if (date < *_startDate) {
        // The earlier click becomes the end, which keeps the start on or before the end. The end
        // has to be copied before the start is overwritten.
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
    // An empty format returns a day to its normal look. Only days painted by this class are
    // listed, so the work does not grow with the calendar.
    for (const QDate& d : std::as_const(_painted))
        _calendar->setDateTextFormat(d, QTextCharFormat());
    _painted.clear();
    QTextCharFormat chosen;
    chosen.setBackground(QColor(Theme::primary));
    chosen.setForeground(Qt::white);
    QTextCharFormat between;
    between.setBackground(QColor::fromRgba((Theme::primary & 0x00FFFFFF) | 0x55000000));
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
        // Covers only the days strictly between the ends: for 10 to 13 it marks 11 and 12, and for
        // a range of one or two days it marks none.
        for (QDate d = _startDate->addDays(1); d < *_endDate; d = d.addDays(1))
            mark(d, between);
        mark(*_endDate, chosen);
    }
    // Also runs while the range is still open, so the first click shows at once as a single marked
    // day.
    if (_startDate)
        mark(*_startDate, chosen);
}

// Works from the dates stored by pick(), not from the calendar's own selected day, so today being
// highlighted at the start does not count as a choice.
void CommonDateRangePickerDialog::confirm()
{
    if (_mode == DateRangePickerSelectionMode::Single) {
        if (!_selectedDate) {
            ToastMan::show(Messages::text(QStringLiteral("str_qxzrq")), this);
            return;
        }
        if (!_onDateSelected)
            return;
        // The callback and the date are copied because closing may destroy the dialog that holds
        // them; no member is touched after closeWith().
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
    if (!_onRangeSelected)
        return;
    // As in single mode, all that the callback needs is taken out before the dialog closes.
    auto action = _onRangeSelected;
    const QDate start = *_startDate;
    const QDate end = _endDate.value_or(start); // one day chosen: that day alone
    closeWith();
    action(start, end);
}

#include "moc_CommonDateRangePickerDialog.cpp"
