#pragma once
// A client talking to a fresh BackOfficeStub, with its own event bus and preference file.
#include "eventbus/EventManager.h"
#include "http/HttpManager.h"
#include "support/BackOfficeStub.h"
#include "support/TestUtil.h"
#include "utils/Json.h"
#include "utils/SpUtil.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using Reply = BackOfficeStub::Reply;

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(stub.start());
        ASSERT_TRUE(dir.isValid());
        SpUtil::resetForTests();
        SpUtil::setFilePathOverride(dir.filePath("prefs.ini"));
        ASSERT_TRUE(SpUtil::init());
        http.setEventBus(&bus);
        unauth = bus.on<UnauthorizedEvent>([this](const UnauthorizedEvent&) { seq << "event"; });
        HttpManager::setLoadingDismisser([this] { seq << "dismiss"; });
        ASSERT_TRUE(http.init(stub.baseUrl())) << http.initError().toStdString();
    }
    void TearDown() override
    {
        HttpManager::setLoadingDismisser({});
        SpUtil::resetForTests();
        SpUtil::setFilePathOverride({});
    }

    // Result of one request(), as its two callbacks saw it.
    struct Outcome {
        bool called = false;
        std::optional<Json> success;
        std::optional<HttpError> error;
    };

    HttpManager::ErrorCallback onError(Outcome& o)
    {
        return [this, &o](const HttpError& e) {
            o.called = true;
            o.error = e;
            seq << "error:" + e.code().value_or("none");
        };
    }
    std::function<void(const Json&)> onSuccess(Outcome& o)
    {
        return [this, &o](const Json& j) {
            o.called = true;
            o.success = j;
            seq << "success";
        };
    }

    // Sends one request() on client and reports it through the two callbacks; a success
    // callback that throws ends as an UNKNOWN error, as a service reading the answer does.
    static void send(HttpManager& client, QByteArray method, HttpManager::ErrorCallback onError,
                     std::function<void(const Json&)> onSuccess, QString path, HttpData data = {},
                     Json params = nullptr, std::optional<int> timeOutMs = std::nullopt)
    {
        HttpCall call;
        call.method = std::move(method);
        call.path = std::move(path);
        call.data = std::move(data);
        call.params = std::move(params);
        call.timeOutMs = timeOutMs;
        auto run = [](HttpManager* c, HttpCall sent, HttpManager::ErrorCallback failed,
                      std::function<void(const Json&)> answered) -> QCoro::Task<> {
            Json answer;
            try {
                answer = co_await c->request(std::move(sent));
            } catch (const HttpError& e) {
                failed(e);
                co_return;
            }
            try {
                answered(answer);
            } catch (...) {
                failed(HttpError::unknown());
            }
        };
        QCoro::Task<> running = run(&client, std::move(call), std::move(onError), std::move(onSuccess));
        Q_UNUSED(running);
    }

    // Waits for a callback or an event, then lets anything left over arrive: the client queues
    // the overlay's dismissal and the sign-out event before it calls back.
    void settle(const Outcome& o)
    {
        testutil::waitUntil([&] { return o.called || seq.contains("event"); }, 10000);
        testutil::spin();
    }

    Outcome callGet(const QString& path, Json params = nullptr, std::optional<int> timeOut = std::nullopt)
    {
        Outcome o;
        send(http, "GET", onError(o), onSuccess(o), path, {}, std::move(params), timeOut);
        settle(o);
        return o;
    }

    // Runs an awaited call; returns its value or the HttpError it threw.
    template <class T>
    std::pair<std::optional<T>, std::optional<HttpError>> await(QCoro::Task<T> task)
    {
        auto wrapped = [](QCoro::Task<T> t) -> QCoro::Task<std::pair<std::optional<T>, std::optional<HttpError>>> {
            try {
                T v = co_await std::move(t);
                co_return std::make_pair(std::optional<T>(std::move(v)), std::optional<HttpError>());
            } catch (const HttpError& e) {
                co_return std::make_pair(std::optional<T>(), std::optional<HttpError>(e));
            }
        };
        auto r = QCoro::waitFor(wrapped(std::move(task)));
        testutil::spin(); // let queued events arrive
        return r;
    }

    QTemporaryDir dir;
    BackOfficeStub stub;
    EventManager bus;
    HttpManager http;
    EventSubscription unauth;
    QStringList seq;
};
