/*
 * Hands four percentages, the face function and the caller's callback to the base, adding no
 * behaviour of its own.
 */
#include "routes/cashier/settlement/SettleDiscountKeyBoard.h"

SettleDiscountKeyBoard::SettleDiscountKeyBoard(std::function<void(int)> onKey, QWidget* parent)
    : SettleAmountKeyBoard(
        {90, 80, 70, 60}, [](int v) { return QString::number(v) + QLatin1Char('%'); }, std::move(onKey), parent)
{
}

#include "moc_SettleDiscountKeyBoard.cpp"
