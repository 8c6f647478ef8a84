#pragma once
// A goods row of the online-order refund page: the row of the refund pages (tick, prices,
// stepper, amount, tax, drag-to-delete) for one line, with its add-ons and practice under
// it. The row changes the line it was given and reports each change; a partial refund shows
// the folded sell price, a whole one the price as sold.
#include "models/takeout/TakeOutCommodityVOS.h"
#include "routes/order/widget/RefundGoodsRow.h"

#include <functional>

class TakeOutOrderRefundGoodsItemWidget : public RefundGoodsRow {
    Q_OBJECT
public:
    // line must outlive the row.
    TakeOutOrderRefundGoodsItemWidget(TakeOutCommodityVOS* line, bool isWholeOrderRefund, double refundFold,
                                      bool showTaxColumn, std::function<void()> onChanged,
                                      std::function<void(const TakeOutCommodityVOS&)> onDelete,
                                      QWidget* parent = nullptr);

    // The page's whole-order test changed: the row shows the other sell price.
    void setWholeOrderRefund(bool whole);

protected:
    QWidget* buildContent() override;

private:
    QWidget* buildDetailBlock(QWidget* parent) const;
    void changed();

    TakeOutCommodityVOS* _line;
    bool _whole;
    double _fold;
    bool _showTaxColumn;
    std::function<void()> _onChanged;
    std::function<void(const TakeOutCommodityVOS&)> _onDelete;
};
