#pragma once
// The list of this shop's attempts whose fate is unknown (a sale, a table's, a refund, a
// recharge, a deposit, a pick-up or a stock-in the back office did not answer): when, what,
// how paid, how much, where and for whom, each with a Look up. A look-up that finds it booked
// finishes it (its receipt prints) and the row shows it booked; one that finds it absent takes
// it off; otherwise it stays. Opened from the orders tab, and after log-in and at start-up
// while the list is not empty.
#include "routes/common/PostAttempts.h"
#include "routes/common/dialog/SelectDialogFrame.h"

#include <QCoroTask>

#include <vector>

class QLabel;
class QVBoxLayout;

class UnknownAttemptsDialog : public SelectDialogFrame {
    Q_OBJECT
public:
    explicit UnknownAttemptsDialog(QWidget* parent = nullptr);

    // Opens the list over context, unless it is open already.
    static void open(QWidget* context);
    // Opens it when this shop has unknown attempts.
    static void openWhenAny(QWidget* context);

    // The Look up of the attempt with that id.
    QCoro::Task<> lookUp(QString id);

protected:
    QWidget* buildChildWidget() override;

private:
    void redraw();
    QWidget* buildRow(const postattempts::Attempt& attempt, bool booked, QWidget* parent);

    QVBoxLayout* _rows = nullptr;
    QWidget* _list = nullptr;
    QLabel* _empty = nullptr;
    // Found booked while the list is open: shown as booked until it closes.
    std::vector<postattempts::Attempt> _booked;
    bool _lookingUp = false;
};
