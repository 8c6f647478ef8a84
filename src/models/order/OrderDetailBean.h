/*
 * Gathers an order's amounts, payment, table, member and refund data in one record, with the goods
 * lines nested inside it. fields() pairs each member with its JSON key, and the kit walks those
 * pairs for both directions. The matching .cpp compiles the kit's code once, including the reading
 * straight from text, so a change to the members or keys here affects both ways of reading.
 * Nothing is checked across fields: totals, refund amounts and lines are kept as they arrive.
 */
#pragma once
// One saved order with its lines, as "OrderOffline/info" answers it (order details, reprint,
// refunds).
#include "models/RecordKit.h"
#include "models/CashierModel.h"
#include "models/order/OrderInfoGoodsBean.h"
#include "models/order/OrderOfflineField.h"

struct OrderDetailBean {
    std::optional<qint64> id;
    std::optional<qint64> shopId;
    std::optional<qint64> hqId;
    // This and the other amounts are doubles, so compare sums after rounding and not with ==.
    std::optional<double> totalPrice;
    // 1 cash, 2 mobile (wallet in paySoft), 3 WeChat, 4 Alipay, 5 stored value, 6 bank card,
    // 7 sign bill, 8 face WeChat, 9 face Alipay, 10 member, 11 sign bill.
    std::optional<qint64> payWay;
    std::optional<double> discount;
    // Each line can hold add-on lines of its own in `charging`, so code that walks the goods has
    // to go down into those as well. Unset means the key was absent or null, while an empty list
    // means the order came with no lines.
    std::optional<std::vector<OrderInfoGoodsBean>> detailList;
    std::optional<double> balanceDeduction;
    std::optional<QString> macNo;
    std::optional<QString> shopOrderNo;
    std::optional<qint64> memberId;
    std::optional<double> refundAmount;
    std::optional<qint64> paySoft;
    std::optional<QString> orderNo;
    // A whole number, whereas isDelete below is a bool; compare it with a number and not just for
    // being set, since an optional holding 0 still tests true.
    std::optional<qint64> isPay;
    std::optional<double> priceReduce;
    std::optional<bool> isDelete;
    std::optional<QString> updateTime;
    std::optional<qint64> userId;
    std::optional<double> pointDeduction;
    std::optional<double> pointDeductionAmount;
    std::optional<QString> originalOrderNo;
    // Times stay as text here; this record neither parses them nor checks their format.
    std::optional<QString> createTime;
    std::optional<double> paidAmount;
    std::optional<double> wipeZero;
    std::optional<qint64> status;
    std::optional<double> collection;
    std::optional<double> changes;
    std::optional<qint64> areaId;
    std::optional<QString> areaName;
    std::optional<qint64> tableId;
    std::optional<QString> deskName;
    std::optional<QString> number;
    std::optional<QString> customerPhone;
    std::optional<double> point;
    std::optional<double> memberDiscount;
    // 1, 9 and 10 sale, 2 member recharge, 8 self-service cashier, 11 sign-bill sale, 12 refund.
    std::optional<qint64> orderType;
    std::optional<qint64> refundType;
    // 1 when the order was already returned.
    std::optional<qint64> isRefund;
    std::optional<QString> salesman;
    std::optional<qint64> salesmanId;
    std::optional<double> givenBalance;
    std::optional<QString> signBillPerson;
    std::optional<QString> otherField;
    std::optional<QString> remark;
    std::optional<double> packAmount;
    std::optional<qint64> dinnerType;
    std::optional<QString> tableNumber;
    std::optional<qint64> dinnerNumber;
    // Held by value, so its full type must be included above. The whole group can be absent, so
    // test it before reaching into its members.
    std::optional<OrderOfflineField> orderOfflineField;
    // Text, although point and memberPoint are numbers, so it needs converting before any
    // arithmetic.
    std::optional<QString> addPoint;
    std::optional<qint64> bargainerId;
    std::optional<QString> bargainerName;
    // This balance and the next are text, unlike the numeric memberPoint and memberBalance; the
    // two pairs have separate keys and neither is filled from the other.
    std::optional<QString> memberPointBalance;
    std::optional<QString> memberStoreValueBalance;
    // True for a sale, false for a refund order.
    std::optional<bool> isOrder;
    // May be missing on older orders; the order must still show, reprint and refund.
    std::optional<QString> createName;
    std::optional<double> rateAmount;
    std::optional<double> memberPoint;
    std::optional<double> memberBalance;
    std::optional<QString> creditName;
    std::optional<bool> creditPay;
    std::optional<double> payAmount;
    // An unset value differs from false; use value_or(false) where the two should count alike.
    std::optional<bool> isTogether;
    std::optional<qint64> togetherWay;
    std::optional<double> togetherAmount;
    std::optional<qint64> togetherWayRe;
    std::optional<double> togetherAmountRe;
    std::optional<double> commission;
    // Tax entries for the order as a whole; each goods line has a taxList of its own, so adding
    // both together could count a tax twice.
    std::optional<std::vector<TaxBean>> taxList;

