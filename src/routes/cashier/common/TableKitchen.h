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
// The line editor changed a placed dish (before as the order held it, after as saved now): the
// order holds after's quantity as placed here, so a road that learns the edit was saved prints
// what the kitchen has not had of it. Told before the save goes out: its answer may be lost.
void edited(qint64 tableId, const GoodsBean& before, const GoodsBean& after);
// The kitchen got the ticket of an edit: it now has after's quantity.
void editPrinted(qint64 tableId, const GoodsBean& after);
// A change of table or a merge of orders moved the party to another table: its record goes
// with it (merged into the target's own).
void moved(qint64 fromTableId, qint64 toTableId);
// The party at the table ended (paid here or elsewhere, cancelled, cleared): its record goes.
void end(qint64 tableId);
// The parties of these tables ended (the map shows them free), in one write.
void endAll(const std::vector<qint64>& tableIds);

} // namespace tablekitchen
