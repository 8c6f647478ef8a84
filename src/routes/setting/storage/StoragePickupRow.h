#pragma once
// One pick-up line: the name, two blanks and the size, then "x" and the quantity. A drag to
// the left opens its delete action; a tap does nothing.
#include "models/stock/StorageGoodsInfo.h"
#include "widgets/SwipeActionRow.h"

#include <functional>

class StoragePickupRow : public SwipeActionRow {
    Q_OBJECT
public:
    StoragePickupRow(const StorageGoodsInfo& line, std::function<void()> onDelete, QWidget* parent = nullptr);

protected:
    void onTap() override { }
};
