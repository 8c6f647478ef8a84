#pragma once
// Asks for the quantity to return of one goods line: a weight for weighed goods (type 2), a
// count for others, at most 5 integer digits and 3 decimals, on the keypad or the keyboard.
// The keypad's confirm closes it with a number other than 0; the close mark closes it with
// nothing; a tap beside the card does nothing. The caller decides whether to take the value.
#include "routes/cashier/common/KeypadAmountDialog.h"

#include <QCoroTask>

#include <optional>

class RefundWeightDialog : public KeypadAmountDialog {
    Q_OBJECT
public:
    static constexpr int kMaxDecimalDigits = 3;
    static constexpr int kMaxIntegerDigits = 5;

    RefundWeightDialog(std::optional<qint64> goodsType, std::optional<QString> goodsName, QWidget* parent = nullptr);

    // Opens the dialog over context and gives the number entered, or none.
    static QCoro::Task<std::optional<double>> show(QWidget* context, std::optional<qint64> goodsType,
                                                   std::optional<QString> goodsName);

    // The keypad's confirm.
    void confirm() override;

protected:
    QWidget* buildChildWidget() override;

private:
    bool weighed() const { return _goodsType == 2; }
    QWidget* buildTitle(QWidget* parent);
    QWidget* buildWeightLabel(QWidget* parent);
    QWidget* buildKeyBoard(QWidget* parent);

    std::optional<qint64> _goodsType;
    std::optional<QString> _goodsName;
};
