#pragma once
// Ends the session once when the server stops accepting the access token: signs the shift
// off, logs the account out and then, whatever those answered, clears the petty-cash status,
// wipes the logged-in values and calls the main page back to show the login page. The
// cashier did not choose to leave, so every parked order stays for the next login (a logout
// or an unbinding deletes them). Later token-invalid events change nothing.
#include "routes/base/CommonLoadingProxy.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <optional>

class TokenExpiredHandler : public QObject {
    Q_OBJECT
public:
    TokenExpiredHandler(CommonLoadingProxy loading, std::function<void()> loggedOutCallback, QObject* parent = nullptr);

    // Keeps the carts in progress (the retail cart is parked for its user), run before the
    // logged-in values go, so they are found again after the login. False when the sale in
    // progress could not be kept: the cashier is told, and answers, before the login page.
    static void setCartKeeper(std::function<bool()> keeper);

    // A payment met the expiry: it stays held, not confirmed, and the cashier is told so (in
    // the text of textKey) before the login page opens.
    static void notePaymentNotConfirmed(const char* textKey = "str_expiry_payment_not_confirmed");

    // Starts the sequence unless it has started already.
    void logout();
    bool isDone() const { return _done; }
    bool isFinished() const { return _finished; }

signals:
    void finished();

private:
    QCoro::Task<> run();
    // Says over the window of the handler's page that the sale in progress is lost, and waits
    // for the cashier's answer (a toast where there is no window).
    QCoro::Task<> tellCartNotKept();
    // Says text in a note named name over that window and waits for the cashier's answer.
    QCoro::Task<> tell(QString text, QString name);

    CommonLoadingProxy _loading;
    std::function<void()> _loggedOutCallback;
    bool _done = false;
    bool _finished = false;
};
