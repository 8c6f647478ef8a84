#pragma once
// One preparation group of an order on a kitchen card: a dashed "Not completed" (blue) or
// "Completed" (grey) header over the goods rows. A row of the "Not completed" group marks
// itself as the last tapped and hands its line to onPrepare.
#include "routes/callnumber/service/CallNumberHandler.h"

#include <QWidget>

#include <functional>
#include <vector>

class TapArea;

class PrepareGoodsItemWidget : public QWidget {
    Q_OBJECT
public:
    using PrepareCallback = std::function<void(CallNumberOrderGoodsInfoBean*)>;

    PrepareGoodsItemWidget(const OrderGoodsCallGroup& callInfo, PrepareCallback onPrepare, QWidget* parent = nullptr);

    // The badge's number: still to prepare in a group 1, prepared in a group 2; none when not
    // above 1.
    static std::optional<QString> badgeText(const OrderGoodsCallGroup& callInfo,
                                            const CallNumberOrderGoodsInfoBean& line);

private:
    QWidget* buildHeader();
    TapArea* buildRow(CallNumberOrderGoodsInfoBean* line);
    void onTapRow(CallNumberOrderGoodsInfoBean* line);
    void restyleRows();

    OrderGoodsCallGroup _callInfo;
    PrepareCallback _onPrepare;
    std::vector<TapArea*> _rows;
};
