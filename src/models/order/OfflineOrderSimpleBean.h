/*
 * Holds the summary of one order, without its goods lines, and maps it to JSON through fields().
 * All values are optional, so check that one is set before using it; dereferencing an empty
 * optional is undefined behaviour.
 */
#pragma once
// A row of the shop's order list ("OrderOffline/appList").
#include "models/RecordKit.h"

struct OfflineOrderSimpleBean {
    std::optional<qint64> orderType;
    std::optional<QString> signatureClerk;
    std::optional<QString> orderNo;
    std::optional<qint64> isPay;
    std::optional<qint64> id;
    std::optional<double> totalPrice;
    // OrderDetailBean lists the codes for its field of the same name.
    std::optional<qint64> payWay;
    std::optional<double> preferential;
    std::optional<QString> createTime;
    std::optional<QString> cashier;
    std::optional<QString> name;
    std::optional<double> givenBalance;
    std::optional<double> paidAmount;
    std::optional<double> refundAmount;
    std::optional<qint64> status;
    std::optional<qint64> isRefund;
    std::optional<QString> customerPhone;
    // True for a sale, false for a refund order.
    std::optional<bool> isOrder;
    std::optional<QString> number;
    std::optional<QString> deskName;

    template <class V>
    void fields(V& v)
    {
        v("orderType", orderType);
        v("signatureClerk", signatureClerk);
        v("orderNo", orderNo);
        v("isPay", isPay);
        v("id", id);
        v("totalPrice", totalPrice);
        v("payWay", payWay);
        v("preferential", preferential);
        v("createTime", createTime);
        v("cashier", cashier);
        v("name", name);
        v("givenBalance", givenBalance);
        v("paidAmount", paidAmount);
        v("refundAmount", refundAmount);
        v("status", status);
        v("isRefund", isRefund);
        // The only entry here with the masked option; keep it when editing the list, as
        // OrderDetailBean marks its phone number too.
        v("customerPhone", customerPhone, rk::masked);
        v("isOrder", isOrder);
        v("number", number);
        v("deskName", deskName);
    }
};
