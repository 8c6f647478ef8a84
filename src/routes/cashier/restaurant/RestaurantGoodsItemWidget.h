#pragma once
// The row of one goods line of the open table: order state, name, quantity, discount,
// prices and total, then tax, practice, add-on and remark lines. A line not checked out can
// be dragged left to reveal its action (return the dish when ordered, else delete); in batch
// mode it shows a check box. The row changes nothing itself: taps go to its callbacks. Lists
// rebind rows to other lines instead of building new ones.
#include "models/GoodsModel.h"
#include "widgets/SwipeActionRow.h"

#include <functional>
#include <optional>

class AssetIconWidget;
class QLabel;
class QPushButton;
class QVBoxLayout;

class RestaurantGoodsItemWidget : public SwipeActionRow {
    Q_OBJECT
public:
    explicit RestaurantGoodsItemWidget(QWidget* parent = nullptr);

    // Shows a line; an open action closes when the line's form changes.
    void setLine(const GoodsBean& goodsBean, bool isBatch, bool showOrderStatus);
    const GoodsBean& goodsBean() const { return _goodsBean; }

    // The quantity as the row writes it: checked out up to three decimals, weighed goods
    // with three, other goods as a whole number.
    static QString quantityText(const GoodsBean& line);

    std::function<void()> onItemClick;
    std::function<void(const GoodsBean&)> onSlideAction;
    std::function<void()> onCheckClick;

protected:
    void onTap() override;

private:
    // The name line over the price line.
    QVBoxLayout* buildLines();
    void applySizes();
    bool checkedOut() const { return _goodsBean.orderStatus == 1; }
    bool checkVisible() const { return _isBatch && !checkedOut(); }

    GoodsBean _goodsBean;
    bool _isBatch = false;
    bool _showOrderStatus = false;
    bool _bound = false;
    bool _taxesOn = false;
    QString _language; // a text of the row, so a change of language redraws it
    int _extraLines = 0;
    QWidget* _content = nullptr;
    QWidget* _lead = nullptr;
    QWidget* _check = nullptr;
    AssetIconWidget* _checkIcon = nullptr;
    AssetIconWidget* _stateIcon = nullptr;
    AssetIconWidget* _crossMark = nullptr;
    QLabel* _name = nullptr;
    QLabel* _quantity = nullptr;
    QLabel* _discount = nullptr;
    QLabel* _price = nullptr;
    QLabel* _originalPrice = nullptr;
    QLabel* _total = nullptr;
    QLabel* _extras[4] = {};
    QPushButton* _action = nullptr;
    std::optional<bool> _struckName;
    std::optional<bool> _struckPrice;
    std::optional<bool> _highlighted;
};
