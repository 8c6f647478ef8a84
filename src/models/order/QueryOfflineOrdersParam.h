#pragma once
// Query of the shop's order list "OrderOffline/appList" (written only).
#include "models/GoodsModel.h"
#include "models/RecordKit.h"

#include <QDate>

struct QueryOfflineOrdersParam : QueryPage {
    std::optional<qint64> shopId;
    // The list filter: null all, 1 offline sales, 2 offline returns, 3 member recharge,
    // 4 sign-bill sales, 8 self-service cashier; null whenever a keyword is given.
    std::optional<qint64> orderType;
    std::optional<QString> keyword;
    // Written as "searchStartTime" / "searchEndTime".
    std::optional<QString> startDate;
    std::optional<QString> endDate;

    // Sets the filter, keyword and days as the order list sends them: a keyword searches all
    // orders of all days, so it clears the filter and the days.
    void setSearch(std::optional<qint64> filter, const std::optional<QString>& searchText,
                   const std::optional<QDate>& firstDay, const std::optional<QDate>& lastDay);

    template <class V>
    void fields(V& v)
    {
        v("page", page);
        v("size", size);
        v("shopId", shopId);
        v("orderType", orderType);
        v("keyword", keyword);
        v("searchStartTime", startDate);
        v("searchEndTime", endDate);
    }
};
