#pragma once
// A shown cashier window talking to BackOfficeStub, which plays a merchant with two shops
// (11 and 12) under head office 10; the terminal is unbound unless a test binds it.
#include "app/App.h"
#include "app/CashierWindow.h"
#include "http/HttpManager.h"
#include "printing/ticket/PrintQueue.h"
#include "languagepack/Messages.h"
#include "routes/account/SplashPage.h"
#include "routes/base/Navigator.h"
#include "routes/base/OverlaySlot.h"
#include "support/BackOfficeStub.h"
#include "support/TestUtil.h"
#include "utils/Json.h"
#include "utils/SpUtil.h"

#include <QDir>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

namespace shelltest {

inline Json shop(qint64 shopId, qint64 hqId, int isBoss = 0, const char* name = "Shop")
{
    return Json{{"shopId", shopId},    {"hqId", hqId},
                {"name", name},        {"shortName", name},
                {"address", "1 Road"}, {"isBoss", isBoss},
                {"isChain", true},     {"roleName", "Cashier"},
                {"emp_name", "Lin"},   {"logoUrl", "https://img.example/logo.png"}};
}

inline Json loginData(const char* token = "tok-1")
{
    return Json{{"token", token},
                {"userInfo",
                 {{"user",
                   {{"userId", 7},
                    {"userName", "13800138000"},
                    {"phonenumber", "13800138000"},
                    {"headImageUrl", "https://img.example/me.png"},
                    {"name", "Lin"}}}}}};
}

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(stub.start());
        Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        machineId = dir.filePath(QStringLiteral("machine-id"));
        writeMachineId("4f1c6d3a9b2e4c5d8e7f6a5b4c3d2e1f\n");
        SplashPage::setMachineIdPath(machineId);
        qputenv("KORVANE_API_BASE", stub.baseUrl().toUtf8());
        // Each test has a preference file of its own, as a fresh process has: none starts with
        // a login, a shop or printers an earlier test of this process left behind.
        ASSERT_TRUE(dir.isValid());
        SpUtil::resetForTests();
        SpUtil::setFilePathOverride(dir.filePath(QStringLiteral("prefs.ini")));
        ASSERT_TRUE(SpUtil::init());
        HttpManager::instance().init(stub.baseUrl());
        serveMerchant();
    }

    void TearDown() override
    {
        // A print job of this test ends here, not over the next test's window with its toast.
        EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); })) << "a print job still runs";
        window.reset();
        // The window's widgets go by deleteLater.
        testutil::deliverPosted(2);
        SpUtil::resetForTests();
        SpUtil::setFilePathOverride({});
    }

    void writeMachineId(const QByteArray& text)
    {
        QFile f(machineId);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // The demo merchant's answers; tests replace single ones.
    void serveMerchant()
    {
        // The latest registration wins, so the catch-all comes first.
        stub.on("*", "*", [](const BackOfficeStub::Request&) { return BackOfficeStub::Reply::envelope(nullptr, 0); });
        stub.on("POST", "login",
                [](const BackOfficeStub::Request&) { return BackOfficeStub::Reply::envelope(loginData(), 0); });
        stub.on("GET", "EsShopMac/bindInfo", [](const BackOfficeStub::Request&) {
            return BackOfficeStub::Reply::envelope(nullptr, 1203, "not bound");
        });
        stub.onJson(
            "GET", "EsShop/hqShopListContainHq",
            Json{{"code", 0},
                 {"data",
                  Json::array({shop(10, 10, 1, "HQ"), shop(11, 10, 0, "Riverside"), shop(12, 10, 0, "Station")})}});
        stub.onJson("GET", "EsShopEmployee/employeeInfo", Json{{"code", 1007}, {"msg", "none"}});
        for (const char* path : {"updateShopId", "EsHandover/add", "EsShopMac/bind", "EsShopMac/unbundled",
                                 "EsShopEmployee/updateStatus", "EsHandover/updateBySignOutTime", "logout"})
            stub.onJson("*", path, Json{{"code", 0}, {"data", nullptr}});
        stub.onJson("GET", "platform/app/release/getLastAppRelease", Json{{"code", 0}, {"data", nullptr}});
        stub.onJson("*", "CommConfigManage/getConfigManage", Json{{"code", 0}, {"data", nullptr}});
        stub.onJson("GET", "wechat/getMiniproparm", Json{{"code", 0}, {"data", true}});
    }

    // Opens the cashier window; its home page is the splash page.
    void openWindow(const QSize& size = QSize(1440, 810))
    {
        window = std::make_unique<CashierWindow>();
        window->resize(size);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 5000 * testutil::patience()));
    }

    // Opens the window with page as its only route.
    template <class Page>
    Page* openOn(Page* page)
    {
        openWindow();
        nav()->pushAndRemoveUntil(page);
        EXPECT_TRUE(testutil::waitUntil([page] { return page->isResumed(); }));
        return page;
    }

    Navigator* nav() const { return window->app()->navigator(); }
    QWidget* topPage() const { return nav()->currentPage(); }
    template <class Page>
    Page* topAs() const
    {
        return qobject_cast<Page*>(topPage());
    }

    OverlaySlot* slot() const { return OverlaySlot::of(window.get()); }

    // Every request the program has sent is answered and taken in (the manager drops a reply
    // once it is read), and what the answers posted is delivered: what has not come by then
    // was not asked for. False if a request stays unanswered.
    static bool allAnswered()
    {
        return testutil::deliverPosted()
            && testutil::waitUntil([] { return HttpManager::instance().findChildren<QNetworkReply*>().isEmpty(); })
            && testutil::deliverPosted(2);
    }

    // Every toast text shown from now on.
    void recordToasts()
    {
        QObject::connect(slot(), &OverlaySlot::contentChanged, slot(), [this](OverlaySlot::Content c) {
            if (c == OverlaySlot::Content::Toast)
                toasts << slot()->text();
        });
    }

    void saveArtifact(const QString& name)
    {
        QDir().mkpath(QStringLiteral(KORVANE_ARTIFACTS_DIR));
        window->grab().save(QStringLiteral(KORVANE_ARTIFACTS_DIR) + QLatin1Char('/') + name, "PNG");
    }

    QStringList paths() const
    {
        QStringList out;
        for (const auto& r : stub.requests())
            out << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path;
        return out;
    }

    QTemporaryDir dir;
    QString machineId;
    BackOfficeStub stub;
    std::unique_ptr<CashierWindow> window;
    QStringList toasts;
};

} // namespace shelltest
