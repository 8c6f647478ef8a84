#pragma once
// A goods row of the online-order refund page: a tick, the line's list, discount and sell
// prices, a quantity stepper, the amount and the tax share, the add-ons and practice under
// it, and a delete action revealed by a leftward drag (one row of the list open at a time).
// The row changes the line it was given and reports each change; a partial refund shows the
// folded sell price, a whole one the price as sold.
#include "models/takeout/TakeOutCommodityVOS.h"
#include "widgets/SwipeActionRow.h"

#include <functional>

class NumberSettingWidget;

class TakeOutOrderRefundGoodsItemWidget : public SwipeActionRow {
    Q_OBJECT
public:
    static constexpr int kPaneDivisor = 10;

    // line must outlive the row.
    TakeOutOrderRefundGoodsItemWidget(TakeOutCommodityVOS* line, bool isWholeOrderRefund, double refundFold,
                                      bool showTaxColumn, std::function<void()> onChanged,
                                      std::function<void(const TakeOutCommodityVOS&)> onDelete,
                                      QWidget* parent = nullptr);

    // The page's whole-order test changed: the row shows the other sell price.
    void setWholeOrderRefund(bool whole);
    NumberSettingWidget* stepper() const { return _stepper; }
    QWidget* deleteAction() const { return _deleteAction; }

protected:
    void onTap() override { }
    // A drag that leaves the action open closes the other rows' actions.
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void closeOthers();
    void rebuild();
    QWidget* buildContent();
    QWidget* buildDetailBlock(QWidget* parent) const;
    void changed();

    TakeOutCommodityVOS* _line;
    bool _whole;
    double _fold;
    bool _showTaxColumn;
    std::function<void()> _onChanged;
    std::function<void(const TakeOutCommodityVOS&)> _onDelete;
    QWidget* _content = nullptr;
    QWidget* _deleteAction = nullptr;
    NumberSettingWidget* _stepper = nullptr;
};
