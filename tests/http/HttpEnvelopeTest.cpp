/*
 * Checks how a reply, or the lack of one, turns into a success value or an HttpError, for the
 * callback style and for the awaited style. The envelope tests are tables: each row registers its
 * reply on the stub under a path of its own, sends a request there and compares the outcome with
 * the row. The fixture's seq records the order of callbacks and bus events, so it is cleared
 * before each row. The two styles read the same envelope by different rules, which is why each has
 * its own table. Failures below the envelope are mapped directly, without a request.
 */
#include "HttpTestFixture.h"

#include "languagepack/Messages.h"

namespace {

// One row of the callback table. Either success or code is set and the other is null, and that
// choice decides which checks run.
struct EnvelopeCase {
    const char* name;
    Reply reply;
    // Expected: a success value (JSON text) or an error code/message/data, and what ran in order.
    const char* success;
    // The code is compared as text, since numeric codes from the envelope and names such as
    // HTTP_ERROR share one field.
    const char* code;
    // Empty means the error must carry no message at all, which is not the same as an empty
    // string.
    std::optional<QString> message;
    // JSON text of the error's data. The word "null" stands for a JSON null; a null pointer
    // appears only in success rows, where it is not read.
    const char* data;
    QStringList seq;
};

// In this style code 0, code 200 and a missing code all succeed, and status is consulted when code
// is null or absent. A success without usable data hands over the whole envelope. An error takes
// its message from msg, then from data if that is text. Wrong types, such as code "200", are
// faults and are not converted. Codes 401 and -1, and HTTP status 401 whatever its body code, also
// post an event after the callbacks.
TEST_F(HttpTest, LenientEnvelopeRules)
{
    const QString permission = Messages::text("str_qxyzsb");
    const EnvelopeCase cases[] = {
        {"200 without data gives the whole envelope",
         Reply::json({{"code", 200}, {"msg", "ok"}}),
         R"({"code":200,"msg":"ok"})",
         nullptr,
         {},
         nullptr,
         {"success"}},
        {"code 0 gives data",
         Reply::json({{"code", 0}, {"data", {{"a", 1}}}}),
         R"({"a":1})",
         nullptr,
         {},
         nullptr,
         {"success"}},
        {"no code nor status gives data", Reply::json({{"data", {1, 2}}}), "[1,2]", nullptr, {}, nullptr, {"success"}},
        {"no code nor status nor data gives the envelope",
         Reply::json({{"msg", "m"}}),
         R"({"msg":"m"})",
         nullptr,
         {},
         nullptr,
         {"success"}},
        {"status 0 is success",
         Reply::json({{"status", 0}, {"data", "x"}}),
         R"("x")",
         nullptr,
         {},
         nullptr,
         {"success"}},
        {"null data gives the envelope",
         Reply::json({{"code", 200}, {"data", nullptr}}),
         R"({"code":200,"data":null})",
         nullptr,
         {},
         nullptr,
         {"success"}},
        {"500 with msg",
         Reply::json({{"code", 500}, {"msg", "x"}, {"data", {{"k", 1}}}}),
         nullptr,
         "500",
         QString("x"),
         R"({"k":1})",
         {"error:500", "dismiss"}},
        {"500 message from text data",
         Reply::json({{"code", 500}, {"data", "text msg"}}),
         nullptr,
         "500",
         QString("text msg"),
         R"("text msg")",
         {"error:500", "dismiss"}},
        {"null code falls back to status",
         Reply::json({{"code", nullptr}, {"status", 502}, {"msg", "s"}}),
         nullptr,
         "502",
         QString("s"),
         "null",
         {"error:502", "dismiss"}},
        {"401 calls back, then posts the event",
         Reply::json({{"code", 401}, {"msg", "expired"}}),
         nullptr,
         "401",
         QString("expired"),
         "null",
         {"error:401", "dismiss", "event"}},
        {"-1 calls back, then posts the event",
         Reply::json({{"code", -1}, {"msg", "bad"}}),
         nullptr,
         "-1",
         QString("bad"),
         "null",
         {"error:-1", "dismiss", "event"}},
        {"-1 without a message still ends the request",
         Reply::json({{"code", -1}}),
         nullptr,
         "-1",
         {},
         "null",
         {"error:-1", "dismiss", "event"}},
        {"code given as text is a fault",
         Reply::json({{"code", "200"}}),
         nullptr,
         "UNKNOWN",
         Messages::text("str_wlycqshcs"),
         "null",
         {"error:UNKNOWN", "dismiss"}},
        {"msg that is not text is a fault",
         Reply::json({{"code", 500}, {"msg", 5}}),
         nullptr,
         "UNKNOWN",
         Messages::text("str_wlycqshcs"),
         "null",
         {"error:UNKNOWN", "dismiss"}},
        {"body that is not an object",
         Reply::raw("<html>", 200, "text/html"),
         nullptr,
         "UNKNOWN",
         Messages::text("str_wlycqshcs"),
         "null",
         {"error:UNKNOWN", "dismiss"}},
        {"HTTP 401 with a JSON body calls back, then posts the event",
         Reply::json({{"code", 4011}, {"message", "m"}}, 401),
         nullptr,
         "4011",
         QString("m"),
         "null",
         {"error:4011", "dismiss", "event"}},
        {"HTTP 401 with another body calls back, then posts the event",
         Reply::raw("denied", 401),
         nullptr,
         "401",
         permission,
         "null",
         {"error:401", "dismiss", "event"}},
        {"HTTP 500",
         Reply::raw("oops", 500),
         nullptr,
         "HTTP_ERROR",
         Messages::text("str_fwqycqshcs"),
         "null",
         {"error:HTTP_ERROR", "dismiss"}},
        // A refusal that gives its reason shows that reason, not the server-failure text.
        {"HTTP 400 with its reason in msg",
         Reply::json({{"code", 400}, {"msg", "The request has a field of the wrong type"}}, 400),
         nullptr,
         "HTTP_ERROR",
         QString("The request has a field of the wrong type"),
         "null",
         {"error:HTTP_ERROR", "dismiss"}},
        {"HTTP 400 without a reason",
         Reply::json({{"code", 400}, {"msg", " "}}, 400),
         nullptr,
         "HTTP_ERROR",
         Messages::text("str_fwqycqshcs"),
         "null",
         {"error:HTTP_ERROR", "dismiss"}},
        {"HTTP 500 keeps the server-failure text whatever its msg",
         Reply::json({{"code", 500}, {"msg", "NullPointerException at line 12"}}, 500),
         nullptr,
         "HTTP_ERROR",
         Messages::text("str_fwqycqshcs"),
         "null",
         {"error:HTTP_ERROR", "dismiss"}},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A path for each row keeps an earlier row's reply from answering a later request.
        const QString path = QString("case/%1").arg(i++);
        // The handler captures this copy by value, so the stub holds its own reply and does not
        // depend on the loop variable.
        const Reply reply = c.reply;
        stub.on("GET", path, [reply](const auto&) { return reply; });
        // Without this the entries of earlier rows would still be in the list and the comparison
        // of the order would fail.
        seq.clear();
        const Outcome o = callGet(path);
        // Compares the whole list, so a callback that runs twice, is missing or comes out of order
        // fails the row.
        EXPECT_EQ(seq, c.seq);
        if (c.success) {
            // ASSERT leaves the test body, so a missing value ends the table here before the empty
            // optional is read.
            ASSERT_TRUE(o.success.has_value());
            // Compared as serialised text, so the order of keys and the type of each value count
            // too.
            EXPECT_EQ(o.success->dump(), c.success);
        }
        if (c.code) {
            ASSERT_TRUE(o.error.has_value());
            EXPECT_EQ(o.error->code(), QString(c.code));
            EXPECT_EQ(o.error->message(), c.message);
            EXPECT_EQ(o.error->data().dump(), c.data);
        }
    }
}

TEST_F(HttpTest, EventAfter401ComesAfterTheErrorCallbackHasReturned)
{
    stub.onJson("POST", "x", {{"code", 401}, {"msg", "no"}});
    // These locals are captured by reference, so the test must not return before the callback has
    // run; the wait below ensures that.
    bool eventSeenInCallback = false;
    bool done = false;
    // The event is queued: it reaches its listeners once the caller's handler has run.
    send(
        http, "POST",
        [&](const HttpError&) {
            // Takes the answer while the handler is still running; checking seq after the wait
            // could not tell whether the event came before or after.
            eventSeenInCallback = seq.contains("event");
            done = true;
        },
        [](const Json&) {}, "x");
    // Waits for both, because the event may still be queued when the handler is done.
    ASSERT_TRUE(testutil::waitUntil([&] { return done && seq.contains("event"); }));
    EXPECT_FALSE(eventSeenInCallback);
}

// An exception from the caller's success handler does not escape into the event loop. It is caught
// and reported through the error handler, so a caller can see both handlers run for one request.
TEST_F(HttpTest, SuccessCallbackThatThrowsEndsAsUnknownError)
{
    stub.onJson("GET", "ok", {{"code", 0}, {"data", 1}});
    Outcome o;
    send(
        http, "GET", onError(o), [](const Json&) { throw std::runtime_error("bad page code"); }, "ok");
    settle(o);
    ASSERT_TRUE(o.error.has_value());
    EXPECT_EQ(o.error->code(), QString("UNKNOWN"));
}

// One row of the awaited table. Here "null" in quotes is a real expectation: as value it means
// success with a JSON null, as code it is the error code given when the envelope has none.
struct AwaitCase {
    const char* name;
    Reply reply;
    const char* value; // JSON text of the result, or null when it must fail
    const char* code;
    std::optional<QString> message;
    // The awaited style has no callbacks to put in order, so only whether the event was posted is
    // recorded.
    bool event;
};

// Stricter than the callback style: only code or status 0 succeeds, so code 200 and a missing code
// both fail. A success without data gives null, not the envelope. The message is read from message
// and never from msg, with text data as the fallback. The events for 401 and -1 are the same.
TEST_F(HttpTest, AwaitedStyleEnvelopeRules)
{
    const AwaitCase cases[] = {
        {"code 0 gives data", Reply::json({{"code", 0}, {"data", {{"a", 1}}}}), R"({"a":1})", nullptr, {}, false},
        {"code 0 without data gives null", Reply::json({{"code", 0}}), "null", nullptr, {}, false},
        {"status 0 is success", Reply::json({{"status", 0}, {"data", 5}}), "5", nullptr, {}, false},
        {"code 200 fails", Reply::json({{"code", 200}, {"data", 1}}), nullptr, "200", {}, false},
        {"no code fails as null", Reply::json({{"data", 1}}), nullptr, "null", {}, false},
        {"401 fails and posts", Reply::json({{"code", 401}, {"message", "m"}}), nullptr, "401", QString("m"), true},
        {"-1 fails and posts", Reply::json({{"code", -1}, {"message", "gone"}}), nullptr, "-1", QString("gone"), true},
        {"message from text data", Reply::json({{"code", 500}, {"data", "d"}}), nullptr, "500", QString("d"), false},
        {"msg is not read", Reply::json({{"code", 500}, {"msg", "x"}}), nullptr, "500", {}, false},
        {"HTTP 401 not JSON fails and posts", Reply::raw("no", 401), nullptr, "401", Messages::text("str_qxyzsb"),
         true},
        {"HTTP 503", Reply::raw("down", 503), nullptr, "HTTP_ERROR", Messages::text("str_fwqycqshcs"), false},
        {"HTTP 409 with its reason in message", Reply::json({{"code", 409}, {"message", "Taken"}}, 409), nullptr,
         "HTTP_ERROR", QString("Taken"), false},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QString("await/%1").arg(i++);
        const Reply reply = c.reply;
        stub.on("*", path, [reply](const auto&) { return reply; });
        seq.clear();
        // Gives a pair of optionals, the value first and the error second; the row decides which
        // one is looked at.
        auto [value, error] = await(http.getAsync(path));
        if (c.value) {
            ASSERT_TRUE(value.has_value());
            EXPECT_EQ(value->dump(), c.value);
        } else {
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->code(), QString(c.code));
            EXPECT_EQ(error->message(), c.message);
        }
        // Checked for success rows too, so an event posted without cause also fails.
        EXPECT_EQ(seq.contains("event"), c.event);
    }
}

