#pragma once
// A sale receipt or an online-order receipt; amounts are ready-made texts.
#include "models/CashierModel.h"
#include "models/print/TicketPrintBaseParam.h"
#include "models/print/TicketPrintGoodsInfoBean.h"

struct TicketPrintParam : TicketPrintBaseParam {
    std::optional<QString> orderNo;
    std::optional<QString> settleDate;
    std::optional<QString> settleType;
    std::optional<QString> deskNumber;
    // The table's diners, printed under the table when the shop prints its guests.
    std::optional<QString> peopleNumber;
    std::optional<QString> number;
    std::optional<QString> shouldReceiveAmount;
    std::optional<QString> preferentialAmount;
    std::optional<QString> actualReceiveAmount;
    std::optional<QString> recevieAmount;
    std::optional<QString> changeAmount;
    // The order's status when it is not paid ("Unpaid"): printed whatever the shop's lines, so
    // no paper of an unpaid order reads as paid.
    std::optional<QString> payStatus;
    std::optional<QString> pointDeductionAmount;
    std::optional<QString> memberPhone;
    std::optional<QString> memberGetPoint;
    std::optional<QString> memberDeductionPoint;
    std::optional<QString> memberPointBalance;
    std::optional<QString> memberStoreValueBalance;
    std::optional<QString> signBillPerson;
    std::optional<QString> sendAmount;
    std::optional<QString> packAmount;
    std::optional<QString> receiverName;
    std::optional<QString> receiverPhone;
    std::optional<QString> receiverAddress;
    std::optional<bool> isTakeOutOrder;
    std::optional<QString> orderRemark;
    // Sale: 0 dine in, other values pack.
    std::optional<qint64> dinnerType;
    // Online order: 0 delivery, 1 pick-up, 2 dine in, 3 pack.
    std::optional<qint64> sendType;
    std::optional<QString> pickUpDate;
    std::optional<QString> reserveMobile;
    std::optional<QString> orderType;
    std::optional<QString> takeMealsNumber;
    // 1 store order, 2 scan-code table order, 3 mall order.
    std::optional<qint64> orderSource;
    std::optional<std::vector<TicketPrintGoodsInfoBean>> goodsBeans;
    std::optional<QString> taxAmount;
    // The order's taxes, one per tax id.
    std::optional<std::vector<TaxBean>> taxList;
    std::optional<QString> commission;

    template <class V>
    void fields(V& v)
    {
        baseFields(v);
        v("orderNo", orderNo);
        v("settleDate", settleDate);
        v("settleType", settleType);
        v("deskNumber", deskNumber);
        v("peopleNumber", peopleNumber);
        v("number", number);
        v("shouldReceiveAmount", shouldReceiveAmount);
        v("preferentialAmount", preferentialAmount);
        v("actualReceiveAmount", actualReceiveAmount);
        v("recevieAmount", recevieAmount);
        v("changeAmount", changeAmount);
        v("payStatus", payStatus);
        v("pointDeductionAmount", pointDeductionAmount);
        v("memberPhone", memberPhone, rk::masked);
        v("memberGetPoint", memberGetPoint);
        v("memberDeductionPoint", memberDeductionPoint);
        v("memberPointBalance", memberPointBalance);
        v("memberStoreValueBalance", memberStoreValueBalance);
        v("signBillPerson", signBillPerson);
        v("sendAmount", sendAmount);
        v("packAmount", packAmount);
        v("receiverName", receiverName);
        v("receiverPhone", receiverPhone, rk::masked);
        v("receiverAddress", receiverAddress);
        v("isTakeOutOrder", isTakeOutOrder);
        v("orderRemark", orderRemark);
        v("dinnerType", dinnerType);
        v("sendType", sendType);
        v("pickUpDate", pickUpDate);
        v("reserveMobile", reserveMobile, rk::masked);
        v("orderType", orderType);
        v("takeMealsNumber", takeMealsNumber);
        v("orderSource", orderSource);
        v("goodsBeans", goodsBeans);
        v("taxAmount", taxAmount);
        v("taxList", taxList);
        v("commission", commission);
    }
};
