#pragma once
// A goods row of the refund by goods page: a selection mark, the line's prices, a quantity
// stepper whose number opens the quantity dialog, the amount and the tax, and a delete
// action revealed by a leftward drag (one row of a list open at a time). The row changes the
// line it was given and reports each change.
//
// The quantity never leaves 0 .. ceiling (the quantity sold unless the page sets less), and
// each attached add-on follows its main line: add-on sold x main / main sold, exactly.
#include "models/order/OrderInfoGoodsBean.h"
#include "routes/order/widget/RefundGoodsRow.h"

#include <functional>
#include <optional>

class OrderRefundGoodsItemWidget : public RefundGoodsRow {
    Q_OBJECT
public:
    // line must outlive the row; ceiling below the quantity sold caps the quantity further.
    OrderRefundGoodsItemWidget(OrderInfoGoodsBean* line, std::function<void()> onChanged,
                               std::function<void(const OrderInfoGoodsBean&)> onDelete, bool isShuifei,
                               std::optional<double> ceiling = std::nullopt, QWidget* parent = nullptr);

    // The quantity sold, or the lower ceiling.
    static double ceilingOf(const OrderInfoGoodsBean& line, std::optional<double> ceiling);
    // The three quantity moves; each returns whether it changed the line.
    static bool plus(OrderInfoGoodsBean& line, double ceiling);
    static bool minus(OrderInfoGoodsBean& line);
    // A value from the quantity dialog: taken when above 0, below the quantity sold and
    // within the ceiling.
    static bool applyEnteredCount(OrderInfoGoodsBean& line, double value, double ceiling);
    // Inverts the line's mark and each add-on's own mark.
    static void toggleSelect(OrderInfoGoodsBean& line);

    // The quantity tap: opens the quantity dialog and applies its value.
    void openQuantityDialog();

protected:
    QWidget* buildContent() override;

private:
    void changed();

    OrderInfoGoodsBean* _line;
    std::function<void()> _onChanged;
    std::function<void(const OrderInfoGoodsBean&)> _onDelete;
    bool _isShuifei;
    std::optional<double> _ceiling;
};
