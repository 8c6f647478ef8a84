#pragma once
// The settlement's quick discount percentages, top to bottom 90, 80, 70 and 60, each face the
// number followed by "%"; a key reports its value.
#include "routes/cashier/settlement/SettleAmountKeyBoard.h"

class SettleDiscountKeyBoard : public SettleAmountKeyBoard {
    Q_OBJECT
public:
    explicit SettleDiscountKeyBoard(std::function<void(int)> onKey, QWidget* parent = nullptr);
};
