#pragma once
// The six fields every print job starts with.
#include "models/print/PrintNumbers.h"

struct TicketPrintBaseParam {
    std::optional<QString> shopName;
    std::optional<QString> cashierName;
    // Raw advertisement texts of the shop's ticket template.
    std::optional<QString> headerAdContent;
    std::optional<QString> footerAdContent;
    std::optional<qint64> printCount;
    // Open the cash drawer with this ticket.
    std::optional<bool> isOpenBox;

    template <class V>
    void baseFields(V& v)
    {
        v("shopName", shopName);
        v("cashierName", cashierName);
        v("headerAdContent", headerAdContent);
        v("footerAdContent", footerAdContent);
        v("printCount", printCount);
        v("isOpenBox", isOpenBox);
    }
};
