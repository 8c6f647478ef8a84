#pragma once
// A table's Place order held as an attempt: the save that sends its dishes to the kitchen
// ("OrderPre/save" with the dishes ordered) may be saved by the back office while its answer is
// lost. The attempt keeps, for its look-up, the tables' pre-orders to read and the ids of the
// dishes it placed; its look-up reads those pre-orders: placed dishes on an ordered (or paid)
// pre-order were saved; none of them there, it was not, and the order may be placed again.
#include "routes/common/PostAttempts.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace placeorder {

// One pre-order read of the look-up: a table, or a joint group's virtual table.
struct Read {
    qint64 tableId = 0;
    bool fictitious = false;
};

// What the attempt keeps to be looked up, put into its extra: the reads, the dishes' ids and the
// quantity each was sent in (numbers, by id).
void keepPlaced(postattempts::Attempt& attempt, const std::vector<Read>& reads, const QStringList& lineIds,
                const QHash<QString, double>& numbers = {});

// The sale key of the Place order attempts of a table (its id): one at a time per table, a
// new one taking the place of the last.
QString tableKey(qint64 tableId);

// Reads the pre-orders of the attempt's tables: booked when every dish it placed is ordered or
// paid there in the quantity sent (the look-up's order then lists them, see placedIn), not
// booked when any is missing (the order lists those that are there); a failed or unreadable
// answer leaves it unknown.
QCoro::Task<postattempts::LookUp> lookUp(postattempts::Attempt attempt);

// The ids of the dishes an attempt's extra placed, or a look-up's order found ordered.
QStringList placedIn(const Json& holder);

// A dish a read of pre-orders holds ordered or paid: its pre-order's id and its quantity.
struct OrderedDish {
    qint64 preOrder = 0;
    double number = 0.0;
    // A joint group's dish is on each member table's own pre-order: per table, that pre-order.
    QHash<qint64, qint64> preOrderByTable;
};
using OrderedDishes = QHash<QString, OrderedDish>;
// Counts number of a dish held on a pre-order of a table (0: not said) into ordered.
void addOrdered(OrderedDishes& ordered, const QString& dishId, qint64 preOrder, qint64 tableId, double number);

// What a read of the attempt's pre-orders tells of it: booked when every dish it placed is there
// in the quantity sent, else not booked. The order lists the dishes there, each with its
// pre-order ("preOrders") and the quantity held ("held").
postattempts::LookUp foundIn(const postattempts::Attempt& attempt, const OrderedDishes& ordered);

// True when the attempt is told by the one read of tableId (fictitious for a joint group's
// virtual table) alone.
bool toldByRead(const postattempts::Attempt& attempt, qint64 tableId, bool fictitious);

// The pre-order a look-up's order found a dish on (on that table, when it says); none when it
// does not name one.
std::optional<qint64> preOrderOf(const Json& found, const QString& dishId, std::optional<qint64> tableId = {});
// The quantity of a dish a look-up's order found; none when it does not say.
std::optional<double> heldOf(const Json& found, const QString& dishId);

} // namespace placeorder
