// What a new cashier meets on the way in: the phone as pasted, what the login fields take,
// the language menu, backing out of the shop list, and the token-expiry message.
#include "ShellFixture.h"

#include "eventbus/EventManager.h"
#include "eventbus/Events.h"
#include "languagepack/LanguageManager.h"
#include "routes/account/LoginPage.h"
#include "routes/account/ShopListPage.h"
#include "routes/main/HomePage.h"
#include "routes/main/MainPage.h"
#include "utils/PrefKeys.h"
#include "widgets/input/CommonEditTextWidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace shelltest;

namespace {

// Drives the login page with real key and mouse events and checks what reaches the stub server,
// the stored settings and the toasts. openLogin() comes first, as it sets the page that logIn()
// types into; reachShopList() chains both and waits for the shop list. After window.reset() a test
// opens a new login page before it uses page again.
class NewCashier : public ShellFixture {
protected:
    LoginPage* openLogin()
    {
        page = openOn(new LoginPage);
        recordToasts();
        return page;
    }
    // Returns right after the click without waiting for an answer, so callers wait for the page or
    // request they expect.
    void logIn(const QString& phone, const QString& password)
    {
        page->phoneField()->editor()->setFocus();
        QTest::keyClicks(page->phoneField()->editor(), phone);
        QTest::keyClicks(page->passwordField()->editor(), password);
        QTest::mouseClick(page->loginButton(), Qt::LeftButton);
    }
    // Logs in on an unbound terminal and waits until the shop list has settled.
    ShopListPage* reachShopList()
    {
        // Gives nullptr when either wait runs out, so callers assert on the result before using
        // it.
        openLogin();
        logIn(QStringLiteral("13800138000"), QStringLiteral("secret"));
        ShopListPage* shops = nullptr;
        // The lambda also fills shops on each poll. Being on top is not enough: the page must have
        // resumed too.
        const bool shown = testutil::waitUntil([&] { return (shops = topAs<ShopListPage>()) && shops->isResumed(); });
        return shown && testutil::waitUntil([this] { return !slot()->isBlocking(); }) ? shops : nullptr;
    }
    QString text(const char* key) const { return Messages::text(QString::fromLatin1(key)); }

    LoginPage* page = nullptr;
};

} // namespace

TEST_F(NewCashier, PhoneIsTrimmedBeforeItIsCheckedSentAndStored)
{
    openLogin();
    // 13 characters are typed, a space at each end; the 11 digits between them are what must be
    // sent and stored.
    logIn(QStringLiteral(" 13800138000 "), QStringLiteral("pw"));
    ASSERT_TRUE(testutil::waitUntil([this] { return topAs<ShopListPage>() != nullptr; }));
    const auto sent = stub.requests(QStringLiteral("login"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].json()["username"], Json("13800138000"));
    EXPECT_EQ(SpUtil::getString(QStringLiteral("lastLoginUserAccount")), QStringLiteral("13800138000"));

    // Spaces only are no phone number.
    window.reset();
    // Without this the first login's request would still be listed and the isEmpty() check below
    // would fail.
    stub.clear();
    SpUtil::remove(QStringLiteral("lastLoginUserAccount"));
    openLogin();
    logIn(QStringLiteral("   "), QStringLiteral("pw"));
    // Checked without a wait: the refusal has to show during the click itself.
    EXPECT_EQ(slot()->text(), text("str_sjhmbnwk"));
    EXPECT_TRUE(stub.requests(QStringLiteral("login")).isEmpty());
}

TEST_F(NewCashier, LoginFieldsTakeOnlyWhatAPhoneOrPasswordCanHold)
{
    openLogin();
    QLineEdit* phone = page->phoneField()->editor();
    QLineEdit* password = page->passwordField()->editor();
    struct Case {
        QLineEdit* field;
        QString typed;
        QString kept;
    };
    // The phone keeps digits, space, plus and minus, so a, b and x drop out, and 30 digits stop at
    // 20. The password keeps its space and "!", and 70 characters stop at 64.
    const Case cases[] = {
        {phone, QStringLiteral("138a0b0 13+8-x"), QStringLiteral("13800 13+8-")},
        {phone, QString(30, QLatin1Char('1')), QString(20, QLatin1Char('1'))},
        {password, QStringLiteral("pw d!"), QStringLiteral("pw d!")},
        {password, QString(70, QLatin1Char('x')), QString(64, QLatin1Char('x'))},
    };
    for (const Case& c : cases) {
        // Two cases share each field. The first leaves 11 characters in the phone field, so
        // without clearing only 9 of the next case's digits would fit under 20.
        c.field->clear();
        c.field->setFocus();
        // Typed key by key, because QLineEdit::setText() would bypass a validator.
        QTest::keyClicks(c.field, c.typed);
        EXPECT_EQ(c.field->text(), c.kept) << c.typed.toStdString();
    }
}

