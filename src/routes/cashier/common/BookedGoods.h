#pragma once
// The goods a sale sent with a post whose fate the till learns later: kept with its attempt, so
// that once the back office's word is known the sale finishes wherever its goods are (the cart,
// a parked copy of it) and can be rebuilt after a restart. A booked line leaves from its own line
// (its local id), whatever was merged into it or changed on it since; goods whose line is gone
// (deleted and rung again) leave by what they are, as a line priced again is the same goods.
#include "models/GoodsModel.h"
#include "utils/Json.h"

#include <vector>

namespace bookedgoods {

// What an attempt keeps of its sale's goods, from the list handed to settlement (main lines,
// then copies of their add-ons): the main lines whole, add-ons inside, and each line's local id
// and quantity as sent.
Json extraOf(const std::vector<GoodsBean>& settleList);
// The main lines an attempt's extra holds; lines kept by an older till carry only their local
// id and quantity.
std::vector<GoodsBean> linesOf(const Json& extra);
// lines less booked: each booked line takes its posted quantity from the line of its local id
// (a weighed one takes that line whole, whatever it weighs now). What that line no longer holds
// comes from lines of the same goods (same goods, spec and add-ons; a no-code goods by its name;
// price, remark and practices changed since do not count): those at the posted price and remark
// first, then the oldest. A line of an older attempt without its goods takes only from the line
// of its local id. What is left of a line stays at its place.
std::vector<GoodsBean> without(std::vector<GoodsBean> lines, const std::vector<GoodsBean>& booked);

} // namespace bookedgoods
