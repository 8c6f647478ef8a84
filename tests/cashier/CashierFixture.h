#pragma once
// A logged-in terminal (shop 7 of head office 3) in a real window, talking to a fresh
// BackOfficeStub through the shared HTTP client, with the shop's controllers registered
// and every toast recorded in order.
#include "eventbus/EventManager.h"
#include "http/HttpManager.h"
#include "routes/base/Navigator.h"
#include "routes/base/OverlaySlot.h"
#include "routes/common/GlobalController.h"
#include "routes/common/NativeStateController.h"
#include "routes/common/member/MemberController.h"
#include "support/BackOfficeStub.h"
#include "support/TestUtil.h"
#include "utils/Json.h"
#include "utils/SpUtil.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using Reply = BackOfficeStub::Reply;

class CashierTest : public ::testing::Test {
protected:
    static constexpr qint64 kShopId = 7;
    static constexpr qint64 kHqId = 3;
    static constexpr qint64 kUserId = 5;

    void SetUp() override
    {
        ASSERT_TRUE(stub.start());
        ASSERT_TRUE(dir.isValid());
        SpUtil::resetForTests();
        SpUtil::setFilePathOverride(dir.filePath("prefs.ini"));
        ASSERT_TRUE(SpUtil::init());
        SpUtil::putInt("shopId", kShopId);
        SpUtil::putInt("hqId", kHqId);
        SpUtil::putInt("userId", kUserId);
        SpUtil::putString("userName", QStringLiteral("Ann"));
        SpUtil::putString("accessToken", QStringLiteral("tok"));
        SpUtil::putBool("isLogin", true);
        ASSERT_TRUE(HttpManager::instance().init(stub.baseUrl()));
        HttpManager::instance().onRefreshCookies();

        nav.resize(1440, 810);
        nav.push(new QWidget);
        nav.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav));
        OverlaySlot* slot = OverlaySlot::of(&nav);
        QObject::connect(slot, &OverlaySlot::contentChanged, &nav, [this, slot](OverlaySlot::Content content) {
            if (content == OverlaySlot::Content::Toast)
                toasts << slot->text();
        });

        global.init();
        GlobalController::setCurrent(&global);
        member = new MemberController(CommonLoadingProxy(), &nav);
        MemberController::setCurrent(member);
        NativeStateController::setCurrent(&scale);
    }

    void TearDown() override
    {
        while (nav.canPop())
            nav.pop();
        testutil::spin(20);
        NativeStateController::setCurrent(nullptr);
        MemberController::setCurrent(nullptr);
        GlobalController::setCurrent(nullptr);
        testutil::spin(20);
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

    // The dialog of type T on the window, waiting for it to be built.
    template <class T>
    T* waitForDialog()
    {
        T* dialog = nullptr;
        testutil::waitUntil([&] { return (dialog = nav.findChild<T*>()) != nullptr && dialog->isBuildFinish(); });
        testutil::spin(20);
        return dialog;
    }

    static QString text(const char* key);

    QTemporaryDir dir;
    BackOfficeStub stub;
    Navigator nav;
    GlobalController global;
    MemberController* member = nullptr;
    NativeStateController scale;
    QStringList toasts;
};

#include "languagepack/Messages.h"

#include <nlohmann/json.hpp>

inline QString CashierTest::text(const char* key)
{
    return Messages::text(QString::fromLatin1(key));
}
