#pragma once
// The shop's order list in the left pane of the orders tab: 20 orders a page from the
// server, filtered by order type and a range of days, or searched by order number. A tap on
// an order opens its details in pane 6001. The list reloads from page 1 after every payment
// (the order counter) and keeps its type, days, search and highlighted order meanwhile.
#include "models/PageModel.h"
#include "models/order/OfflineOrderSimpleBean.h"
#include "routes/base/BaseNoTitlePage.h"
#include "routes/order/widget/OrderListParts.h"
#include "utils/Json.h"

#include <QDate>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class CommonEditTextWidget;
class DropDownFilterController;
class DropDownFilterWidget;
class PagedList;
class QPushButton;
class QVBoxLayout;
class TextEditingController;

class OfflineOrdersPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    static constexpr int kNavigatorId = 6001;
    static constexpr int kTypeCount = 6;

    explicit OfflineOrdersPage(QWidget* parent = nullptr);
    ~OfflineOrdersPage() override;

    // "Number plate：A12", "Table number：T3", "Members13800000000" or the phone alone.
    static QString customerLine(const OfflineOrderSimpleBean& order);
    // "24-05-01 09:05:03"; empty when the text does not read.
    static QString listTime(const std::optional<QString>& createTime);

    void refreshDataSource(bool showOverlay);
    // The search button with the field's text; the clear icon.
    void search();
    void clearSearch();
    // A row of the type panel.
    void selectType(int index);
    void showDateRangePicker();
    void setDateRange(const QDate& start, const QDate& end);
    void onTapOrder(int index);

protected:
    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override { return Qt::white; }
    void initState() override;
    void onBuildFinish() override;

private:
    void initPageSourceController();
    // Takes one page of orders in; the page read (an unreadable answer counts as empty).
    std::optional<PageModel> onPage(const Json& answer, bool firstPage);
    QWidget* buildTitle(QWidget* parent);
    QWidget* buildSearchView(QWidget* parent);
    QWidget* buildScreenView(QWidget* parent);
    QWidget* buildOrderListWidget(QWidget* parent);
    QWidget* buildOrderItem(int index, QWidget* parent);
    QWidget* buildDropDownView(QWidget* parent);
    QWidget* buildOrderTypeWidget(int index);
    void redrawRows();
    void restyleRow(int index);
    void redrawFilterBar();

    PagedList* _pagedList = nullptr;
    std::vector<OfflineOrderSimpleBean> _orders;
    TextEditingController* _searchController;
    CommonEditTextWidget* _searchField = nullptr;
    std::unique_ptr<DropDownFilterController> _dropDownController;
    DropDownFilterWidget* _dropDown = nullptr;
    QStringList _typeNames;
    int _selectedType = 0;
    bool _dropDownOpen = false;
    std::optional<QString> _keyword;
    QDate _startDate;
    QDate _endDate;
    std::optional<qint64> _selectedOrderId;

    orderlist::FilterRow _filterRow;
    orderlist::RowColumn _rowColumn;
};
