/*
 * Carries the ready-made texts and codes of one table receipt and pairs each with its JSON key in
 * fields. The shared shop, cashier, advertisement and drawer values come from the base struct
 * through baseFields, and the receipt's own follow. Amounts are texts, so any sum has to be done
 * before they are put in here.
 */
#pragma once
// A restaurant receipt for a table order.
#include "models/print/TicketPrintBaseParam.h"
#include "models/print/TicketPrintGoodsInfoBean.h"

struct RestandPrintParam : TicketPrintBaseParam {
    std::optional<QString> orderNo;
    std::optional<QString> settleDate;
    std::optional<QString> printerName;
    std::optional<QString> deskNumber;
    std::optional<QString> number;
    std::optional<qint64> type;
    std::optional<QString> orderType;
    std::optional<QString> orderRemark;
    std::optional<qint64> dinnerType;
    std::optional<std::vector<TicketPrintGoodsInfoBean>> commodities;
    std::optional<QString> refundReason;
    // Starts as none, unlike the kitchen ticket's member of the same name, which starts as true.
    std::optional<bool> isNeedPrint;
    std::optional<QString> takeMealsNumber;
    std::optional<QString> shouldReceiveAmount;
    std::optional<QString> preferentialAmount;
    std::optional<QString> actualReceiveAmount;
    // The taxes in shouldReceiveAmount; none when the bill charges none.
    std::optional<QString> taxAmount;

    template <class V>
    void fields(V& v)
    {
        baseFields(v);
        v("orderNo", orderNo);
        v("settleDate", settleDate);
        v("printerName", printerName);
        v("deskNumber", deskNumber);
        v("number", number);
        // Passed without printnum's cutting reader, as are dinnerType and the base's printCount,
        // so the kit's own reading of integers applies to them.
        v("type", type);
        v("orderType", orderType);
        v("orderRemark", orderRemark);
        v("dinnerType", dinnerType);
        v("commodities", commodities);
        v("refundReason", refundReason);
        v("isNeedPrint", isNeedPrint);
        v("takeMealsNumber", takeMealsNumber);
        v("shouldReceiveAmount", shouldReceiveAmount);
        v("preferentialAmount", preferentialAmount);
        v("actualReceiveAmount", actualReceiveAmount);
        v("taxAmount", taxAmount);
    }
};
