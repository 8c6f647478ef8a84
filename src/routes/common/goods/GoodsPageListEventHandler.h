#pragma once
// Tells the goods lists to reload: one first-level category, or every list.
#include <QtGlobal>

#include <optional>

class GoodsPageListEventHandler {
public:
    // Posts RetailModeRefreshGoodsListEvent with the category on the application bus.
    static void onRefreshGoodsListEvent(std::optional<qint64> categoryId = std::nullopt);
};
