#pragma once
// The frame of the order lists at the left of the orders and takeout tabs: the title, the
// order-number search, the filter row over its drop-down panel, a range of days and the paged
// rows of three lines, one of them selected. The page gives the request, reads a page of its
// own records, fills the panel and a row, and opens what a tap chose. A reload the list starts
// by itself (a new or paid order) keeps a scrolled list's orders in view where they show, so an
// order coming in above never moves the row under the cashier's finger; a list at its top
// stays at its top, the new orders first.
#include "models/PageModel.h"
#include "routes/base/BaseNoTitlePage.h"
#include "routes/base/PagedList.h"
#include "routes/order/widget/OrderListParts.h"
#include "utils/Json.h"

#include <QDate>
#include <QList>

#include <memory>
#include <optional>

class CommonEditTextWidget;
class DropDownFilterController;
class DropDownFilterWidget;
class QLabel;
class ScrollAnchor;
class TapArea;
class TextEditingController;

class OrderListFrame : public BaseNoTitlePage {
    Q_OBJECT
public:
    ~OrderListFrame() override;

    void refreshDataSource(bool showOverlay);
    // The search button with the field's text; the clear icon.
    void search();
    void clearSearch();
    void showDateRangePicker();
    void setDateRange(const QDate& start, const QDate& end);
    void onTapOrder(int index);

protected:
    struct Look {
        // The title's text; its object name is "<prefix>Title".
        const char* titleKey = nullptr;
        // Object names: "<prefix>SearchField", "<prefix>TypeFilter", "<prefix>List", ...
        QString prefix;
        QString panelName;
        // The row's kind or status text, coloured by the row's selection.
        QString kindName;
        // The number line keeps room before the number for a mark (the unread dot).
        bool markSlot = false;
    };

    // What a row shows; the labels are made with the row as their parent.
    struct RowTexts {
        QWidget* mark = nullptr;
        QLabel* number = nullptr;
        QLabel* time = nullptr;
        QLabel* kind = nullptr;
        QLabel* info = nullptr;
        QLabel* amount = nullptr;
    };

    OrderListFrame(Look look, QWidget* parent);

    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override { return Qt::white; }
    void onBuildFinish() override;

    // The paged list over the page's request; the page's initState calls it.
    void startPaging(PagedList::Fetch fetch);
    // Reloads as a pull-down would, the rows in view kept in place.
    void pullToRefresh();
    // A choice in the panel: the panel closes first, then filterChanged reloads.
    void dismissPanel();
    void filterChanged();
    // The last day asked for: the chosen one, else today as of the last first page asked for.
    QDate endDay() const;
    // The days shown until the cashier picks some: from daysBefore days before today to today.
    // Each first page asks for them again, so after midnight they end on the new day.
    void setDaysUpToToday(int daysBefore);
    bool isSelected(int index) const;
    // The row's three lines (number and arrow, a dash, time and kind, info and amount) and
    // its rule; a tap on it selects it.
    TapArea* fillRow(TapArea* row, const RowTexts& texts);

    // The page's records.
    virtual void takePage(const PageModel& page, bool firstPage) = 0;
    virtual int orderCount() const = 0;
    virtual std::optional<qint64> orderIdAt(int index) const = 0;
    virtual QWidget* buildOrderItem(int index, QWidget* parent) = 0;
    // The kind's colour in a row that is not selected.
    virtual QRgb kindColourAt(int index) const = 0;
    // The filter's text on the trigger and the panel's rows.
    virtual QString filterText() const = 0;
    virtual QList<QWidget*> panelRows() = 0;
    // A newly selected row: the page opens its order.
    virtual void openOrder(int index) = 0;
    // The order open beside the list is read again: its row tapped again (byTap), or a first
    // page of the list read (a search, a filter, a reload after a payment). None by default.
    virtual void readOpenOrderAgain(bool byTap);
    // Restyles what only the page's rows have.
    virtual void restyleMore(QWidget* row, bool selected);
    // A widget between the title and the search; none by default.
    virtual QWidget* belowTitle(QWidget* parent);

    PagedList* _pagedList = nullptr;
    std::optional<QString> _keyword;
    // The first day asked for: the chosen one, else the days up to today.
    QDate _startDate;

private:
    std::optional<PageModel> onPage(const Json& answer, bool firstPage);
    QWidget* buildDropDownView(QWidget* parent);
    void redrawRows();
    void restyleRow(int index);
    void redrawFilterBar();
    // The days not chosen move on to the clock's day.
    void followToday();

    Look _look;
    std::optional<QDate> _chosenEndDate;
    int _daysBeforeToday = 0;
    QDate _today;
    TextEditingController* _searchController;
    CommonEditTextWidget* _searchField = nullptr;
    std::unique_ptr<DropDownFilterController> _dropDownController;
    DropDownFilterWidget* _dropDown = nullptr;
    bool _dropDownOpen = false;
    std::optional<qint64> _selectedOrderId;

    orderlist::FilterRow _filterRow;
    orderlist::RowColumn _rowColumn;
    ScrollAnchor* _anchor = nullptr;
    // The next first page keeps the rows in view where they show, or the list at its top.
    bool _keepPlace = false;
    bool _keepTop = false;
};
