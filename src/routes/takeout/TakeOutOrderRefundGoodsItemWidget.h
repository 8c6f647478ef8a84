#pragma once
// A goods row of the online-order refund page: the row of the refund pages (tick, prices,
// stepper, amount, tax, drag-to-delete) for one line, with its add-ons and practice under
// it. The row changes the line it was given and reports each change; its prices and amount
// are what the refund gives back for the line, as the refund's state shows it.
#include "models/takeout/TakeOutCommodityVOS.h"
#include "routes/order/widget/RefundGoodsRow.h"
#include "routes/takeout/TakeOutOrderRefundState.h"

#include <functional>

class TakeOutOrderRefundGoodsItemWidget : public RefundGoodsRow {
    Q_OBJECT
public:
    // line (one of the state's rows) and state must outlive the row.
    TakeOutOrderRefundGoodsItemWidget(TakeOutCommodityVOS* line, const TakeOutOrderRefundState* state,
                                      bool showTaxColumn, std::function<void()> onChanged,
                                      std::function<void(const TakeOutCommodityVOS&)> onDelete,
                                      QWidget* parent = nullptr);

    // Another row changed the refund: the row draws itself again when what it shows changed.
    void refresh();

protected:
    QWidget* buildContent() override;

private:
    QWidget* buildDetailBlock(QWidget* parent) const;
    void changed();

    TakeOutCommodityVOS* _line;
    const TakeOutOrderRefundState* _state;
    TakeOutOrderRefundState::Shown _shown;
    bool _showTaxColumn;
    std::function<void()> _onChanged;
    std::function<void(const TakeOutCommodityVOS&)> _onDelete;
};
