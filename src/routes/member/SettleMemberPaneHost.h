#pragma once
// What the settlement's member pane asks of the settlement it sits in. The settlement page
// fills it from its controller and its member login field when it builds the pane.
#include "models/member/MemberInfoBean.h"

#include <QString>

#include <functional>

class QWidget;

struct SettleMemberPaneHost {
    // The order is a return (by goods or by order).
    std::function<bool()> isRefund;
    // The order is a member recharge.
    std::function<bool()> isMemberRecharge;
    // False while a card or mobile-QR channel page is open.
    std::function<bool()> enableMemberOperation;
    // The member login field: built into the login face with its Enter action, its text,
    // and emptied after a login. Absent: the pane uses a scanner key field of its own.
    std::function<QWidget*(QWidget* parent, std::function<void()> onSubmit)> buildField;
    std::function<QString()> fieldText;
    std::function<void()> clearField;
    // The member of the order being refunded, once found; shown without logging in.
    std::function<std::optional<MemberInfoBean>()> refundMember;
    // A dialog the pane opened over the settlement (the points deduction) has closed: the
    // settlement's own field takes the keys again.
    std::function<void()> dialogClosed;

    bool refund() const { return isRefund && isRefund(); }
    bool memberRecharge() const { return isMemberRecharge && isMemberRecharge(); }
    bool memberOperationEnabled() const { return !enableMemberOperation || enableMemberOperation(); }
    std::optional<MemberInfoBean> memberOfRefund() const { return refundMember ? refundMember() : std::nullopt; }
};
