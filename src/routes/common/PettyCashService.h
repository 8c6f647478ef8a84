#pragma once
// Asks for the petty cash once after each login and for the hand-over amount at the end of
// a shift, both only while the shop's petty-cash switch is on. The amount dialog and the
// cash drawer live in later folders; the application hands them in.
#include "routes/common/RequestOutcome.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

// What the amount dialog asks for; the numbers are the dialog's own type codes.
enum class PettyCashMode {
    PettyCash = 1, // put into the drawer at the start of a shift
    HandOverAmount = 2, // handed over at its end
};

class PettyCashService {
public:
    // Shows the amount dialog over context's window (the active window when null) and
    // gives its result: true stored, false failed, none closed without a result.
    using DialogPresenter = std::function<QCoro::Task<std::optional<bool>>(
        QWidget* context, PettyCashMode mode, qint64 id, std::function<void(double)> callback)>;

    static PettyCashService& getInstance();

    // Petty cash: PUT "EsHandover/insertPettyCash" {"macNo", "pettyCash"}; the hand-over amount:
    // PUT "EsHandover/updateHandoverAmount" {"id": recordId, "handoverAmount"}; both in the query.
    static QCoro::Task<RequestOutcome> submitAmount(PettyCashMode mode, qint64 recordId, double amount);

    // "pettyCashSubmitStatus", false when absent.
    bool getSubmitStatus() const;
    void setupSubmitStatus(bool value);

    void setDialogPresenter(DialogPresenter presenter) { _presenter = std::move(presenter); }
    void setCashDrawerOpener(std::function<void()> opener) { _openCashDrawer = std::move(opener); }

    // When the switch is on and no petty cash was submitted since login: opens the cash
    // drawer, asks for the amount and remembers a successful submission.
    QCoro::Task<> showPettyCashDialog(QWidget* context = nullptr);
    // True at once while the switch is off; otherwise the dialog's result.
    QCoro::Task<std::optional<bool>> showHandOverAmountDialog(qint64 id, std::function<void(double)> callback = {},
                                                              QWidget* context = nullptr);

private:
    PettyCashService() = default;
    static bool switchOn();

    DialogPresenter _presenter;
    std::function<void()> _openCashDrawer;
};
