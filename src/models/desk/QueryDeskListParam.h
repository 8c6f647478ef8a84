#pragma once
// Query of "EsShopDesk/list" (written only).
#include "models/RecordKit.h"

struct QueryDeskListParam {
    std::optional<qint64> shopId;
    std::optional<qint64> areaId;
    // One table status, or null for all.
    std::optional<qint64> status;
    // Every query sends 1.
    qint64 capacity = 1;
    // Statuses joined by commas, e.g. "1,2,3,4,5,7,8".
    std::optional<QString> statusList;
    std::optional<QString> spellIds;
    std::optional<qint64> relationDesk;
    std::optional<qint64> size;
    std::optional<qint64> page;

    template <class V>
    void fields(V& v)
    {
        v("shopId", shopId);
        v("areaId", areaId);
        v("status", status);
        v("capacity", capacity);
        v("statusList", statusList);
        v("spellIds", spellIds);
        v("relationDesk", relationDesk);
        v("size", size);
        v("page", page);
    }
};
