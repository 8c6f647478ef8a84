#pragma once
// The shop's online orders in the left pane of the takeout tab: 20 a page, filtered by status
// and a range of days, or searched by order number. New orders this terminal announced carry
// a red dot until they are opened. A tap opens the order in pane 7001 through the details
// hook. The list reloads from page 1 on every RefreshTakeOutOrderListEvent.
#include "eventbus/EventManager.h"
#include "models/takeout/TakeOutOrderModel.h"
#include "routes/order/widget/OrderListFrame.h"
#include "routes/takeout/TakeOutOrderTypeDatasource.h"

#include <functional>
#include <optional>
#include <vector>

class TakeOutOrderListPage : public OrderListFrame {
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
    void selectStatus(qint64 code);

protected:
    void initState() override;
    void dispose() override;
    void takePage(const PageModel& page, bool firstPage) override;
    int orderCount() const override { return int(_orders.size()); }
    std::optional<qint64> orderIdAt(int index) const override { return _orders[size_t(index)].id; }
    QWidget* buildOrderItem(int index, QWidget* parent) override;
    QRgb kindColourAt(int index) const override { return statusColour(_orders[size_t(index)].status); }
    QString filterText() const override;
    QList<QWidget*> panelRows() override;
    void openOrder(int index) override;
    void restyleMore(QWidget* row, bool selected) override;

private:
    bool hasDot(const TakeOutOrderModel& row) const;

    std::vector<TakeOutOrderModel> _orders;
    std::vector<TakeOutOrderStatus> _statuses;
    qint64 _selectedStatus = 0;
    EventSubscription _refreshSubscription;
};
