/*
 * Carries the data of one kitchen ticket and walks it through a single fields template. A visitor
 * given to fields receives each JSON key with the member it belongs to, so one list serves both
 * reading and writing. A member added to the struct but left out of that list is lost when a job
 * is copied through JSON.
 */
#pragma once
// A kitchen ticket job. Copied through its own JSON form to print one line per ticket,
// so every field must survive writing and reading back.
#include "models/print/TicketPrintBaseParam.h"
#include "models/print/TicketPrintGoodsInfoBean.h"

struct KitchenTicketParam : TicketPrintBaseParam {
    std::optional<QString> orderNo;
    std::optional<QString> settleDate;
    std::optional<QString> printerName;
    std::optional<QString> deskNumber;
    std::optional<QString> number;
    // 1 order, 2 added, 3 returned, 4 cancelled, 5 table changed, 6 checkout, 7 changed, 8 refunded.
    std::optional<qint64> type;
    std::optional<QString> orderType;
    std::optional<QString> orderRemark;
    std::optional<qint64> dinnerType;
    std::optional<std::vector<TicketPrintGoodsInfoBean>> commodities;
    std::optional<QString> refundReason;
    std::optional<bool> isNeedPrint = true;
    std::optional<QString> takeMealsNumber;
    std::optional<qint64> orderSource;
    std::optional<QString> pickUpDate;

    template <class V>
    void fields(V& v)
    {
        const auto num = rk::readWith(printnum::intFromNumber);
        // The six base keys stand here in place of a baseFields call so that printCount gets num
        // as well; calling both would visit them twice.
        v("shopName", shopName);
        v("cashierName", cashierName);
        v("headerAdContent", headerAdContent);
        v("footerAdContent", footerAdContent);
        v("printCount", printCount, num);
        v("isOpenBox", isOpenBox);
        v("orderNo", orderNo);
        v("settleDate", settleDate);
        v("printerName", printerName);
        v("deskNumber", deskNumber);
        v("number", number);
        v("type", type, num);
        v("orderType", orderType);
        v("orderRemark", orderRemark);
        v("dinnerType", dinnerType, num);
        // A goods line's subCategoryId has no JSON key, so any filtering by it must come before
        // the copy.
        v("commodities", commodities);
        v("refundReason", refundReason);
        v("isNeedPrint", isNeedPrint);
        v("takeMealsNumber", takeMealsNumber);
        v("orderSource", orderSource);
        v("pickUpDate", pickUpDate);
    }
};
