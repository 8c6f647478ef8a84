#pragma once
// One order on the kitchen display: a title bar with the meal code and kind, the order's
// preparation groups, and a bottom bar with the time it has waited. Past 30 minutes the
// title turns orange and the bottom shows the time beyond the half hour.
#include "routes/callnumber/widget/PrepareGoodsItemWidget.h"
#include "widgets/CustomCardWidget.h"

#include <memory>

class KdsOrderCard : public CustomCardWidget {
    Q_OBJECT
public:
    static constexpr int kCardWidth = 356;
    static constexpr qint64 kOutTimeMinutes = 30;

    using OrderPtr = std::shared_ptr<CallNumberOrderInfoBean>;
    using PrepareCallback = std::function<void(CallNumberOrderGoodsInfoBean*, const OrderPtr&)>;

    KdsOrderCard(const OrderPtr& order, PrepareCallback onPrepare, QWidget* parent = nullptr);

    // Past the half hour (31 minutes and more).
    static bool isTimedOut(const CallNumberOrderInfoBean& order);
    // The waiting time shown: all of it, or the part beyond the half hour; empty when the
    // order has no readable time in the past.
    static QString timeText(const CallNumberOrderInfoBean& order);
};
