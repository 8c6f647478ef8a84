#pragma once
// A request's answer as a value: the envelope's data or the failure; nothing is thrown, so a
// chain of requests reads top to bottom.
#include "eventbus/EventManager.h"
#include "eventbus/Events.h"
#include "http/HttpManager.h"
#include "languagepack/Messages.h"
#include "models/RecordKit.h"

#include <QCoroTask>
#include <QStringList>

class BaseWidget;
class QWidget;

#include <nlohmann/json.hpp>

// The JSON of the record an answer's data holds, or none: data null or absent (the lenient
// reading then hands over the whole envelope), an empty object or anything but an object
// holds no record. Every record read from an answer goes through here.
const Json* answerRecordJson(const Json& data, bool noData);

// The record an answer's data holds (see answerRecordJson); none also when it does not read.
template <class T>
std::optional<T> answerRecord(const Json& data, bool noData, ReadError* err = nullptr)
{
    const Json* json = answerRecordJson(data, noData);
    return json ? fromJson<T>(*json, err) : std::nullopt;
}

struct RequestOutcome {
    bool ok = false;
    Json data;
    HttpError error;
    // A failure not to show: it only went to the log, or the token-invalid event (code -1)
    // takes the user to the login page.
    bool silent = false;
    // A success whose envelope carried no data: data is then the whole envelope.
    bool noData = false;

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
    // The record of a successful answer; none for a failure or an answer without one.
    template <class T>
    std::optional<T> record(ReadError* err = nullptr) const
    {
        return ok ? answerRecord<T>(data, noData, err) : std::nullopt;
    }
    // Toasts the failure's message over context, unless it is silent.
    void toastFailure(QWidget* context = nullptr) const;
    // Ends a page's request: hides the page's loading overlay and toasts the failure (see
    // toastFailure); true when the request succeeded.
    bool settleOn(BaseWidget* page) const;
};

// Sends call and gives its answer as a value. Code -1 is a silent failure: the token-invalid
// event that the client posts takes the user to the login page.
QCoro::Task<RequestOutcome> requestOutcome(HttpCall call);
