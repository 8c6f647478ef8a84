#pragma once
// Pieces of the order lists at the left of the orders and takeout tabs: the title, the
// order-number search row, the filter row (a drop-down trigger and two day chips), a row of
// the drop-down panel and the texts and rules of a list row.
#include <QDate>
#include <QRgb>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class BaseWidget;
class CommonEditTextWidget;
class PagedList;
class QVBoxLayout;
class QLabel;
class QPushButton;
class QWidget;
class TextEditingController;

namespace orderlist {

// A text that lets taps through to its row.
QLabel* label(const QString& text, QRgb colour, int designPx, QWidget* parent, const QString& name = {});
// A row's value that gives way to its neighbours: it ends in "…" when narrow and shows the
// whole on hover; its size follows the window.
QLabel* elidingLabel(const QString& text, QRgb colour, int designPx, QWidget* parent, const QString& name = {});
// The thin grey rule between rows.
QWidget* divider(QWidget* parent);
// The centred title of the list.
QWidget* title(const QString& text, const QString& name, QWidget* parent);

struct SearchRow {
    QWidget* bar = nullptr;
    CommonEditTextWidget* field = nullptr;
};
// The search field with its clear icon and the search button; names "<prefix>SearchField"
// and "<prefix>SearchButton".
SearchRow searchRow(QWidget* parent, TextEditingController* controller, const QString& prefix,
                    std::function<void()> onSearch, std::function<void()> onClear);

struct FilterRow {
    QWidget* bar = nullptr;
    QPushButton* trigger = nullptr;
    QPushButton* startChip = nullptr;
    QPushButton* endChip = nullptr;
};
// The drop-down trigger at the left and "start to end" at the right; names
// "<prefix>TypeFilter", "<prefix>StartDate" and "<prefix>EndDate".
FilterRow filterRow(QWidget* parent, const QString& prefix, std::function<void()> onTrigger,
                    std::function<void()> onChip);
// Writes the trigger's text with its arrow and the two days.
void redrawFilterRow(const FilterRow& row, const QString& selected, bool open, const QString& start,
                     const QString& end);

// One entry of the drop-down panel, darker with a check mark when selected.
QWidget* panelRow(const QString& text, bool selected, const QString& name, std::function<void()> onTap);

// The dashed rule under a row's first line.
QWidget* rowDash(QWidget* parent);

// The search button: the field's text becomes the keyword. An empty one is refused with a
// toast over page (false); otherwise the field gives up its focus (true).
bool takeKeyword(TextEditingController* controller, CommonEditTextWidget* field, std::optional<QString>& keyword,
                 QWidget* page);
// The date range picker over page (the field gives up its focus); the chosen days go to
// `chosen` while the page lives.
void pickDays(BaseWidget* page, CommonEditTextWidget* field, std::function<void(QDate, QDate)> chosen);

// The rows of a paged list in a pull-to-refresh column: a first page replaces them, a later
// one adds its own below; a change to one row restyles that row only.
class RowColumn {
public:
    using Build = std::function<QWidget*(int index, QWidget* parent)>;
    using Restyle = std::function<void(int index)>;

    // The column inside the paged list's refresh widget; names the column and the widget.
    QWidget* build(PagedList* paged, QWidget* parent, const QString& listName, const QString& refreshName);
    // Brings the rows in line with `count` items.
    void sync(std::size_t count, bool firstPage, const Build& buildRow, const Restyle& restyle);
    const std::vector<QWidget*>& rows() const { return _rows; }
    // The row's position; -1 when it is not one of them.
    int indexOf(const QWidget* row) const;

private:
    QVBoxLayout* _list = nullptr;
    std::vector<QWidget*> _rows;
};

} // namespace orderlist
