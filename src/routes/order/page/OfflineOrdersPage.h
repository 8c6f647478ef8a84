#pragma once
// The shop's order list in the left pane of the orders tab: 20 orders a page from the
// server, filtered by order type and a range of days, or searched by order number. A tap on
// an order opens its details in pane 6001. The list reloads from page 1 after every payment
// (the order counter) and keeps its type, days, search and highlighted order meanwhile.
#include "models/order/OfflineOrderSimpleBean.h"
#include "routes/order/widget/OrderListFrame.h"

#include <QPointer>
#include <QStringList>

#include <optional>
#include <vector>

class OrderDetailsPage;

class OfflineOrdersPage : public OrderListFrame {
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

    // A row of the type panel.
    void selectType(int index);

protected:
    void initState() override;
    void takePage(const PageModel& page, bool firstPage) override;
    int orderCount() const override { return int(_orders.size()); }
    std::optional<qint64> orderIdAt(int index) const override { return _orders[size_t(index)].id; }
    QWidget* buildOrderItem(int index, QWidget* parent) override;
    QRgb kindColourAt(int index) const override;
    QString filterText() const override { return _typeNames.value(_selectedType); }
    QList<QWidget*> panelRows() override;
    void openOrder(int index) override;
    void readOpenOrderAgain(bool byTap) override;
    // The way to the payments not confirmed, with their count; shown while there are any.
    QWidget* belowTitle(QWidget* parent) override;

private:
    std::vector<OfflineOrderSimpleBean> _orders;
    // The details open in the pane beside the list.
    QPointer<OrderDetailsPage> _details;
    QStringList _typeNames;
    int _selectedType = 0;
};