TEST_F(NewCashier, LanguageMenuShowsTheLanguageInUse)
{
    struct Case {
        QLocale locale;
        const char* stored; // nullptr: a first start
        int index;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), nullptr, 1},
        {QLocale(QLocale::Chinese, QLocale::China), nullptr, 0},
        {QLocale(QLocale::Malay, QLocale::Malaysia), "ms", 2},
        {QLocale(QLocale::French, QLocale::France), nullptr, 1}, // no French pack: English is shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Each round sets or removes the key, or the French case would start with the "ms" stored
        // by the Malay one.
        if (c.stored)
            SpUtil::putString(PrefKeys::appSettingLanguage, QString::fromLatin1(c.stored));
        else
            SpUtil::remove(PrefKeys::appSettingLanguage);
        Messages::setLocale(c.locale);
        openLogin();
        EXPECT_EQ(page->languageBox()->currentIndex(), c.index);
        // Ties the menu's order to languageList(): the same index must give the same language in
        // both.
        EXPECT_EQ(page->languageBox()->currentText(),
                  Messages::text(LanguageManager::languageList()[size_t(c.index)].nameKey));
        window.reset();
    }
    // Choosing switches the menu with the texts.
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    openLogin();
    // The page is already open here, so its menu and button must follow the change without being
    // rebuilt.
    LanguageManager::chooseLanguage(2);
    EXPECT_EQ(page->languageBox()->currentIndex(), 2);
    // Malay is named outright, so the expected text does not depend on the switch under test.
    EXPECT_EQ(page->loginButton()->text(), Messages::textFor(QLocale(QLocale::Malay, QLocale::Malaysia), "str_login"));
    SpUtil::remove(PrefKeys::appSettingLanguage);
}

TEST_F(NewCashier, BackingOutOfTheShopListEndsTheSession)
{
    ShopListPage* shops = reachShopList();
    ASSERT_NE(shops, nullptr);
    // Drops the requests made on the way in, leaving those of backing out to be counted.
    stub.clear();
    QTest::mouseClick(shops->findChild<QPushButton*>(QStringLiteral("shopListBack")), Qt::LeftButton);

    // Compares pointers: the login page opened at the start must come back, not a new one.
    ASSERT_TRUE(testutil::waitUntil([this] { return topPage() == page; }));
    // A removed token and an empty one both pass, while userId must be gone altogether.
    EXPECT_TRUE(SpUtil::getString(QStringLiteral("accessToken")).value_or(QString()).isEmpty());
    EXPECT_FALSE(SpUtil::getInt(QStringLiteral("userId")).has_value());
    ASSERT_TRUE(testutil::waitUntil([this] { return stub.requests(QStringLiteral("logout")).size() == 1; }));
    // The logout carried the token it ends.
    EXPECT_EQ(stub.requests(QStringLiteral("logout"))[0].headers.value("authorization"), QByteArray("tok-1"));
    EXPECT_TRUE(page->passwordField()->editor()->text().isEmpty());
    EXPECT_EQ(page->phoneField()->editor()->text(), QStringLiteral("13800138000"));
}

TEST_F(NewCashier, BackingOutWithTheBackOfficeDownStillEndsTheSession)
{
    ShopListPage* shops = reachShopList();
    ASSERT_NE(shops, nullptr);
    // Stopped only now, since logging in and loading the shops need the server.
    stub.stop();
    nav()->maybePop();
    ASSERT_TRUE(testutil::waitUntil([this] { return topPage() == page; }));
    EXPECT_TRUE(SpUtil::getString(QStringLiteral("accessToken")).value_or(QString()).isEmpty());
    // The default is true, so a missing key fails: false must really be stored.
    EXPECT_EQ(SpUtil::getBool(QStringLiteral("isLogin"), true), false);
}

TEST_F(NewCashier, TokenExpiryShowsTheAnswersTextOrTheExpiryText)
{
    struct Case {
        const char* name;
        Json envelope;
        QString shown;
    };
    // Only "message" is shown as it came. With "msg" alone, or neither, the expiry text in the
    // current language is expected.
    const Case cases[] = {
        {"message in the answer", Json{{"code", 401}, {"msg", "Session ended"}, {"message", "Session ended"}},
         QStringLiteral("Session ended")},
        {"only msg, as the demo answers", Json{{"code", 401}, {"msg", "Login expired, please log in again"}},
         text("str_dlygqqcxdl")},
        {"no text at all", Json{{"code", 401}}, text("str_dlygqqcxdl")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again each round, because the expiry under test ends the session.
        SpUtil::putBool(QStringLiteral("isLogin"), true);
        SpUtil::putInt(QStringLiteral("userId"), 7);
        SpUtil::putInt(QStringLiteral("shopId"), 11);
        SpUtil::putString(QStringLiteral("accessToken"), QStringLiteral("tok-1"));
        SpUtil::putBool(QStringLiteral("pettyCashSubmitStatus"), true);
        auto* main = openOn(new MainPage);
        ASSERT_TRUE(testutil::waitUntil([&] { return main->homePage()->isBuildFinish() && !slot()->isBlocking(); }));
        recordToasts();
        for (const char* path : {"EsHandover/updateBySignOutTime", "logout"})
            stub.onJson("*", path, c.envelope);
        // Posted directly, so the expiry starts at a known moment, after the home page has
        // settled.
        EventManager::instance().post(UnauthorizedEvent{});
        ASSERT_TRUE(testutil::waitUntil([this] { return topAs<LoginPage>() != nullptr; }));
        // The last toast is judged below, so no answer may still be pending.
        ASSERT_TRUE(allAnswered());
        ASSERT_FALSE(toasts.isEmpty());
        EXPECT_FALSE(toasts.contains(QString())) << toasts.join('|').toStdString();
        EXPECT_EQ(toasts.last(), c.shown);
        window.reset();
        // Emptied so that the next round cannot pass on this round's toast.
        toasts.clear();
        serveMerchant();
    }
}
