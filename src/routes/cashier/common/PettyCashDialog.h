#pragma once
// Asks the cashier for one amount and stores it on the server: the petty cash put into
// the drawer at the start of a shift (type 1) or the cash handed over at its end (type 2,
// on the shift's hand-over record). There is no close control and outside taps are
// ignored: type 1 closes only with true after a stored amount, type 2 closes after the
// first submission that passes the checks, with true or false.
#include "routes/cashier/common/KeypadAmountDialog.h"
#include "routes/common/PettyCashService.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

class PettyCashDialog : public KeypadAmountDialog {
    Q_OBJECT
public:
    // Any mode other than the hand-over amount is taken as petty cash.
    PettyCashDialog(PettyCashMode mode, qint64 id = 0, std::function<void(double)> callback = {},
                    QWidget* parent = nullptr);

    // Opens a dialog on the root navigator of context's window (the active window when
    // null) and gives its result: true, false, or none when it went without one.
    static QCoro::Task<std::optional<bool>> show(QWidget* context, PettyCashMode mode, qint64 id,
                                                 std::function<void(double)> callback);
    // Makes PettyCashService open this dialog.
    static void install();

    PettyCashMode type() const { return _type; }

    // The OK key and Enter in the field.
    void confirm() override;

protected:
    QWidget* buildChildWidget() override;
    void initState() override;
    const char* scanNoticeKey() const override { return "str_scan_not_taken_amount"; }

private:
    void send(double amount);

    PettyCashMode _type;
    qint64 _recordId;
    std::function<void(double)> _callback;
    bool _sending = false;
};
