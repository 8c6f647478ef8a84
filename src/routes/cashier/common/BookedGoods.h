#pragma once
// The goods a sale sent with a post whose fate the till learns later: kept with its attempt, so
// that once the back office's word is known the sale finishes wherever its goods are (the cart,
// a parked copy of it) and can be rebuilt after a restart. Booked goods leave by what they are
// and quantity, not by line ids: a line deleted and scanned again is the same goods under a new
// id, and a line priced again (a member named) is the same goods at another price.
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
// lines less booked: each booked line takes its quantity from the lines of the same goods (same
// goods, spec and add-ons; price, remark and practices changed since do not count), oldest
// first. A weighed line leaves whole by its local id whatever it weighs now; a line of an older
// attempt without its goods takes its quantity from the line of its local id. What is left of a
// line stays at its place.
std::vector<GoodsBean> without(std::vector<GoodsBean> lines, const std::vector<GoodsBean>& booked);

} // namespace bookedgoods
