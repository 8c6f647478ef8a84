#pragma once
// One ticket line the shop can switch on or off.
#include "models/print/PrintNumbers.h"

struct TicketAttrBean {
    std::optional<qint64> id;
    // 3 sale ticket, 1 hand-over ticket.
    std::optional<qint64> type;
    // 1 on.
    std::optional<qint64> status;
    std::optional<QString> ticketName;

    template <class V>
    void fields(V& v)
    {
        const auto num = rk::readWith(printnum::intFromNumber);
        v("id", id, num);
        v("type", type, num);
        v("status", status, num);
        v("ticketName", ticketName);
    }
};
