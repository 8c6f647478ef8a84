/*
 * Holds one online order as plain data and lists its members with their JSON keys in a single
 * visitor method. Every member is optional, so a missing value stays distinct from zero, false or
 * empty text. Goods lines and pick-up details are nested records that describe their own keys in
 * the same way. Nothing is computed or checked here, so related amounts and flags are not kept in
 * step with each other.
 */
#pragma once
// One online order in full ("OrderOffline/getOrderInfo").
#include "models/RecordKit.h"
#include "models/takeout/OfflineField.h"
#include "models/takeout/TakeOutCommodityVOS.h"

struct TakeOutOrderDetailModel {
    std::optional<qint64> id;
    std::optional<QString> orderNo;
    std::optional<qint64> orderType;
    // 1 waiting for payment, 2 waiting to be accepted, 3 not accepted in time, 4 refused,
    // 5 completed, 6 refunding, 7 refunded, 8 refund failed, 9 delivering,
    // 10 waiting for pick-up, 11 waiting for delivery, 12 cancelled.
    std::optional<qint64> status;
    std::optional<qint64> paySoft;
    std::optional<qint64> payWay;
    // Kept as text, without any parsing or time zone handling in this record.
    std::optional<QString> createTime;
    std::optional<double> discount;
    std::optional<qint64> memberId;
    std::optional<QString> memberCardNo;
    std::optional<double> memberDiscount;
    std::optional<QString> levelName;
    std::optional<QString> memberName;
    std::optional<QString> customerPhone;
    std::optional<QString> memberSex;
    std::optional<QString> operation;
    // Not to be confused with payAmount further down: the two have separate keys, and neither is
    // derived from the other here.
    std::optional<double> paidAmount;
    std::optional<double> preferential;
    std::optional<double> totalPrice;
    std::optional<QString> sendAddress;
    std::optional<double> sendAmount;
    std::optional<QString> sendPhone;
    std::optional<QString> sendUserName;
    std::optional<QString> homeNumber;
    std::optional<bool> isOrderTimeOut;
    // 1 accepted automatically, any other value by hand.
    std::optional<qint64> isReceipt;
    std::optional<QString> originalOrderNo;
    std::optional<double> refundAmount;
    std::optional<QString> refundDesc;
    // A boolean, while isRefund below is an integer, so the two cannot be tested in the same way.
    std::optional<bool> refundFail;
    std::optional<QString> remarks;
    std::optional<qint64> addPoint;
    std::optional<qint64> point;
    std::optional<double> balance;
    std::optional<qint64> sendType;
    std::optional<qint64> tableId;
    // This and pickUpDate also exist inside offlineField. The two places are read separately and
    // may differ or be null independently.
    std::optional<QString> reservedMobile;
    std::optional<QString> pickUpDate;
    std::optional<QString> mealCode;
    std::optional<QString> deskName;
    std::optional<double> pointDeductionAmount;
    // An integer, whereas pointDeductionAmount is a real number; each has its own key.
    std::optional<qint64> pointDeduction;
    std::optional<qint64> dinnerType;
    // 5 scan-to-order at a table, 6 online mall.
    std::optional<qint64> orderSource;
    // Add-on lines are not necessarily at this level: a goods line can hold further lines of the
    // same type in its charging list, so a walk over the whole order has to descend into it. A
    // null list differs from an empty one and must be tested before use.
    std::optional<std::vector<TakeOutCommodityVOS>> detailList;
    std::optional<OfflineField> offlineField;
    std::optional<double> givenBalance;
    std::optional<double> balanceDeduction;
    std::optional<qint64> isRefund;
    std::optional<qint64> couponId;
    std::optional<QString> couponName;
    std::optional<double> couponAmount;
    // The order's own figure; each goods line has a separate rateAmount.
    std::optional<double> rateAmount;
    std::optional<double> payAmount;
    std::optional<bool> isTogether;
    std::optional<qint64> togetherWay;
    std::optional<double> togetherAmount;
    std::optional<qint64> togetherWayRe;
    std::optional<double> togetherAmountRe;

    // The visitor gets each key with a reference to its member, so one list can serve both a
    // visitor that reads values and one that assigns them. A new member needs its line here too,
    // or visitors will pass it by. The key strings are the JSON names, so renaming a member must
    // leave its string unchanged.
    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("orderNo", orderNo);
        v("orderType", orderType);
        v("status", status);
        v("paySoft", paySoft);
        v("payWay", payWay);
        v("createTime", createTime);
        v("discount", discount);
        v("memberId", memberId);
        v("memberCardNo", memberCardNo);
        v("memberDiscount", memberDiscount);
        v("levelName", levelName);
        v("memberName", memberName);
        // The three phone members, customerPhone, sendPhone and reservedMobile, carry the
        // rk::masked option; keep it when changing these lines.
        v("customerPhone", customerPhone, rk::masked);
        v("memberSex", memberSex);
        v("operation", operation);
        v("paidAmount", paidAmount);
        v("preferential", preferential);
        v("totalPrice", totalPrice);
        v("sendAddress", sendAddress);
        v("sendAmount", sendAmount);
        v("sendPhone", sendPhone, rk::masked);
        v("sendUserName", sendUserName);
        v("homeNumber", homeNumber);
        v("isOrderTimeOut", isOrderTimeOut);
        v("isReceipt", isReceipt);
        v("originalOrderNo", originalOrderNo);
        v("refundAmount", refundAmount);
        v("refundDesc", refundDesc);
        v("refundFail", refundFail);
        v("remarks", remarks);
        v("addPoint", addPoint);
        v("point", point);
        v("balance", balance);
        v("sendType", sendType);
        v("tableId", tableId);
        v("reservedMobile", reservedMobile, rk::masked);
        v("pickUpDate", pickUpDate);
        v("mealCode", mealCode);
        v("deskName", deskName);
        v("pointDeductionAmount", pointDeductionAmount);
        v("pointDeduction", pointDeduction);
        v("dinnerType", dinnerType);
        v("orderSource", orderSource);
        v("detailList", detailList);
        v("offlineField", offlineField);
        v("givenBalance", givenBalance);
        v("balanceDeduction", balanceDeduction);
        v("isRefund", isRefund);
        v("couponId", couponId);
        v("couponName", couponName);
        v("couponAmount", couponAmount);
        v("rateAmount", rateAmount);
        v("payAmount", payAmount);
        v("isTogether", isTogether);
        v("togetherWay", togetherWay);
        v("togetherAmount", togetherAmount);
        v("togetherWayRe", togetherWayRe);
        v("togetherAmountRe", togetherAmountRe);
    }
};
