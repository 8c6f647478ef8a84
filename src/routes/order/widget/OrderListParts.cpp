/*
 * Builds and updates the shared widgets of an order list as free functions, with one small class
 * for the rows. The builders hand back plain pointers to widgets that Qt parents own, so a
 * SearchRow or FilterRow is valid while its bar lives. Scaled sizes go through SizeAdapter
 * bindings, which work them out again for a new scale. Text reaches the filter row through
 * redrawFilterRow, and the button widths it sets can make the bar move its days to a second line.
 * RowColumn needs build before sync: build makes the column, then sync adds or replaces rows as
 * pages arrive.
 */
#include "routes/order/widget/OrderListParts.h"

#include "languagepack/Messages.h"
#include "routes/base/BaseWidget.h"
#include "routes/base/PagedList.h"
#include "routes/base/SmartRefreshListWidget.h"
#include "routes/base/TapArea.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/CommonDateRangePickerDialog.h"
#include "routes/base/dialog/GetDialog.h"
#include "widgets/ButtonSheet.h"
#include "widgets/CommonPadding.h"
#include "widgets/DashLine.h"
#include "widgets/ElidingLabel.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/input/CommonEditTextWidget.h"
#include "widgets/input/TextEditingController.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orderlist {

QLabel* label(const QString& text, QRgb colour, int designPx, QWidget* parent, const QString& name)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(Theme::textSheet(colour));
    SizeAdapter::bindFontSize(l, designPx);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QLabel* elidingLabel(const QString& text, QRgb colour, int designPx, QWidget* parent, const QString& name)
{
    auto* l = new ElidingLabel(text, parent);
    l->setStyleSheet(Theme::textSheet(colour));
    SizeAdapter::bindFontSize(l, designPx);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The Ignored policy drops the text's own width from the layout's sums, so a long value
    // shrinks to what its neighbours leave instead of widening the row.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QWidget* divider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    // One real pixel, not bound to SizeAdapter, so the rule stays thin at a larger scale.
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #EEEEEE;"));
    return line;
}

QWidget* title(const QString& text, const QString& name, QWidget* parent)
{
    QLabel* t = label(text, 0xFF333333, 26, parent, name);
    t->setAlignment(Qt::AlignCenter);
    SizeAdapter::bindFixedHeight(t, 80);
    return t;
}

SearchRow searchRow(QWidget* parent, TextEditingController* controller, const QString& prefix,
                    std::function<void()> onSearch, std::function<void()> onClear)
{
    SearchRow out;
    out.bar = new QWidget(parent);
    auto* row = new QHBoxLayout(out.bar);
    SizeAdapter::bind(row, [row] {
        row->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), SizeAdapter::w(12));
        row->setSpacing(SizeAdapter::w(12));
    });
    CommonEditTextWidgetOptions options;
    options.hintText = Messages::text("str_srddhcx");
    options.textStyle = TextStyle(22, QColor(0xFF333333));
    options.showRemoveIcon = true;
    options.borderRadius = 8;
    options.backgroundColor = QColor(0xFFF5F6F8);
    options.cleanButtonClicked = std::move(onClear);
    out.field
        = new CommonEditTextWidget(QColor(0xFFF5F6F8), DesignInsets{16, 0, 8, 0}, controller, 56, options, out.bar);
    out.field->setObjectName(prefix + QStringLiteral("SearchField"));
    row->addWidget(out.field, 1);
    auto* button = new QPushButton(Messages::text("str_susuo"), out.bar);
    button->setObjectName(prefix + QStringLiteral("SearchButton"));
    SizeAdapter::bindFixedSize(button, 120, 56);
    // Radius and font size are written into the sheet as pixels, so the sheet is built again for a
    // new scale.
    SizeAdapter::bind(button, [button] {
        button->setStyleSheet(Theme::filledButtonSheet(Theme::primary, SizeAdapter::w(8), SizeAdapter::w(22)));
    });
    QObject::connect(button, &QPushButton::clicked, out.bar, std::move(onSearch));
    row->addWidget(button);
    return out;
}

