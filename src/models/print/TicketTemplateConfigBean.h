#pragma once
// One ticket template of the shop: its advertisement texts and the lines it shows.
#include "models/print/PrintNumbers.h"

struct TicketTemplateConfigBean {
    std::optional<qint64> id;
    std::optional<qint64> type;
    std::optional<QString> headmsg;
    std::optional<QString> tailmsg;
    std::optional<QString> templateName;
    // Comma-separated ids of the attributes the template shows.
    std::optional<QString> detail;
    std::optional<QString> headImage;
    std::optional<QString> tailImage;

    template <class V>
    void fields(V& v)
    {
        const auto num = rk::readWith(printnum::intFromNumber);
        v("id", id, num);
        v("type", type, num);
        v("headmsg", headmsg);
        v("tailmsg", tailmsg);
        v("templateName", templateName);
        v("detail", detail);
        v("headImage", headImage);
        v("tailImage", tailImage);
    }
};
