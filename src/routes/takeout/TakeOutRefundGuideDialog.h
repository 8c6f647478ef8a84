#pragma once
// Asks where a refund of an online order goes: back to the account the customer paid from
// (1, chosen at first) or in cash (2). Confirm closes with the chosen way; cancel, the close
// icon or a tap beside the card with nothing.
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QCoroTask>

#include <optional>

class CircleSelctorWidget;

class TakeOutRefundGuideDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    static constexpr int kOriginalWay = 1;
    static constexpr int kCash = 2;

    explicit TakeOutRefundGuideDialog(double amount, QWidget* parent = nullptr);

    // Opens the dialog on the root navigator of context: the chosen way, or none.
    static QCoro::Task<std::optional<int>> show(QWidget* context, double amount);

    int chosen() const { return _way; }
    void choose(int way);

protected:
    QWidget* buildChildWidget() override;

private:
    double _amount;
    int _way = kOriginalWay;
    CircleSelctorWidget* _original = nullptr;
    CircleSelctorWidget* _cash = nullptr;
};
