// The login page and its sequence against the stub: form checks, refused and malformed
// answers, the binding and shop look-up, and failures of the current-shop and shift steps.
#include "ShellFixture.h"

#include "common/Global.h"
#include "routes/account/LoginPage.h"
#include "routes/account/ShopListPage.h"
#include "routes/main/MainPage.h"
#include "widgets/input/CommonEditTextWidget.h"

#include <QLineEdit>
#include <QPushButton>

using namespace shelltest;

namespace {

// Each test opens the login page, types into its two fields, and reads the outcome from the
// toasts, the requests the stub received, the values in SpUtil and the page on top. A test that
// runs several cases in fresh windows resets the window and calls open() again before it touches
// page.
class Login : public ShellFixture {
protected:
    // Has to run before type(), which works through page, null until then. Each call puts a new
    // LoginPage in page, so the helpers act on the latest one.
    LoginPage* open()
    {
        page = openOn(new LoginPage);
        recordToasts();
        return page;
    }
    // Keys are added to what the fields already hold, so a test that types twice on the same page
    // must empty them first.
    void type(const QString& phone, const QString& password)
    {
        page->phoneField()->editor()->setFocus();
        QTest::keyClicks(page->phoneField()->editor(), phone);
        QTest::keyClicks(page->passwordField()->editor(), password);
    }
    // Wraps the binding in a successful envelope (code 0). A test that needs an error code or null
    // data sets the whole envelope on the stub itself.
    void bindTo(const Json& binding) { stub.onJson("GET", "EsShopMac/bindInfo", Json{{"code", 0}, {"data", binding}}); }
    QString text(const char* key) const { return Messages::text(QString::fromLatin1(key)); }

    LoginPage* page = nullptr;
};

} // namespace

TEST_F(Login, FormChecksStopBeforeAnythingIsSent)
{
    struct Case {
        const char* phone;
        const char* password;
        const char* toastKey;
    };
    // With both fields empty the phone's message is expected, which fixes the order of the checks:
    // phone first, then password.
    const Case cases[] = {{"", "secret", "str_sjhmbnwk"}, {"", "", "str_sjhmbnwk"}, {"13800138000", "", "str_mmbnwk"}};
    open();
    for (const Case& c : cases) {
        // Without this, "13800138000" in the third case would be typed after whatever an earlier
        // case left, and "secret" from the first would still fill the password.
        for (auto* field : {page->phoneField(), page->passwordField()})
            field->onCleanText();
        type(QString::fromUtf8(c.phone), QString::fromUtf8(c.password));
        QTest::mouseClick(page->loginButton(), Qt::LeftButton);
        // Read straight after the click with no wait: a form check answers at once, without a
        // round trip to the server.
        EXPECT_EQ(slot()->text(), text(c.toastKey)) << c.phone << "/" << c.password;
    }
    EXPECT_TRUE(stub.requests(QStringLiteral("login")).isEmpty());
}

TEST_F(Login, EnterInTheFieldSendsTheTrimmedPhoneAndStoresNoPassword)
{
    stub.onJson("POST", "login", Json{{"code", 500}, {"msg", "Wrong phone number or password"}});
    open();
    // The blanks around the phone must go, while the one inside the password must stay. "138" is
    // also sent as it is, so the form does not hold back a short phone number.
    type(QStringLiteral("  138 "), QStringLiteral("pw d"));
    QTest::keyClick(page->passwordField()->editor(), Qt::Key_Return);
    ASSERT_TRUE(
        testutil::waitUntil([this] { return toasts.contains(QStringLiteral("Wrong phone number or password")); }));
    const auto sent = stub.requests(QStringLiteral("login"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].json(), (Json{{"username", "138"}, {"password", "pw d"}}));
    EXPECT_FALSE(SpUtil::getString(QStringLiteral("accessToken")).has_value());
    EXPECT_FALSE(SpUtil::getString(QStringLiteral("lastLoginUserAccount")).has_value());
    // The preferences file is searched as raw bytes, so the password is found under whatever key
    // it might have been stored.
    QFile prefs(SpUtil::filePath());
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    EXPECT_FALSE(prefs.readAll().contains("pw d"));
}

TEST_F(Login, AnswersWithoutUserOrTextTokenAreFailedLogins)
{
    // All of these come with code 0, so only the data can fail them: no userInfo, no user in it, a
    // token that is a number, no token at all, and a userId that is text.
    const Json answers[] = {
        Json{{"token", "t"}},
        Json{{"token", "t"}, {"userInfo", {{"other", 1}}}},
        Json{{"token", 5}, {"userInfo", {{"user", {{"userId", 7}}}}}},
        Json{{"userInfo", {{"user", {{"userId", 7}}}}}},
        Json{{"token", "t"}, {"userInfo", {{"user", {{"userId", "seven"}}}}}},
    };
    open();
    type(QStringLiteral("13800138000"), QStringLiteral("pw"));
    // One page serves all the answers and the fields are typed once, so a failed login must leave
    // both texts in place; otherwise the next click would bring a form message instead.
    for (const Json& data : answers) {
        stub.onJson("POST", "login", Json{{"code", 0}, {"data", data}});
        // The same toast is expected for each answer, so the previous one must go or the wait
        // would end before the new answer arrives.
        toasts.clear();
        QTest::mouseClick(page->loginButton(), Qt::LeftButton);
        ASSERT_TRUE(testutil::waitUntil([this] { return !toasts.isEmpty(); })) << data.dump();
        EXPECT_EQ(toasts.last(), text("str_qingqiushibai")) << data.dump();
        EXPECT_FALSE(SpUtil::getString(QStringLiteral("accessToken")).has_value());
        EXPECT_EQ(topPage(), page);
    }
    EXPECT_TRUE(stub.requests(QStringLiteral("EsShopMac/bindInfo")).isEmpty());
}

