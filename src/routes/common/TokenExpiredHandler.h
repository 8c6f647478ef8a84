#pragma once
// Ends the session once when the server stops accepting the access token: signs the shift
// off, logs the account out and then, whatever those answered, deletes the user's parked
// orders, clears the petty-cash status, wipes the logged-in values and calls the main
// page back to show the login page. Later token-invalid events change nothing.
#include "routes/base/CommonLoadingProxy.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <optional>

class TokenExpiredHandler : public QObject {
    Q_OBJECT
public:
    TokenExpiredHandler(CommonLoadingProxy loading, std::function<void()> loggedOutCallback, QObject* parent = nullptr);

    // Parked orders live in the record store; the application hands in how a user's
    // parked orders are deleted.
    static void setParkedOrderCleaner(std::function<void(std::optional<qint64> userId)> cleaner);
    // Keeps the carts in progress (the retail cart is parked for its user), run after the
    // clean-up and before the logged-in values go, so they are found again after the login.
    static void setCartKeeper(std::function<void()> keeper);

    // Starts the sequence unless it has started already.
    void logout();
    bool isDone() const { return _done; }
    bool isFinished() const { return _finished; }

signals:
    void finished();

private:
    QCoro::Task<> run();

    CommonLoadingProxy _loading;
    std::function<void()> _loggedOutCallback;
    bool _done = false;
    bool _finished = false;
};