namespace {

// The filter row: the kind at the left and the days at the right, or the days on a line of
// their own under the kind where the row is too narrow for both.
class OrderFilterBar : public QWidget {
public:
    OrderFilterBar(QWidget* trigger, QWidget* days, QWidget* parent)
        : QWidget(parent)
        , _trigger(trigger)
        , _days(days)
        , _grid(new QGridLayout(this))
    {
        _grid->setVerticalSpacing(0);
        _grid->setColumnStretch(1, 1);
        // The first call skips the test for an unchanged layout: neither widget is in the grid
        // yet, whatever the starting values say.
        arrange(true);
    }

protected:
    bool event(QEvent* e) override
    {
        // A new width of the bar and a new size of a child can both change whether one line is
        // enough, so both events lead to the check.
        if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Resize)
            arrange(false);
        return QWidget::event(e);
    }

private:
    // Picks one or two lines from the widths needed. At scale 1, with a trigger of 120 and days of
    // 260, the need is 2 x 24 + 120 + 8 + 260 = 436: a bar 440 wide keeps one line, one 400 wide
    // takes two.
    void arrange(bool first)
    {
        const int inset = SizeAdapter::w(24);
        // The trigger's minimum width is the one holdTextWidths sets, so a longer filter text
        // counts here in full.
        const int need = 2 * inset + std::max(_trigger->minimumWidth(), _trigger->minimumSizeHint().width())
            + SizeAdapter::w(8) + _days->sizeHint().width();
        const bool twoLines = width() > 0 && need > width();
        // Placing widgets and fixing the height ask for a new layout, which comes back through
        // event. Stopping when nothing changed keeps that from going round without end; a changed
        // inset means a new scale and must pass.
        if (!first && twoLines == _twoLines && _inset == inset)
            return;
        _twoLines = twoLines;
        _inset = inset;
        _grid->setContentsMargins(inset, 0, inset, 0);
        _grid->setHorizontalSpacing(SizeAdapter::w(8));
        // Adding a widget that is already in the grid moves it to the new cell, so no removal is
        // needed when the layout switches.
        _grid->addWidget(_trigger, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
        // On a second line the days span the three columns, so they align with the bar's right
        // edge; on one line, the stretching column 1 holds them apart from the trigger.
        if (twoLines)
            _grid->addWidget(_days, 1, 0, 1, 3, Qt::AlignRight | Qt::AlignVCenter);
        else
            _grid->addWidget(_days, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
        setFixedHeight(SizeAdapter::w(twoLines ? 64 + 48 : 64));
    }

    QWidget* _trigger;
    QWidget* _days;
    QGridLayout* _grid;
    bool _twoLines = false;
    int _inset = 0;
};

// A narrow window squeezes the list, never these texts.
void holdTextWidths(const FilterRow& row)
{
    // The minimum follows the current text and font, so this has to run again after a change to
    // either. Buttons not made yet are skipped.
    for (QPushButton* button : {row.trigger, row.startChip, row.endChip})
        if (button)
            button->setMinimumWidth(button->sizeHint().width());
}

} // namespace

FilterRow filterRow(QWidget* parent, const QString& prefix, std::function<void()> onTrigger,
                    std::function<void()> onChip)
{
    FilterRow out;
    // The trigger and the days start without a parent; the bar's grid takes them in, and from then
    // on the bar owns them.
    out.trigger = new QPushButton;
    out.trigger->setObjectName(prefix + QStringLiteral("TypeFilter"));
    out.trigger->setFlat(true);
    out.trigger->setStyleSheet(
        QStringLiteral("QPushButton { border: none; text-align: left; %1 }").arg(Theme::textSheet(0xFF333333)));
    SizeAdapter::bindFontSize(out.trigger, 22);
    auto* days = new QWidget;
    auto* row = new QHBoxLayout(days);
    row->setContentsMargins(0, 0, 0, 0);
    out.startChip = new QPushButton(days);
    out.startChip->setObjectName(prefix + QStringLiteral("StartDate"));
    out.endChip = new QPushButton(days);
    out.endChip->setObjectName(prefix + QStringLiteral("EndDate"));
    QPushButton* start = out.startChip;
    QPushButton* end = out.endChip;
    SizeAdapter::bind(days, [row, start, end] {
        row->setSpacing(SizeAdapter::w(8));
        const QString chipSheet
            = QStringLiteral("QPushButton { background: #F5F6F8; border: none; border-radius: %1px; "
                             "padding: 0 %2px; color: #333333; font-size: %3px; }")
                  .arg(SizeAdapter::w(18))
                  .arg(SizeAdapter::w(14))
                  .arg(SizeAdapter::w(20));
        for (QPushButton* chip : {start, end})
            chip->setStyleSheet(chipSheet);
    });
    // Both chips call the same handler, so it is copied into each connection rather than moved.
    for (QPushButton* chip : {out.startChip, out.endChip}) {
        SizeAdapter::bindFixedHeight(chip, 40);
        QObject::connect(chip, &QPushButton::clicked, days, onChip);
    }
    row->addWidget(out.startChip);
    row->addWidget(label(Messages::text("str_zhi"), 0xFF666666, 20, days));
    row->addWidget(out.endChip);
    out.bar = new OrderFilterBar(out.trigger, days, parent);
    // After the buttons' own sizes: their texts keep whole at the new scale.
    SizeAdapter::bind(out.bar, [out] { holdTextWidths(out); });
    QObject::connect(out.trigger, &QPushButton::clicked, out.bar, std::move(onTrigger));
    return out;
}

// Null buttons are skipped, so a default FilterRow can be passed before the row is built. An open
// panel gives the trigger an up arrow, a closed one a down arrow.
void redrawFilterRow(const FilterRow& row, const QString& selected, bool open, const QString& start, const QString& end)
{
    if (row.trigger)
        row.trigger->setText(selected + (open ? QStringLiteral("  \u25B2") : QStringLiteral("  \u25BC")));
    if (row.startChip)
        row.startChip->setText(start);
    if (row.endChip)
        row.endChip->setText(end);
    // Comes after the texts are set, because the widths are measured from them.
    holdTextWidths(row);
}

QWidget* panelRow(const QString& text, bool selected, const QString& name, std::function<void()> onTap)
{
    auto* button = new TapArea(std::move(onTap));
    button->setObjectName(name);
    SizeAdapter::bindFixedHeight(button, 64);
    button->setFill(Qt::white);
    button->setBottomBorder(QColor(0xFFEEEEEE));
    auto* row = new QHBoxLayout(button);
    CommonPadding::leftRight(24).applyTo(row);
    // The stretch goes to the text, which pushes the check mark to the right edge.
    row->addWidget(label(text, selected ? 0xFF222222 : 0xFF888888, 22, button), 1);
    if (selected)
        row->addWidget(label(QStringLiteral("\u2713"), Theme::primary, 24, button, QStringLiteral("ordersTypeCheck")));
    return button;
}

QWidget* rowDash(QWidget* parent)
{
    auto* dash = new DashLine(1, QColor(0xFFDDDDDD), 4, parent);
    dash->setFixedHeight(1);
    dash->setAttribute(Qt::WA_TransparentForMouseEvents);
    return dash;
}

bool takeKeyword(TextEditingController* controller, CommonEditTextWidget* field, std::optional<QString>& keyword,
                 QWidget* page)
{
    const QString text = controller->text();
    // Stored before the test for empty text, so after a refusal the keyword is an empty string,
    // not an absent value. The field also keeps its focus then, ready for typing.
    keyword = text;
    if (text.isEmpty()) {
        ToastMan::show(Messages::text("str_ddhbnwk"), page);
        return false;
    }
    if (field)
        field->editor()->clearFocus();
    return true;
}

void pickDays(BaseWidget* page, CommonEditTextWidget* field, std::function<void(QDate, QDate)> chosen)
{
    if (field)
        field->editor()->clearFocus();
    // The dialog can outlast the page. The pointer turns null once the page is destroyed, and
    // isDisposed covers a page that is closed but still exists; in both cases the chosen days are
    // dropped.
    QPointer<BaseWidget> self(page);
    auto* dialog = new CommonDateRangePickerDialog(DateRangePickerSelectionMode::Range,
                                                   [self, chosen = std::move(chosen)](QDate start, QDate end) {
                                                       if (self && !self->isDisposed())
                                                           chosen(start, end);
                                                   });
    GetDialog::show(page, dialog);
}

QWidget* RowColumn::build(PagedList* paged, QWidget* parent, const QString& listName, const QString& refreshName)
{
    auto* listView = new QWidget;
    listView->setObjectName(listName);
    _list = new QVBoxLayout(listView);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(0);
    // This stretch stays the last item and takes the spare height, so a few rows sit at the top
    // instead of spreading out.
    _list->addStretch(1);
    SmartRefreshListWidget* refresh = paged->buildListWidget(listView, parent);
    refresh->setObjectName(refreshName);
    return refresh;
}

// With 20 rows, a later page that brings the count to 40 builds rows 20 to 39 and leaves the first
// 20 as they are. An unchanged count on a later page does nothing, so altered records need a
// restyle from the caller. Before build, the call has no effect.
void RowColumn::sync(std::size_t count, bool firstPage, const Build& buildRow, const Restyle& restyle)
{
    if (!_list)
        return;
    QWidget* listView = _list->parentWidget();
    // A smaller count also starts afresh, since nothing tells which rows went away.
    if (count < _rows.size() || firstPage) {
        for (QWidget* row : _rows) {
            _list->removeWidget(row);
            // deleteLater waits for the event loop, so a handler still running in the row can
            // finish; hiding takes the row off the screen meanwhile.
            row->hide();
            row->deleteLater();
        }
        _rows.clear();
    }
    while (_rows.size() < count) {
        QWidget* row = buildRow(int(_rows.size()), listView);
        // Inserted before the closing stretch, which keeps the rows in index order.
        _list->insertWidget(_list->count() - 1, row);
        // Shown now rather than a turn later, one by one: the column is laid out once.
        row->show();
        _rows.push_back(row);
        // restyle gets just an index, so the row must already be in _rows for a lookup through
        // rows() to find it.
        restyle(int(_rows.size()) - 1);
    }
}

int RowColumn::indexOf(const QWidget* row) const
{
    // Compares pointers without reading the row, so one that sync has already dropped gives -1, as
    // does null.
    const auto at = std::find(_rows.begin(), _rows.end(), row);
    return at == _rows.end() ? -1 : int(at - _rows.begin());
}

} // namespace orderlist