TEST_F(Login, BoundTerminalRunsTheWholeSequenceAndEntersMain)
{
    // The record id (31) and the shop id (11) differ, so the checks for 11 below prove that
    // shop_id was used.
    bindTo(Json{{"id", 31}, {"shop_id", 11}, {"mac_no", "x"}});
    open();
    type(QStringLiteral("13800138000"), QStringLiteral("pw"));
    QTest::mouseClick(page->loginButton(), Qt::LeftButton);
    ASSERT_TRUE(testutil::waitUntil([this] { return topAs<MainPage>() != nullptr; }));

    // Main may send requests of its own and updateShopId is checked separately below, so only the
    // paths of these four steps are kept. The comparison is exact: a repeated or reordered step
    // fails.
    QStringList sequence;
    for (const QString& p : paths())
        if (p.contains(QLatin1String("login")) || p.contains(QLatin1String("EsShopMac"))
            || p.contains(QLatin1String("hqShop")) || p.contains(QLatin1String("EsHandover/add")))
            sequence << p;
    EXPECT_EQ(
        sequence,
        (QStringList{"POST login", "GET EsShopMac/bindInfo", "GET EsShop/hqShopListContainHq", "POST EsHandover/add"}));
    const QString macNo = Global::getDeviceIdWithBase64Encode();
    EXPECT_FALSE(macNo.isEmpty());
    // Base64 may contain "+", "/" and "=", which can be percent-encoded in a query, so the value
    // is fully decoded before it is compared.
    EXPECT_EQ(stub.requests(QStringLiteral("EsShopMac/bindInfo"))[0].query.queryItemValue(QStringLiteral("macNo"),
                                                                                          QUrl::FullyDecoded),
              macNo);
    EXPECT_EQ(
        stub.requests(QStringLiteral("EsShop/hqShopListContainHq"))[0].query.queryItemValue(QStringLiteral("userName")),
        QStringLiteral("13800138000"));
    const auto update = stub.requests(QStringLiteral("updateShopId"));
    ASSERT_FALSE(update.isEmpty());
    EXPECT_EQ(update[0].query.queryItemValue(QStringLiteral("shopId")), QStringLiteral("11"));
    const auto shift = stub.requests(QStringLiteral("EsHandover/add"));
    ASSERT_EQ(shift.size(), 1);
    EXPECT_EQ(shift[0].query.queryItemValue(QStringLiteral("userId")), QStringLiteral("7"));
    EXPECT_TRUE(shift[0].body.isEmpty());

    // Where a default is passed, it is the opposite of the expected value, so a key that was never
    // stored fails the check too.
    EXPECT_EQ(SpUtil::getBool(QStringLiteral("isLogin"), false), true);
    EXPECT_EQ(SpUtil::getInt(QStringLiteral("shopId")), 11);
    EXPECT_EQ(SpUtil::getBool(QStringLiteral("isAdmin"), true), false);
    EXPECT_EQ(SpUtil::getBool(QStringLiteral("pettyCashSubmitStatus"), true), false);
    EXPECT_EQ(SpUtil::getString(QStringLiteral("accessToken")), QStringLiteral("tok-1"));
    EXPECT_EQ(HttpManager::instance().headers().value("shop-id"), QByteArray("11"));
    EXPECT_EQ(HttpManager::instance().headers().value("Authorization"), QByteArray("tok-1"));
    // Main has taken the login page's place, so there is no route left to go back to.
    EXPECT_EQ(nav()->routeCount(), 1);
}

