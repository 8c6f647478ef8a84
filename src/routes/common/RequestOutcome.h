#pragma once
// A request's answer as a value: the envelope's data or the failure; nothing is thrown.
// Services await the client's callback style through awaitRequest, so a chain of requests
// reads top to bottom.
#include "eventbus/EventManager.h"
#include "eventbus/Events.h"
#include "http/HttpManager.h"
#include "languagepack/Messages.h"
#include "routes/base/AwaitCallback.h"

#include <QCoroTask>
#include <QStringList>

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

struct RequestOutcome {
    bool ok = false;
    Json data;
    HttpError error;
    // A failure not to show: it only went to the log, or the token-invalid event (code -1)
    // takes the user to the login page.
    bool silent = false;

    // The error code, empty text when absent.
    QString code() const { return error.code().value_or(QString()); }
    bool unauthorized() const { return !ok && code() == QStringLiteral("401"); }
    // No answer came from the back office: it was down, unreachable or too slow.
    bool unanswered() const
    {
        static const QStringList transport{QStringLiteral("CONNECT_TIMEOUT"), QStringLiteral("SEND_TIMEOUT"),
                                           QStringLiteral("RECEIVE_TIMEOUT"), QStringLiteral("NETWORK_ERROR"),
                                           QStringLiteral("UNKNOWN")};
        return !ok && !silent && transport.contains(code());
    }
};

// Runs send(onError, onSuccess) and waits for whichever callback comes first.
template <class Send>
QCoro::Task<RequestOutcome> awaitRequest(Send send)
{
    std::function<void(std::function<void(RequestOutcome)>)> start
        = [send = std::move(send)](std::function<void(RequestOutcome)> done) {
              send(
                  [done](const HttpError& e) {
                      // Code -1: the token is gone; the client signs out after this answer.
                      if (e.code() == QStringLiteral("-1"))
                          done(RequestOutcome{false, nullptr, HttpError(e.code(), Messages::text("str_qxyzsb")), true});
                      else
                          done(RequestOutcome{false, nullptr, e});
                  },
                  [done](const Json& data) {
                      done(RequestOutcome{true, data, {}});
                  });
          };
    co_return co_await awaitCallback<RequestOutcome>(std::move(start));
}