// Maps each failure kind without any network. Connect and send time-outs share a text, and a
// receive time-out shares its text with a bad response although their codes differ. Certificate,
// connection and other failures all end as UNKNOWN, so callers cannot tell them apart by code.
TEST_F(HttpTest, TransportFailureTable)
{
    struct Case {
        HttpError::Failure failure;
        const char* code;
        const char* key;
    } cases[] = {
        {HttpError::Failure::ConnectTimeout, "CONNECT_TIMEOUT", "str_wlljcsqjcwl"},
        {HttpError::Failure::SendTimeout, "SEND_TIMEOUT", "str_wlljcsqjcwl"},
        {HttpError::Failure::ReceiveTimeout, "RECEIVE_TIMEOUT", "str_fwqycqshcs"},
        {HttpError::Failure::BadResponse, "HTTP_ERROR", "str_fwqycqshcs"},
        {HttpError::Failure::Cancel, "CANCEL", "str_qqyqxqcxqr"},
        {HttpError::Failure::BadCertificate, "UNKNOWN", "str_wlycqshcs"},
        {HttpError::Failure::ConnectionError, "UNKNOWN", "str_wlycqshcs"},
        {HttpError::Failure::Other, "UNKNOWN", "str_wlycqshcs"},
    };
    for (const auto& c : cases) {
        const HttpError e = HttpError::fromTransportFailure(c.failure);
        EXPECT_EQ(e.code(), QString(c.code));
        // The key is resolved here, in the current locale, and the code is printed on failure
        // because the rows have no names.
        EXPECT_EQ(e.message(), Messages::text(c.key)) << c.code;
        EXPECT_TRUE(e.data().is_null());
    }
    // Text is written without quotes while data is written as compact JSON.
    EXPECT_EQ(HttpError(QString("500"), QString("x"), Json{{"k", 1}}).toString(),
              QString(R"(HttpError{code: 500, message: x, data: {"k":1}})"));
    // Absent parts are printed as the word null, so the text keeps the same shape and can be read
    // even for an empty error.
    EXPECT_EQ(HttpError(std::nullopt, std::nullopt).toString(),
              QString("HttpError{code: null, message: null, data: null}"));
}

} // namespace
