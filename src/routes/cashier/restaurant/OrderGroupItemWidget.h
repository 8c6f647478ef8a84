#pragma once
// One block of the table cart's goods list: an order group of the current table, or, in a
// joint group's view, one table with all of its groups. A header (check box in batch mode,
// title, open arrow) over the goods rows when open. Every tap goes to the registered table
// cart, whose update redraws the list. The block keeps each row with its line (by local id)
// when the cart changes: one new line adds one row, a changed line redraws its row only.
// Within a block one swipe action is open at most.
#include "models/desk/DeskModel.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class AssetIconWidget;
class QLabel;
class QVBoxLayout;
class RestaurantGoodsItemWidget;

class OrderGroupItemWidget : public QWidget {
    Q_OBJECT
public:
    explicit OrderGroupItemWidget(QWidget* parent = nullptr);

    // Group view: one order group of the current table. unpaid: a checked-out group is the
    // table's order saved unpaid, still to be collected.
    void setGroup(const DeskOrderType& deskOrderType, int groupIndex, bool isBatch, bool unpaid = false);
    // Table view: one table of a joint group.
    void setDesk(const DeskModel& deskModel, int groupIndex, bool isBatch);

    // Count and amount of the lines that count (replaced and returned lines do not); an
    // add-on counts for every portion of its line.
    struct Paid {
        int count = 0;
        double amount = 0.0;
    };
    static Paid getPaidAmount(const std::vector<const GoodsBean*>& lines);
    // Money with two decimals: "12.00" for 12.
    static QString amountText(double amount);

    const std::vector<RestaurantGoodsItemWidget*>& rows() const { return _rows; }
    bool isBatch() const { return _isBatch; }

private:
    void display(const std::vector<const GoodsBean*>& lines, bool open, bool selectAll, bool checkVisible);
    void bindRows(const std::vector<const GoodsBean*>& lines, bool visible);
    RestaurantGoodsItemWidget* makeRow();
    void closeOtherPanes(RestaurantGoodsItemWidget* except);
    void onHeaderTap();
    void onCheckTap();
    void onLineTap(RestaurantGoodsItemWidget* row);
    void setTitleDot(std::optional<QRgb> colour);
    void applyHeaderSizes();

    int _groupIndex = 0;
    bool _isBatch = false;
    bool _tableView = false;
    bool _open = true;
    bool _selectAll = false;
    bool _checkVisible = false;
    QWidget* _header = nullptr;
    QWidget* _lead = nullptr;
    QWidget* _check = nullptr;
    AssetIconWidget* _checkIcon = nullptr;
    QWidget* _dot = nullptr;
    QLabel* _title = nullptr;
    AssetIconWidget* _arrow = nullptr;
    QWidget* _line = nullptr;
    QVBoxLayout* _rowsLayout = nullptr;
    std::vector<RestaurantGoodsItemWidget*> _rows;
    std::size_t _rowsShown = 0;
};
