/*
 * Turns a call's answer, or the HttpError thrown on the way, into a RequestOutcome that callers
 * can test without a try block. The static rules then sort a failure by its code and status into
 * refused, unknown or not processed, and the last methods show it on a page.
 */
#include "routes/common/RequestOutcome.h"

#include "routes/base/BaseWidget.h"
#include "routes/base/ToastMan.h"

QCoro::Task<RequestOutcome> requestOutcome(HttpCall call)
{
    AnswerReading lenient
        = [](const QByteArray& body) { return HttpEnvelope::decode(body, HttpEnvelope::lenientRules()); };
    return requestOutcome(std::move(call), std::move(lenient));
}

QCoro::Task<RequestOutcome> requestOutcome(HttpCall call, AnswerReading read)
{
    try {
        HttpManager& client = HttpManager::instance();
        const QByteArray body = co_await client.answerBody(std::move(call));
        HttpAnswer answer = client.settleAnswer(read(body));
        co_return RequestOutcome{true, std::move(answer.data), {}, false, answer.noData};
    } catch (const HttpError& e) {
        // The code is kept beside the new message because fateOf() reads it to give notProcessed.
        if (e.code() == QStringLiteral("-1"))
            co_return RequestOutcome{false, nullptr, HttpError(QStringLiteral("-1"), Messages::text("str_qxyzsb")),
                                     true};
        co_return RequestOutcome{false, nullptr, e};
    }
}

const Json* answerRecordJson(const Json& data, bool noData)
{
    // Without the noData test the whole envelope, itself a non-empty object, would pass for a
    // record.
    if (noData || !data.is_object() || data.empty())
        return nullptr;
    return &data;
}

bool RequestOutcome::noAnswer(const HttpError& error)
{
    static const QStringList transport{QStringLiteral("CONNECT_TIMEOUT"), QStringLiteral("SEND_TIMEOUT"),
                                       QStringLiteral("RECEIVE_TIMEOUT"), QStringLiteral("NETWORK_ERROR"),
                                       QStringLiteral("CANCEL"),          QStringLiteral("UNKNOWN")};
    return error.code() && transport.contains(*error.code());
}

RequestOutcome::Fate RequestOutcome::fateOf(const HttpError& error)
{
    // Transport codes are tested first, so they give unknown whatever the status.
    if (noAnswer(error))
        return Fate::unknown;
    const std::optional<int> status = error.status();
    // An absent status or code compares unequal here, so neither needs a check of its own.
    if (status == 401 || error.code() == QStringLiteral("-1") || error.code() == QStringLiteral("401"))
        return Fate::notProcessed;
    // A 503 is unknown, while a 404, or an envelope's refusal under a 200, falls through to
    // refused.
    if (status && (*status == 408 || *status == 429 || *status >= 500))
        return Fate::unknown;
    return Fate::refused;
}

bool RequestOutcome::fateUnknownOf(const HttpError& error)
{
    return fateOf(error) == Fate::unknown;
}

RequestOutcome::Fate RequestOutcome::fate() const
{
    return ok ? Fate::done : fateOf(error);
}

void RequestOutcome::toastFailure(QWidget* context) const
{
    if (!ok && !silent)
        ToastMan::showErrorMessage(error, context);
}

bool RequestOutcome::settleOn(BaseWidget* page) const
{
    // The overlay goes on success and failure alike; page is dereferenced, so it must not be null.
    page->hideLoading();
    toastFailure(page);
    return ok;
}
