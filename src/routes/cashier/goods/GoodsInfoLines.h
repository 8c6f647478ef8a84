#pragma once
// Rules of the goods line editor on the line itself: the set-up of its add-on choices and
// the add-on lines and links built from them.
#include "models/GoodsModel.h"

#include <map>

namespace goodsinfolines {

// Drops the add-on values not offered, gives every value a local id and sorts the groups by
// associatedId.
void setupAssociatedGoodsLocalId(GoodsBean& goods);
// chargings and chargingRelationItems from the chosen add-ons that have a goods record; an add-on
// line and its link share the value's local id.
void buildAssociatedLines(GoodsBean& goods, const std::map<qint64, GoodsBean>& records);

} // namespace goodsinfolines
