#pragma once
// How the HTTP client reports a failed request: the server refused it in its envelope,
// or the transport failed. Thrown by the awaited calls, passed to the error callbacks.
#include "utils/Json.h"

#include <QString>

#include <exception>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class HttpError : public std::exception {
public:
    // Kinds of transport failure, each with its own code and text.
    enum class Failure {
        ConnectTimeout,
        SendTimeout,
        ReceiveTimeout,
        BadResponse, // HTTP status outside 200..299
        Cancel,
        BadCertificate,
        ConnectionError,
        Other,
    };

    HttpError() = default;
    HttpError(std::optional<QString> code, std::optional<QString> message, Json data = nullptr);

    const std::optional<QString>& code() const { return _code; }
    const std::optional<QString>& message() const { return _message; }
    const Json& data() const { return _data; }
    // The message, or empty text when none.
    QString messageText() const { return _message.value_or(QString()); }

    // "HttpError{code: 500, message: x, data: null}"
    QString toString() const;
    const char* what() const noexcept override;

    static HttpError fromTransportFailure(Failure failure);
    // A BadResponse that keeps the HTTP status it came with.
    static HttpError badStatus(int status);
    // The HTTP status of a BadResponse or of a 401 (whatever its body said); none for every
    // other failure.
    std::optional<int> status() const { return _status; }
    // The same failure, known to have come with an HTTP status.
    HttpError withStatus(int status) const;
    // The client's own codes.
    static HttpError networkError(); // "NETWORK_ERROR"
    static HttpError unknown(); // "UNKNOWN"
    static HttpError unauthorized(); // "401", no JSON body

private:
    std::optional<QString> _code;
    std::optional<QString> _message;
    Json _data;
    std::optional<int> _status;
    std::string _what;
};
