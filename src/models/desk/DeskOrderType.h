#pragma once
// One group of cart lines on the table cart page: the lines of one table pre-order, or the new
// lines not yet ordered. Held in memory only.
#include "models/GoodsModel.h"

struct DeskModel;
struct DeskOrderModel;

struct DeskOrderType {
    // Pre-order id; null for the group of new lines.
    std::optional<qint64> id;
    std::optional<QString> createTime;
    std::optional<QString> number;
    // -1 new lines not yet ordered, 0 ordered, 1 checked out.
    std::optional<qint64> isDelete;
    std::optional<bool> isSelect;
    std::optional<bool> isExpand;
    // Add-on lines hang in their main line's chargings.
    std::optional<std::vector<GoodsBean>> goods;

    // A fresh group for a table: an empty goods list and everything else unset. The table is
    // not read; the caller sets the state and adds the dish.
    static DeskOrderType creadDeskType(const DeskModel& table);

    // The group of one pre-order; none when one of its lines cannot be converted.
    static std::optional<DeskOrderType> covert(const DeskOrderModel& order, ReadError* err = nullptr);
    // One group per pre-order, same order; a null list gives an empty one.
    static std::optional<std::vector<DeskOrderType>>
    covertOrderModels(const std::optional<std::vector<DeskOrderModel>>& orders, ReadError* err = nullptr);
};
