#pragma once
// A member recharge receipt.
#include "models/print/TicketPrintBaseParam.h"

struct MemberRechargeTicketPrintParam : TicketPrintBaseParam {
    std::optional<QString> orderNo;
    std::optional<QString> settleDate;
    std::optional<QString> memberPhone;
    std::optional<QString> rechargeAmount;
    std::optional<QString> giveAmount;
    std::optional<QString> storedValueTatalAmount;
    std::optional<QString> payTpye;
    // Cash handed over and given back; none when the recharge was not paid in cash.
    std::optional<QString> recevieAmount;
    std::optional<QString> changeAmount;
    // What a card or mobile payment took, a bank fee passed on included, and that fee; none
    // for cash (received and change say it) and no fee where none was charged.
    std::optional<QString> paidAmount;
    std::optional<QString> commission;

    // Sets paidAmount and commission from a card's or wallet's payment.
    void takeNonCashPayment(std::optional<double> paid, std::optional<double> fee);

    template <class V>
    void fields(V& v)
    {
        baseFields(v);
        v("orderNo", orderNo);
        v("settleDate", settleDate);
        v("memberPhone", memberPhone, rk::masked);
        v("rechargeAmount", rechargeAmount);
        v("giveAmount", giveAmount);
        v("storedValueTatalAmount", storedValueTatalAmount);
        v("payTpye", payTpye);
        v("recevieAmount", recevieAmount);
        v("changeAmount", changeAmount);
        v("paidAmount", paidAmount);
        v("commission", commission);
    }
};
