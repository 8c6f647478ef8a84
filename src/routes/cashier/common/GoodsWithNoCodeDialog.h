#pragma once
// Asks for the amount of a goods sold without a code; the opener makes the cart line from
// it. Any number closes it, 0 included; an empty entry is refused.
#include "routes/cashier/common/KeypadAmountDialog.h"

#include <QCoroTask>

#include <optional>

class GoodsWithNoCodeDialog : public KeypadAmountDialog {
    Q_OBJECT
public:
    explicit GoodsWithNoCodeDialog(QWidget* parent = nullptr);

    // Opens the dialog and gives the amount, or none.
    static QCoro::Task<std::optional<double>> show(QWidget* context);

    int keyBoardRefreshCount() const { return keyboardVersion(); }

    void confirm() override;

protected:
    QWidget* buildChildWidget() override;
    const char* scanNoticeKey() const override { return "str_scan_not_taken_amount"; }
};
