/*
 * Holds the content of a shift hand-over ticket as display texts and lists it, key by key, to
 * whatever visitor it is given. Sums and formatting are done before the record is filled, so no
 * field here is calculated from another. The shared ticket fields come from the base record and
 * are listed first, followed by the ones declared here in declaration order.
 */
#pragma once
// A shift hand-over ticket; counts and amounts are ready-made texts.
#include "models/print/TicketPrintBaseParam.h"

#include <nlohmann/json.hpp> // Json fields are held by value

// The texts are optional, so an unset field can be told from one set to an empty text or "0.00".
struct HandOverTicketPrintParam : TicketPrintBaseParam {
    std::optional<QString> orderNumber;
    std::optional<QString> orderTotalAmount;
    std::optional<QString> returnOrderNumber;
    std::optional<QString> returnOrderTotalAmount;
    std::optional<QString> realReceiveAmount;
    std::optional<QString> preferentialAmount;
    std::optional<QString> cashPayAmount;
    // cashPayAmount without the cash taken for recharges; mobileSaleAmount relates to
    // mobilePayAmount in the same way.
    std::optional<QString> cashSaleAmount;
    std::optional<QString> mobilePayAmount;
    std::optional<QString> mobileSaleAmount;
    std::optional<QString> mobilePayOfficialAmount;
    std::optional<QString> mobilePayPersonalAmount;
    std::optional<QString> cardPayAmount;
    std::optional<QString> storedValuePayAmount;
    std::optional<QString> signBillPayAmount;
    std::optional<QString> rechargeCount;
    std::optional<QString> rechargeTotalAmount;
    std::optional<QString> rechargeAmount;
    // rechargeTotalAmount less rechargeAmount, so all three have to be filled from the same shift
    // record.
    std::optional<QString> rechargePreferentialAmount;
    std::optional<QString> rechargeGiveAmount;
    std::optional<QString> rechargeCaseAmount;
    std::optional<QString> rechargePhoneAmount;
    // The factory sets an empty text, not an unset field, when the shift has no sign-in time.
    std::optional<QString> goToWorkTime;
    std::optional<QString> handOverTime;
    // Raw JSON, null until something is assigned, unlike the optional texts around it.
    Json thanksText;
    // "0.00" when the shift kept nothing, as with handoverAmount.
    std::optional<QString> reserveAmount;
    std::optional<QString> phoneWeChatPayAmount;
    std::optional<QString> phoneAliPayAmount;
    std::optional<QString> faceWeChatPayAmount;
    std::optional<QString> faceAliPayAmount;
    // Also raw JSON, left null by the hand-over factory.
    Json takeOutPaidAmount;
    std::optional<QString> timesCardBuyAmount;
    std::optional<QString> timesCardNumber;
    std::optional<QString> timesCardPreferentialAmount;
    std::optional<QString> timesCardPaidAmount;
    std::optional<QString> handoverAmount;

    // One list serves whichever visitor is passed in, so a new member left out here would be held
    // but never visited. The keys are separate strings: renaming a member does not rename its key.
    template <class V>
    void fields(V& v)
    {
        // Without this call only the fields listed below would reach the visitor, and the
        // inherited ones would be lost.
        baseFields(v);
        v("orderNumber", orderNumber);
        v("orderTotalAmount", orderTotalAmount);
        v("returnOrderNumber", returnOrderNumber);
        v("returnOrderTotalAmount", returnOrderTotalAmount);
        v("realReceiveAmount", realReceiveAmount);
        v("preferentialAmount", preferentialAmount);
        v("cashPayAmount", cashPayAmount);
        v("cashSaleAmount", cashSaleAmount);
        v("mobilePayAmount", mobilePayAmount);
        v("mobileSaleAmount", mobileSaleAmount);
        v("mobilePayOfficialAmount", mobilePayOfficialAmount);
        v("mobilePayPersonalAmount", mobilePayPersonalAmount);
        v("cardPayAmount", cardPayAmount);
        v("storedValuePayAmount", storedValuePayAmount);
        v("signBillPayAmount", signBillPayAmount);
        v("rechargeCount", rechargeCount);
        v("rechargeTotalAmount", rechargeTotalAmount);
        v("rechargeAmount", rechargeAmount);
        v("rechargePreferentialAmount", rechargePreferentialAmount);
        v("rechargeGiveAmount", rechargeGiveAmount);
        v("rechargeCaseAmount", rechargeCaseAmount);
        v("rechargePhoneAmount", rechargePhoneAmount);
        v("goToWorkTime", goToWorkTime);
        v("handOverTime", handOverTime);
        v("thanksText", thanksText);
        v("reserveAmount", reserveAmount);
        v("phoneWeChatPayAmount", phoneWeChatPayAmount);
        v("phoneAliPayAmount", phoneAliPayAmount);
        v("faceWeChatPayAmount", faceWeChatPayAmount);
        v("faceAliPayAmount", faceAliPayAmount);
        v("takeOutPaidAmount", takeOutPaidAmount);
        v("timesCardBuyAmount", timesCardBuyAmount);
        v("timesCardNumber", timesCardNumber);
        v("timesCardPreferentialAmount", timesCardPreferentialAmount);
        v("timesCardPaidAmount", timesCardPaidAmount);
        v("handoverAmount", handoverAmount);
    }
};
