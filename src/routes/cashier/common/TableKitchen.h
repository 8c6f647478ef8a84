#pragma once
// What the kitchen has had of a table's party. Per table and dish (a main line's local id): the
// quantity this till placed on the back office's order and the quantity the kitchen was sent.
// Every road that learns what the order holds (a save's read-back, a read of the table, a
// look-up, a settlement) asks it what is due, so each dish is cooked once, as billed, whichever
// road learns first; it is kept in the preferences across a restart until the party ends.
#include "models/GoodsModel.h"

#include <optional>
#include <vector>

namespace tablekitchen {

// The till sends these lines (mains; add-ons go with their main) to the table's order as
// ordered: once the order holds them, they are the kitchen's.
void placed(qint64 tableId, const std::vector<GoodsBean>& lines);
// Of the lines the table's order holds (mains, their add-ons under them or listed after), those
// this till placed that the kitchen has not had yet, each cut to the quantity still due: no
// more than placed, less what was sent. Returned and cancelled lines are never due.
std::vector<GoodsBean> due(qint64 tableId, const std::vector<GoodsBean>& held);
// The kitchen was sent these lines (as due() gave them).
void sent(qint64 tableId, const std::vector<GoodsBean>& lines);
// A main line with its local id, not returned or cancelled: what the record counts.
bool isDish(const GoodsBean& line);
// The party at the table ended (paid, cancelled, cleared): its record goes.
void end(qint64 tableId);

} // namespace tablekitchen