    // A member added above without an entry here would compile but keep its creation value on
    // reading and be left out on writing.
    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("shopId", shopId);
        v("hqId", hqId);
        v("totalPrice", totalPrice);
        v("payWay", payWay);
        v("discount", discount);
        v("detailList", detailList);
        v("balanceDeduction", balanceDeduction);
        v("macNo", macNo);
        v("shopOrderNo", shopOrderNo);
        v("memberId", memberId);
        v("refundAmount", refundAmount);
        v("paySoft", paySoft);
        v("orderNo", orderNo);
        v("isPay", isPay);
        v("priceReduce", priceReduce);
        v("isDelete", isDelete);
        v("updateTime", updateTime);
        v("userId", userId);
        v("pointDeduction", pointDeduction);
        v("pointDeductionAmount", pointDeductionAmount);
        v("originalOrderNo", originalOrderNo);
        v("createTime", createTime);
        v("paidAmount", paidAmount);
        v("wipeZero", wipeZero);
        v("status", status);
        v("collection", collection);
        v("changes", changes);
        v("areaId", areaId);
        v("areaName", areaName);
        v("tableId", tableId);
        v("deskName", deskName);
        v("number", number);
        // The masked option belongs to this entry alone; a second field holding a phone number
        // would need it set again.
        v("customerPhone", customerPhone, rk::masked);
        v("point", point);
        v("memberDiscount", memberDiscount);
        v("orderType", orderType);
        v("refundType", refundType);
        v("isRefund", isRefund);
        v("salesman", salesman);
        v("salesmanId", salesmanId);
        v("givenBalance", givenBalance);
        v("signBillPerson", signBillPerson);
        v("otherField", otherField);
        v("remark", remark);
        v("packAmount", packAmount);
        v("dinnerType", dinnerType);
        v("tableNumber", tableNumber);
        v("dinnerNumber", dinnerNumber);
        v("orderOfflineField", orderOfflineField);
        v("addPoint", addPoint);
        v("bargainerId", bargainerId);
        v("bargainerName", bargainerName);
        v("memberPointBalance", memberPointBalance);
        v("memberStoreValueBalance", memberStoreValueBalance);
        v("isOrder", isOrder);
        v("createName", createName);
        v("rateAmount", rateAmount);
        v("memberPoint", memberPoint);
        v("memberBalance", memberBalance);
        v("creditName", creditName);
        v("creditPay", creditPay);
        v("payAmount", payAmount);
        v("isTogether", isTogether);
        v("togetherWay", togetherWay);
        v("togetherAmount", togetherAmount);
        v("togetherWayRe", togetherWayRe);
        v("togetherAmountRe", togetherAmountRe);
        v("commission", commission);
        v("taxList", taxList);
    }
};
