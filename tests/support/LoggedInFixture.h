#pragma once
// A logged-in terminal (shop 7, user 5 "Ann", a till id of its own) talking to a fresh
// BackOfficeStub through the shared HTTP client, with its own preference file. The area
// fixtures build on it.
#include "http/HttpManager.h"
#include "support/BackOfficeStub.h"
#include "support/TestUtil.h"
#include "utils/Json.h"
#include "utils/SpUtil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using Reply = BackOfficeStub::Reply;

class LoggedInTest : public ::testing::Test {
protected:
    static constexpr qint64 kShopId = 7;
    static constexpr qint64 kUserId = 5;
    // This till's id, as the splash derives it from the machine; posts carry it as "macNo".
    static constexpr const char* kDeviceId = "6a1f0c9e2b7d4e3a8c5f1b2d";

    void SetUp() override
    {
        ASSERT_TRUE(stub.start());
        ASSERT_TRUE(dir.isValid());
        SpUtil::resetForTests();
        SpUtil::setFilePathOverride(dir.filePath("prefs.ini"));
        ASSERT_TRUE(SpUtil::init());
        SpUtil::putInt("shopId", kShopId);
        SpUtil::putInt("userId", kUserId);
        SpUtil::putString("userName", QStringLiteral("Ann"));
        SpUtil::putString("accessToken", QStringLiteral("tok"));
        SpUtil::putBool("isLogin", true);
        SpUtil::putString("deviceId", QString::fromLatin1(kDeviceId));
        ASSERT_TRUE(HttpManager::instance().init(stub.baseUrl()));
        HttpManager::instance().onRefreshCookies();
    }

    void TearDown() override
    {
        SpUtil::resetForTests();
        SpUtil::setFilePathOverride({});
    }

    // Answers with the envelope of code 0.
    void ok(const QByteArray& method, const QString& path, const Json& data)
    {
        stub.on(method, path, [data](const BackOfficeStub::Request&) { return Reply::envelope(data, 0); });
    }
    void fail(const QByteArray& method, const QString& path, int code = 500, const QString& msg = "refused")
    {
        // Both keys: the awaited calls read "message", the callback calls "msg".
        stub.on(method, path, [code, msg](const BackOfficeStub::Request&) {
            return Reply::json(
                Json{{"code", code}, {"msg", msg.toStdString()}, {"message", msg.toStdString()}, {"data", nullptr}});
        });
    }
    int count(const QString& path) const { return int(stub.requests(path).size()); }

    QTemporaryDir dir;
    BackOfficeStub stub;
};