TEST_F(Login, BindingsThatFindNoShopOpenTheShopList)
{
    struct Case {
        const char* name;
        Json bindInfo; // the whole envelope
        bool errorToast; // the binding query's failure is shown first
    };
    const Case cases[] = {
        {"unbound", Json{{"code", 1203}, {"msg", "not bound"}, {"message", "not bound"}}, true},
        {"no data", Json{{"code", 0}, {"data", nullptr}}, false},
        {"shop of another account", Json{{"code", 0}, {"data", {{"id", 31}, {"shop_id", 99}}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stub.onJson("GET", "EsShopMac/bindInfo", c.bindInfo);
        open();
        type(QStringLiteral("13800138000"), QStringLiteral("pw"));
        QTest::mouseClick(page->loginButton(), Qt::LeftButton);
        ASSERT_TRUE(testutil::waitUntil([this] { return topAs<ShopListPage>() != nullptr; }));
        EXPECT_EQ(toasts.contains(QStringLiteral("not bound")), c.errorToast);
        // The token is already stored while isLogin is still false: the account is accepted, but
        // no shop has been entered.
        EXPECT_EQ(SpUtil::getString(QStringLiteral("accessToken")), QStringLiteral("tok-1"));
        EXPECT_EQ(SpUtil::getBool(QStringLiteral("isLogin"), false), false);
        EXPECT_TRUE(stub.requests(QStringLiteral("updateShopId")).isEmpty());
        window.reset();
        stub.clear();
        // A "not bound" left over from the first case would break the second, which expects no
        // such toast.
        toasts.clear();
    }
}

TEST_F(Login, BindingIdStandsInForANullShopIdButTheListIsSearchedByShopIdOnly)
{
    // The binding names shop 12 by its record id; the list holds 12 only as "id".
    bindTo(Json{{"id", 12}, {"shop_id", nullptr}});
    // The binding resolves to 12, but this row has no shop id to match, so the shop list opens.
    stub.onJson("GET", "EsShop/hqShopListContainHq",
                Json{{"code", 0}, {"data", Json::array({Json{{"id", 12}, {"hqId", 10}, {"name", "Station"}}})}});
    open();
    type(QStringLiteral("13800138000"), QStringLiteral("pw"));
    QTest::mouseClick(page->loginButton(), Qt::LeftButton);
    ASSERT_TRUE(testutil::waitUntil([this] { return topAs<ShopListPage>() != nullptr; }));

    window.reset();
    stub.clear();
    // Now the list holds shop 12 under its shop id and the same login reaches main. The binding is
    // not set again; this half relies on the one above still being served.
    stub.onJson("GET", "EsShop/hqShopListContainHq",
                Json{{"code", 0}, {"data", Json::array({shop(11, 10), shop(12, 10, 2)})}});
    open();
    type(QStringLiteral("13800138000"), QStringLiteral("pw"));
    QTest::mouseClick(page->loginButton(), Qt::LeftButton);
    ASSERT_TRUE(testutil::waitUntil([this] { return topAs<MainPage>() != nullptr; }));
    EXPECT_EQ(SpUtil::getInt(QStringLiteral("shopId")), 12);
    EXPECT_EQ(SpUtil::getBool(QStringLiteral("isAdmin"), true), false); // "isBoss" 2
}

TEST_F(Login, FailedCurrentShopOrShiftStaysOnTheLoginPage)
{
    struct Case {
        const char* failingPath;
        const char* followKey;
        bool shiftSent;
    };
    // The shift is opened after the shop is made current: when updateShopId fails no shift request
    // may go out, and when the shift itself fails it has been sent.
    const Case cases[] = {{"updateShopId", "str_dlycgxzhszdpsb", false}, {"EsHandover/add", "str_dlyccjjjbjlsb", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingPath);
        // Restores the normal answers before one step is made to fail, so that the second case
        // gets past updateShopId, which the first case had failing.
        serveMerchant();
        bindTo(Json{{"id", 31}, {"shop_id", 11}});
        stub.onJson("*", QString::fromLatin1(c.failingPath),
                    Json{{"code", 500}, {"msg", "server says no"}, {"message", "server says no"}});
        open();
        type(QStringLiteral("13800138000"), QStringLiteral("pw"));
        QTest::mouseClick(page->loginButton(), Qt::LeftButton);
        ASSERT_TRUE(testutil::waitUntil([this, &c] { return toasts.contains(text(c.followKey)); }));
        // The server's own message comes first and the step's message follows, so the wait above
        // is for the later of the two.
        EXPECT_EQ(toasts.mid(toasts.size() - 2), (QStringList{"server says no", text(c.followKey)}));
        EXPECT_EQ(stub.requests(QStringLiteral("EsHandover/add")).isEmpty(), !c.shiftSent);
        EXPECT_EQ(topPage(), page);
        EXPECT_EQ(SpUtil::getBool(QStringLiteral("isLogin"), false), false);
        EXPECT_FALSE(slot()->isBlocking());
        window.reset();
        stub.clear();
        toasts.clear();
    }
}

TEST_F(Login, StoredPhoneIsOfferedAndBackOnlyHidesTheOverlay)
{
    // Stored before the page opens, so that it starts with the phone filled in and the focus on
    // the password.
    SpUtil::putString(QStringLiteral("lastLoginUserAccount"), QStringLiteral("13800138000"));
    open();
    ASSERT_TRUE(testutil::waitUntil([this] { return page->passwordField()->editor()->hasFocus(); }));
    EXPECT_EQ(page->phoneField()->editor()->text(), QStringLiteral("13800138000"));

    page->showLoading();
    ASSERT_TRUE(slot()->isBlocking());
    // The first step back is used up by the loading overlay; the login page under it must stay.
    nav()->maybePop();
    EXPECT_FALSE(slot()->isBlocking());
    EXPECT_EQ(topPage(), page);
}
