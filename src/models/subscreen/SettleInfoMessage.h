#pragma once
// The settlement as the customer sees it (display message 902).
#include "enums/PaymentMode.h"
#include "models/RecordKit.h"

struct SettleInfoMessage {
    // Null without a member and for a refund.
    std::optional<QString> memberPhone;
    std::optional<double> point;
    // Cash: the received amount; other modes: the amount to pay; null for a refund.
    std::optional<double> collection;
    // Cash: the change; other modes 0.0; null for a refund.
    std::optional<double> change;
    // Total before reductions; a refund's amount negated.
    std::optional<double> totalAmount;
    // Amount to pay, 2 decimals; a refund's amount negated.
    std::optional<double> paidAmount;
    // All discounts, 2 decimals; 0.0 for a refund.
    std::optional<double> preferential;
    // 1 cash, 2 mobile, 3 stored value, 4 sign bill, 5 bank card.
    std::optional<qint64> payType;
    // Which payment-code layer the display shows: 1 ask for the customer's code, 2 draw the
    // payment link as a QR code, 3 the shop's own codes, 4 a ready QR image.
    std::optional<qint64> mobilePayType;
    std::optional<QString> wtPayCodeImageUrl;
    std::optional<QString> merchantWechatPayCodeImageUrl;
    std::optional<QString> merchantAliPayCodeImageUrl;
    // False in the last message sent as the settlement closes.
    std::optional<bool> isAdShowSettleView;

    struct Input {
        bool isRefund = false;
        PaymentMode payMode = PaymentMode::cash;
        std::optional<QString> memberPhone;
        std::optional<double> memberPoint;
        double totalAmount = 0; // before any reduction; for a refund, the refund amount
        double amountToPay = 0; // for a refund, the refund amount
        double preferential = 0;
        double receivedAmount = 0; // cash only
        double changeAmount = 0; // cash only
        bool settlementOpen = true;
    };
    // A whole message without payment-code fields; the mobile-pay page adds them.
    static SettleInfoMessage build(const Input& in);

    template <class V>
    void fields(V& v)
    {
        v("memberPhone", memberPhone, rk::masked);
        v("point", point);
        v("collection", collection);
        v("change", change);
        v("totalAmount", totalAmount);
        v("paidAmount", paidAmount);
        v("preferential", preferential);
        v("payType", payType);
        v("mobilePayType", mobilePayType);
        v("wtPayCodeImageUrl", wtPayCodeImageUrl);
        v("merchantWechatPayCodeImageUrl", merchantWechatPayCodeImageUrl);
        v("merchantAliPayCodeImageUrl", merchantAliPayCodeImageUrl);
        v("isAdShowSettleView", isAdShowSettleView);
    }
};
