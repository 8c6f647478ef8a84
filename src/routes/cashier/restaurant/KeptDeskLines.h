#pragma once
// Table lines the server never got, kept on this terminal when the login expires: per user,
// shop and table sitting (the table's start time), until that table is read again after the
// next login. They live in the preferences as JSON text.
#include "models/GoodsModel.h"
#include "models/desk/DeskModel.h"

#include <optional>
#include <vector>

class KeptDeskLines {
public:
    // Keeps the unsaved lines (no pre-order id yet) of each table; a table kept before is
    // replaced. False when there was nothing to keep or the preferences refused it.
    static bool keep(const std::vector<DeskModel>& desks, std::optional<qint64> userId, std::optional<qint64> shopId);
    // The lines kept for this table's sitting, removed from the store. A table kept for an
    // earlier sitting (settled and opened again since) gives nothing and is forgotten.
    static std::vector<GoodsBean> take(const DeskModel& desk, std::optional<qint64> userId,
                                       std::optional<qint64> shopId);
    // The same lines, left in the store: a table whose order cannot be read still shows them.
    static std::vector<GoodsBean> peek(const DeskModel& desk, std::optional<qint64> userId,
                                       std::optional<qint64> shopId);

private:
    static std::vector<GoodsBean> readKept(const DeskModel& desk, std::optional<qint64> userId,
                                           std::optional<qint64> shopId, bool remove);
};
