#pragma once
// Puts a parked order taken back from the store into the retail cart: its lines with their
// add-ons, the salesman, the number plate and, through a login, the member.
#include "models/CashierModel.h"
#include "models/GoodsModel.h"

#include <optional>
#include <vector>

class HangOrderGetService {
public:
    void getOrder(const HangOrderInfo& order);

    // The cart lines of a parked order: main lines in stored order, each with the add-ons
    // its links name, at its quantity per unit of the line (the store keeps it as sold);
    // add-ons nobody links are dropped. Each add-on goes to one line only: the line it was
    // stored under when that line names it, whatever the order of the lines.
    static std::vector<GoodsBean> restoreLines(const std::vector<HangOrderGoodsInfo>& detail);
    static GoodsBean toGoods(const HangOrderGoodsInfo& stored);

private:
    // The main line each add-on belongs to, none when no line names it.
    static std::vector<std::optional<size_t>> ownersOf(const std::vector<GoodsBean>& mains,
                                                       const std::vector<GoodsBean>& addOns,
                                                       const std::vector<std::optional<size_t>>& storedUnder);
};
