#pragma once
// The back office's answer envelope: {"code": .., "msg"/"message": .., "data": ..}.
// One decoder for every request style; the styles differ only in the rules they pass.
#include "http/HttpError.h"
#include "utils/Json.h"

#include <QByteArray>

#include <optional>

#include <nlohmann/json.hpp>

namespace HttpEnvelope {

struct Rules {
    // Where the server's error text is: "msg" (lenient reading) or "message".
    const char* messageKey = "message";
    // Read "status" when "code" is absent or null.
    bool statusToo = true;
    // Codes 200 and none succeed as well as 0 (lenient reading).
    bool successOn200 = false;
    // What a success with null "data" gives: null, the whole envelope, or another key.
    enum class NullData { Null, Envelope, Key } nullData = NullData::Null;
    const char* nullDataKey = nullptr;
    // The error carries the envelope's "data".
    bool errorCarriesData = true;
    // Code -1: only post UnauthorizedEvent (true), or post it and fail as well.
    bool signOutOnly = false;
    // Code 401: post UnauthorizedEvent after the failure.
    bool signOutOn401 = false;
};

// The rules of each reading: lenient (request), awaited (getAsync ...) and upload.
Rules lenientRules();
Rules awaitedRules();
Rules uploadRules();

struct Decoded {
    std::optional<Json> data; // success
    bool noData = false; // a success whose "data" was null or absent (data then follows nullData)
    std::optional<HttpError> error; // failure to report
    bool signOut = false; // post UnauthorizedEvent (after the error, if any)
    bool read = false; // the envelope and its code were readable
    std::optional<qint64> code; // the envelope's code, none when absent
};

// Decodes an answer body. A body that is not a JSON object, is nested too deep or is too long
// fails as HttpError::unknown(); a refused body is logged once with its size and the reason.
Decoded decode(const QByteArray& body, const Rules& rules);
// The same for an envelope already read as an object.
Decoded decodeObject(Json envelope, const Rules& rules);

// The error of an HTTP 401 answer: its envelope's "code" and "message" when it has one.
HttpError unauthorizedError(const QByteArray& body);

// The error of an answer with an HTTP status outside 200 to 299 (401 aside): "HTTP_ERROR" with
// that status. A refusal of the request (a 4xx) whose envelope gives its reason ("msg", else
// "message") shows that reason; any other shows the generic server text.
HttpError badStatusError(int status, const QByteArray& body);

} // namespace HttpEnvelope
