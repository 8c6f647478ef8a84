#pragma once
// A request's answer as a value: the envelope's data or the failure; nothing is thrown, so a
// chain of requests reads top to bottom.
#include "eventbus/EventManager.h"
#include "eventbus/Events.h"
#include "http/HttpEnvelope.h"
#include "http/HttpManager.h"
#include "languagepack/Messages.h"
#include "models/RecordKit.h"

#include <QCoroTask>
#include <QStringList>

#include <functional>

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
    bool unanswered() const { return !ok && !silent && noAnswer(error); }
    // Not known whether the back office did it (see fateUnknownOf).
    bool fateUnknown() const { return !ok && !silent && fateUnknownOf(error); }
    // The failure came without an answer: a time-out, a lost or refused connection, no
    // network, a request cancelled on its way, or an answer that could not be read as one.
    static bool noAnswer(const HttpError& error);
    // The one rule for every save. Unknown: no answer came (noAnswer), or 408, 429 or any
    // 5xx, which a proxy or the back office's own failure may give after the post was done;
    // such a save is held and looked up. Not processed: 401 or an expired login (code -1); the
    // save stays held through the next login. Every other status and every refusal in the
    // answer's envelope refuses that post: nothing was done, and the sale may send a new body.
    enum class Fate { done, refused, unknown, notProcessed };
    static Fate fateOf(const HttpError& error);
    static bool fateUnknownOf(const HttpError& error);
    // The fate of this outcome (done for a success).
    Fate fate() const;
    bool notProcessed() const { return fate() == Fate::notProcessed; }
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
// The same, the answer's bytes decoded by read (the lenient envelope, see readAnswerText).
using AnswerReading = std::function<HttpEnvelope::Decoded(const QByteArray& body)>;
QCoro::Task<RequestOutcome> requestOutcome(HttpCall call, AnswerReading read);

// An answer's bytes decoded by the lenient envelope, the record of its "data" read from them
// in the same pass, without a tree of "data": when the envelope is a success holding a record
// that reads, the record comes with a null data. Anything else (a refusal, no record, one that
// does not read, bytes that are no envelope) is decoded through the tree as HttpEnvelope::decode
// does, without a record, so every failure stays what it was.
template <class T>
struct AnswerText {
    HttpEnvelope::Decoded envelope;
    std::optional<T> record;
};

template <class T>
AnswerText<T> readAnswerText(const QByteArray& body)
{
    AnswerText<T> out;
    Json envelope;
    out.record = fromJsonTextAndRest<T>(std::string_view(body.constData(), std::size_t(body.size())), "data", envelope);
    if (out.record) {
        out.envelope = HttpEnvelope::decodeObject(std::move(envelope), HttpEnvelope::lenientRules());
        if (out.envelope.data) {
            out.envelope.data = Json();
            out.envelope.noData = false;
            return out;
        }
        out.record.reset(); // a refusal: read again for its data
    }
    out.envelope = HttpEnvelope::decode(body, HttpEnvelope::lenientRules());
    return out;
}

// A request whose answer holds one record (see answerRecordJson).
template <class T>
struct RecordAnswer {
    RequestOutcome outcome; // its data is null when the record was read from the bytes
    std::optional<T> record; // none for a failure, an answer without a record or one that does not read
    bool unreadable = false; // the answer held a record that did not read (why in error)
    ReadError error;
};

// Sends call and reads the record of its answer straight from the answer's bytes (see
// readAnswerText); the same outcome and record as requestOutcome and answerRecord.
template <class T>
QCoro::Task<RecordAnswer<T>> requestRecord(HttpCall call)
{
    RecordAnswer<T> out;
    AnswerReading read = [&out](const QByteArray& body) {
        AnswerText<T> text = readAnswerText<T>(body);
        out.record = std::move(text.record);
        return std::move(text.envelope);
    };
    QCoro::Task<RequestOutcome> asking = requestOutcome(std::move(call), std::move(read));
    out.outcome = co_await std::move(asking);
    if (out.record || !out.outcome.ok || !answerRecordJson(out.outcome.data, out.outcome.noData))
        co_return out;
    out.record = answerRecord<T>(out.outcome.data, out.outcome.noData, &out.error);
    out.unreadable = !out.record;
    co_return out;
}
