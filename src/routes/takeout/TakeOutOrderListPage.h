#pragma once
// The shop's online orders in the left pane of the takeout tab: 20 a page, filtered by status
// and a range of days, or searched by order number. New orders this terminal announced carry
// a red dot until they are opened. A tap opens the order in pane 7001 through the details
// hook. The list reloads from page 1 on every RefreshTakeOutOrderListEvent; the orders in view
// then stay where they show, so a new order coming in above never moves the row being tapped.
#include "eventbus/EventManager.h"
#include "models/PageModel.h"
#include "models/takeout/TakeOutOrderModel.h"
#include "routes/base/BaseNoTitlePage.h"
#include "routes/order/widget/OrderListParts.h"
#include "routes/takeout/TakeOutOrderTypeDatasource.h"
#include "utils/Json.h"

#include <QDate>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CommonEditTextWidget;
class DropDownFilterController;
class DropDownFilterWidget;
class PagedList;
class QVBoxLayout;
class ScrollAnchor;
class TextEditingController;

class TakeOutOrderListPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    static constexpr int kNavigatorId = 7001;
    using DetailsFactory = std::function<QWidget*(const TakeOutOrderModel& row)>;

    explicit TakeOutOrderListPage(QWidget* parent = nullptr);
    ~TakeOutOrderListPage() override;

    // The page a tapped row opens in pane 7001; none leaves the pane as it is.
    static void setDetailsFactory(DetailsFactory factory);
    // "Table number：T3", "Meal code：A012", "member13800000000" or the phone alone.
    static QString infoLine(const TakeOutOrderModel& row);
    // The status text's colour of a row that is not selected.
    static QRgb statusColour(std::optional<qint64> status);

    void doQuery(bool showOverlay);
    void refreshDataSource(bool showOverlay);
    void search();
    void clearSearch();
    void selectStatus(qint64 code);
    void showDateRangePicker();
    void setDateRange(const QDate& start, const QDate& end);
    void onTapOrder(int index);

protected:
    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override { return Qt::white; }
    void initState() override;
    void onBuildFinish() override;
    void dispose() override;

private:
    std::optional<PageModel> onPage(const Json& answer, bool firstPage);
    // The end day follows the calendar until the cashier picks days.
    QDate endDay() const;
    bool hasDot(const TakeOutOrderModel& row) const;
    QWidget* buildOrderListWidget(QWidget* parent);
    QWidget* buildOrderItem(int index, QWidget* parent);
    QWidget* buildDropDownView(QWidget* parent);
    // The reload a new order asks for: the refresh header opens over the rows in view, which
    // keep their places through the reload.
    void refreshKeepingPlace();
    void redrawRows();
    void restyleRow(int index);
    void redrawFilterBar();

    PagedList* _pagedList = nullptr;
    std::vector<TakeOutOrderModel> _orders;
    TextEditingController* _searchController;
    CommonEditTextWidget* _searchField = nullptr;
    std::unique_ptr<DropDownFilterController> _dropDownController;
    DropDownFilterWidget* _dropDown = nullptr;
    std::vector<TakeOutOrderStatus> _statuses;
    qint64 _selectedStatus = 0;
    bool _dropDownOpen = false;
    std::optional<QString> _keyword;
    QDate _startDate;
    std::optional<QDate> _chosenEndDate;
    std::optional<qint64> _selectedOrderId;
    EventSubscription _refreshSubscription;

    orderlist::FilterRow _filterRow;
    orderlist::RowColumn _rowColumn;
    ScrollAnchor* _anchor = nullptr;
    bool _keepPlace = false;
};
