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
    auto unauthorized = std::make_shared<EventSubscription>();
    std::function<void(std::function<void(RequestOutcome)>)> start
        = [send = std::move(send), unauthorized](std::function<void(RequestOutcome)> done) {
              // An envelope code of -1 calls neither callback and only posts the token-invalid
              // event; without this the chain would wait forever.
              EventManager* bus = HttpManager::instance().eventBus();
              EventManager& events = bus ? *bus : EventManager::instance();
              *unauthorized = events.on<UnauthorizedEvent>([done](const UnauthorizedEvent&) {
                  const HttpError expired(QStringLiteral("-1"), Messages::text("str_qxyzsb"));
                  done(RequestOutcome{false, nullptr, expired, true});
              });
              send(
                  [done](const HttpError& e) {
                      done(RequestOutcome{false, nullptr, e});
                  },
                  [done](const Json& data) {
                      done(RequestOutcome{true, data, {}});
                  });
          };
    RequestOutcome outcome = co_await awaitCallback<RequestOutcome>(std::move(start));
    unauthorized->cancel();
    co_return outcome;
}
