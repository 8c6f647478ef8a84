#pragma once
// Body of POST "OrderOffline/save": the paid order (written only; filled by the settlement).
#include "enums/OrderType.h"
#include "models/RecordKit.h"
#include "models/order/OrderGoodsInfoBean.h"

#include <QDateTime>

#include <nlohmann/json.hpp> // Json fields are held by value

struct DeskModel;

struct SettleMakeOrderParam {
    // Headquarters id; 0 when there is none.
    std::optional<qint64> hqId;
    std::optional<qint64> shopId;
    std::optional<qint64> userId;
    std::optional<qint64> memberId;
    // 1 sale, 2 member recharge, 9 times-card purchase, 10 times-card consumption, 11 sign bill.
    std::optional<qint64> orderType;
    std::optional<qint64> creditId;
    std::optional<double> totalPrice;
    std::optional<double> priceReduce;
    // 1 cash, 2 mobile, 5 stored value, 6 bank card, 7 sign bill.
    std::optional<qint64> payWay;
    std::optional<double> discount;
    Json userName; // always null
    std::optional<double> pointDeduction;
    std::optional<double> pointDeductionAmount;
    std::optional<QString> customerPhone;
    // yyyy-MM-dd HH:mm:ss, local time.
    std::optional<QString> createTime;
    std::optional<std::vector<OrderGoodsInfoBean>> detailList;
    std::optional<double> paidAmount;
    std::optional<double> payAmount;
    std::optional<double> balanceDeduction;
    // Device id in Base64.
    std::optional<QString> macNo;
    std::optional<double> wipeZero;
    std::optional<double> changes;
    std::optional<double> collection;
    std::optional<double> memberDiscount = 0.0;
    std::optional<qint64> areaId;
    std::optional<QString> areaName;
    std::optional<qint64> tableId;
    std::optional<QString> deskName;
    std::optional<qint64> salesmanId;
    std::optional<QString> salesman;
    std::optional<QString> number;
    std::optional<double> givenBalance;
    Json deskIds; // always null
    // 1 single table, 2 joined tables, 3 merged orders.
    std::optional<qint64> deskType;
    Json preOrderId; // always null
    std::optional<QString> payBank;
    Json bargainerId; // always null
    Json bargainerName; // always null
    qint64 orderSource = 3; // never null
    std::optional<double> rateAmount;
    std::optional<double> commission;

    // The order type code the body carries; none for the types that have no code.
    static std::optional<qint64> orderTypeCode(OrderType type);
    // The table kind from the table's isRelation (0, 1, 2); none otherwise.
    static std::optional<qint64> deskTypeOf(const std::optional<qint64>& isRelation);
    static QString timeText(const QDateTime& localTime);
    // Area, table and table kind of a table order.
    void setTable(const DeskModel& table);

    template <class V>
    void fields(V& v)
    {
        v("hqId", hqId);
        v("shopId", shopId);
        v("userId", userId);
        v("memberId", memberId);
        v("orderType", orderType);
        v("creditId", creditId);
        v("totalPrice", totalPrice);
        v("priceReduce", priceReduce);
        v("payWay", payWay);
        v("discount", discount);
        v("userName", userName);
        v("pointDeduction", pointDeduction);
        v("pointDeductionAmount", pointDeductionAmount);
        v("customerPhone", customerPhone, rk::masked);
        v("createTime", createTime);
        v("detailList", detailList);
        v("paidAmount", paidAmount);
        v("payAmount", payAmount);
        v("balanceDeduction", balanceDeduction);
        v("macNo", macNo);
        v("wipeZero", wipeZero);
        v("changes", changes);
        v("collection", collection);
        v("memberDiscount", memberDiscount);
        v("areaId", areaId);
        v("areaName", areaName);
        v("tableId", tableId);
        v("deskName", deskName);
        v("salesmanId", salesmanId);
        v("salesman", salesman);
        v("number", number);
        v("givenBalance", givenBalance);
        v("deskIds", deskIds);
        v("deskType", deskType);
        v("preOrderId", preOrderId);
        v("payBank", payBank);
        v("bargainerId", bargainerId);
        v("bargainerName", bargainerName);
        v("orderSource", orderSource, rk::orDefault(qint64(3)));
        v("rateAmount", rateAmount);
        v("commission", commission);
    }
};
