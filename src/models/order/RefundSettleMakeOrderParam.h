#pragma once
// Body of POST "OrderOffline/refund"; the answer is read as SettleOrderInfoBean.
#include "models/RecordKit.h"
#include "models/order/RefundDetailsEntity.h"

#include <nlohmann/json.hpp> // Json fields are held by value

struct RefundSettleMakeOrderParam {
    // 0 when the logged-in values hold none.
    std::optional<qint64> hqId;
    std::optional<qint64> shopId;
    // Order type of the refunded order; 1 when none was given.
    std::optional<qint64> orderType;
    std::optional<qint64> userId;
    Json userName; // always null
    std::optional<QString> originalOrderNo;
    // Device id in Base64.
    std::optional<QString> macNo;
    // yyyy-MM-dd HH:mm:ss
    std::optional<QString> createTime;
    std::optional<double> paidAmount;
    std::optional<double> payAmount;
    std::optional<double> refundAmount;
    std::optional<std::vector<RefundDetailsEntity>> detailList;
    std::optional<double> memberDiscount = 0.0;
    std::optional<bool> isOriginalRefund;
    std::optional<double> originalAmount;
    std::optional<double> totalPrice;
    std::optional<qint64> paySoft;
    std::optional<qint64> memberId;
    std::optional<qint64> salesmanId;
    std::optional<QString> salesman;
    qint64 orderSource = 3; // never null
    // 5 for a whole order refunded from the order list.
    std::optional<qint64> refundType;
    // 1 cash, 2 mobile, 5 stored value, 6 card, 7 sign bill.
    std::optional<qint64> payWay;
    std::optional<qint64> togetherWay;
    std::optional<double> togetherAmount;
    std::optional<qint64> togetherWayRe;
    std::optional<double> togetherAmountRe;
    std::optional<double> givenBalance;
    std::optional<double> balanceDeduction;
    std::optional<double> rateAmount;
    std::optional<double> commission;

    template <class V>
    void fields(V& v)
    {
        v("hqId", hqId);
        v("shopId", shopId);
        v("orderType", orderType);
        v("userId", userId);
        v("userName", userName);
        v("originalOrderNo", originalOrderNo);
        v("macNo", macNo);
        v("createTime", createTime);
        v("paidAmount", paidAmount);
        v("payAmount", payAmount);
        v("refundAmount", refundAmount);
        v("detailList", detailList);
        v("memberDiscount", memberDiscount);
        v("isOriginalRefund", isOriginalRefund);
        v("originalAmount", originalAmount);
        v("totalPrice", totalPrice);
        v("paySoft", paySoft);
        v("memberId", memberId);
        v("salesmanId", salesmanId);
        v("salesman", salesman);
        v("orderSource", orderSource, rk::orDefault(qint64(3)));
        v("refundType", refundType);
        v("payWay", payWay);
        v("togetherWay", togetherWay);
        v("togetherAmount", togetherAmount);
        v("togetherWayRe", togetherWayRe);
        v("togetherAmountRe", togetherAmountRe);
        v("givenBalance", givenBalance);
        v("balanceDeduction", balanceDeduction);
        v("rateAmount", rateAmount);
        v("commission", commission);
    }
};
