#pragma once
// The rules of an order waiting to be prepared, called and handed over: its shown code, its
// kind, whether it may be called or handed over, whether it is complete, and its goods split
// by hand-over and by preparation. No state.
//
// Lines replaced by an edit (updateType 2) or returned (3) stand in no group and are skipped
// by the can-take and complete tests too, so a returned dish never keeps an order open. A
// line without a count counts 0.
#include "models/order/CallNumberOrderInfoBean.h"
#include "models/order/OrderGoodsCallInfoBean.h"

#include <QString>

#include <optional>
#include <vector>

// One group of an order's lines. The lines are the order's own, so a take or prepare
// changes the order, its card and its groups at once.
struct OrderGoodsCallGroup {
    std::optional<qint64> orderId;
    // 1 lines not fully taken, 2 lines of which something was taken (take groups).
    std::optional<qint64> takeMealStatus;
    // 1 lines not fully prepared, 2 lines of which something was prepared (preparation groups).
    std::optional<qint64> prepareStatus;
    std::vector<CallNumberOrderGoodsInfoBean*> detailList;

    // A copy as the group record, for the log.
    OrderGoodsCallInfoBean toBean() const;
};

class CallNumberHandler {
public:
    // The first non-empty of mealCode, deskName and number.
    static std::optional<QString> getOrderTakeMealCode(const CallNumberOrderInfoBean& order);
    // The localised kind of the order; none when no kind fits.
    static std::optional<QString> getOrderTakeMealType(const CallNumberOrderInfoBean& order);
    static bool checkOrderCanCallNumber(const CallNumberOrderInfoBean& order);
    static bool checkOrderCanTake(const CallNumberOrderInfoBean& order);
    static bool checkOrderTakeMealComplete(const CallNumberOrderInfoBean& order);
    // Selector 1 tests completion, 2 the can-take rule; the order belongs on status tab 2 when
    // the test holds, on tab 1 otherwise, and only on the order tabs its kind fits.
    static bool checkOrderMatchFilterConditions(int selector, const CallNumberOrderInfoBean& order, int orderTab,
                                                int statusTab);
    // Group 1 (not fully taken) then group 2 (something taken), each only when not empty.
    static std::vector<OrderGoodsCallGroup> getOrderGoodsCallInfoList(CallNumberOrderInfoBean* order);
    // The same by the prepared count.
    static std::vector<OrderGoodsCallGroup> getOrderGoodsPrepareList(CallNumberOrderInfoBean& order);

    // The shop's calling type: 2 calls and hands over without kitchen counts.
    static qint64 callingType();
    // Lines that count for the rules (not replaced, not returned).
    static bool countsForRules(const CallNumberOrderGoodsInfoBean& line);
};
