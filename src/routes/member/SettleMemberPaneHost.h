#pragma once
// What the settlement's member pane asks of the settlement it sits in. The settlement page
// fills it from its controller when it builds the pane.
#include <functional>

struct SettleMemberPaneHost {
    // The order is a return (by goods or by order).
    std::function<bool()> isRefund;
    // The order is a member recharge.
    std::function<bool()> isMemberRecharge;
    // False while a card or mobile-QR channel page is open.
    std::function<bool()> enableMemberOperation;

    bool refund() const { return isRefund && isRefund(); }
    bool memberRecharge() const { return isMemberRecharge && isMemberRecharge(); }
    bool memberOperationEnabled() const { return !enableMemberOperation || enableMemberOperation(); }
};
