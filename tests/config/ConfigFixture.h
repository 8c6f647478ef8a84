#pragma once
// A logged-in terminal talking to a fresh BackOfficeStub through the shared HTTP client,
// with its own preference file.
#include "eventbus/EventManager.h"
#include "http/HttpManager.h"
#include "routes/common/GlobalController.h"
#include "support/BackOfficeStub.h"
#include "support/TestUtil.h"
#include "utils/Json.h"
#include "utils/SpUtil.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Reply = BackOfficeStub::Reply;

class ConfigTest : public ::testing::Test {
protected:
    static constexpr qint64 kShopId = 7;
    static constexpr qint64 kUserId = 5;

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
        SpUtil::putString("deviceId", QStringLiteral("dev-1"));
        SpUtil::putBool("isLogin", true);
        ASSERT_TRUE(HttpManager::instance().init(stub.baseUrl()));
        HttpManager::instance().onRefreshCookies();
    }

    void TearDown() override
    {
        GlobalController::setCurrent(nullptr);
        testutil::spin(20);
        SpUtil::resetForTests();
        SpUtil::setFilePathOverride({});
    }

    // Answers with the envelope of the awaited calls (code 0).
    void ok(const QByteArray& method, const QString& path, const Json& data)
    {
        stub.on(method, path, [data](const BackOfficeStub::Request&) { return Reply::envelope(data, 0); });
    }
    void fail(const QByteArray& method, const QString& path, int code = 500, const QString& msg = "refused")
    {
        stub.on(method, path,
                [code, msg](const BackOfficeStub::Request&) { return Reply::envelope(nullptr, code, msg); });
    }
    int count(const QString& path) const { return int(stub.requests(path).size()); }

    QTemporaryDir dir;
    BackOfficeStub stub;
};
