/*
 * Builds the errors that the HTTP client reports, pairing each fixed code with a translated text,
 * and sorts a caught exception into a form for display. The factories go through the main
 * constructor, which also prepares the text for what(). The HTTP status is added afterwards on a
 * copy or a fresh object.
 */
#include "http/HttpError.h"

#include "http/SortedFailure.h"
#include "languagepack/Messages.h"

HttpError::HttpError(std::optional<QString> code, std::optional<QString> message, Json data)
    : _code(std::move(code))
    , _message(std::move(message))
    , _data(std::move(data))
{
    // what() returns a bare pointer, so its text must live as long as the object. It is built once
    // here; setting _status later does not make it stale, because toString() leaves the status
    // out.
    _what = toString().toStdString();
}

QString HttpError::toString() const
{
    // Text data is used directly, since dump() would put it in quotes; a null prints as null.
    const QString data
        = _data.is_string() ? QString::fromStdString(_data.get<std::string>()) : QString::fromStdString(_data.dump());
    return QStringLiteral("HttpError{code: %1, message: %2, data: %3}")
        .arg(_code.value_or(QStringLiteral("null")), _message.value_or(QStringLiteral("null")), data);
}

const char* HttpError::what() const noexcept
{
    return _what.c_str();
}

HttpError HttpError::fromTransportFailure(Failure failure)
{
    switch (failure) {
    case Failure::ConnectTimeout:
        return HttpError(QStringLiteral("CONNECT_TIMEOUT"), Messages::text("str_wlljcsqjcwl"));
    case Failure::SendTimeout: return HttpError(QStringLiteral("SEND_TIMEOUT"), Messages::text("str_wlljcsqjcwl"));
    case Failure::ReceiveTimeout: return HttpError(QStringLiteral("RECEIVE_TIMEOUT"), Messages::text("str_fwqycqshcs"));
    case Failure::BadResponse: return HttpError(QStringLiteral("HTTP_ERROR"), Messages::text("str_fwqycqshcs"));
    case Failure::Cancel: return HttpError(QStringLiteral("CANCEL"), Messages::text("str_qqyqxqcxqr"));
    // These three kinds have no code of their own and leave the switch for the UNKNOWN error
    // below.
    case Failure::BadCertificate:
    case Failure::ConnectionError:
    case Failure::Other: break;
    }
    return HttpError(QStringLiteral("UNKNOWN"), Messages::text("str_wlycqshcs"));
}

HttpError HttpError::badStatus(int status)
{
    HttpError error = fromTransportFailure(Failure::BadResponse);
    error._status = status;
    return error;
}

HttpError HttpError::withStatus(int status) const
{
    HttpError error = *this;
    error._status = status;
    return error;
}

HttpError HttpError::networkError()
{
    return HttpError(QStringLiteral("NETWORK_ERROR"), Messages::text("str_wlycqshcs"));
}

HttpError HttpError::unknown()
{
    return HttpError(QStringLiteral("UNKNOWN"), Messages::text("str_wlycqshcs"));
}

HttpError HttpError::unauthorized()
{
    return HttpError(QStringLiteral("401"), Messages::text("str_qxyzsb"));
}

SortedFailure sortFailure(std::exception_ptr error)
{
    SortedFailure sorted;
    // A null pointer gives the default result; rethrowing it would be undefined behaviour.
    if (!error)
        return sorted;
    try {
        // Rethrowing is how the type behind the pointer is found. HttpError must be caught before
        // std::exception, its base, or the request field would never be filled.
        std::rethrow_exception(error);
    } catch (const HttpError& e) {
        sorted.request = e;
        sorted.text = e.toString();
    } catch (const std::exception& e) {
        sorted.text = QString::fromUtf8(e.what());
    } catch (...) {
        sorted.text = QStringLiteral("unknown failure");
    }
    return sorted;
}
