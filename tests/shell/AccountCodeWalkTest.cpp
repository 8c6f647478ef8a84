// The README's account roads on the demo back office: register an account with the code
// the demo prints, log in with it to an empty shop list; change the password and the phone
// number of the demo account in the user centre.
#include "DemoShellFixture.h"

#include "app/ProgramHooks.h"
#include "common/RequestParams.h"
#include "routes/account/RegisterPage.h"
#include "routes/account/SmsCodeButton.h"
#include "routes/account/UserAgreementPage.h"
#include "routes/user/ModifyPasswordPage.h"
#include "routes/user/ModifyPhoneNumberStepOnePage.h"
#include "routes/user/ModifyPhoneNumberStepTwoPage.h"
#include "routes/user/UserCenterPage.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTextBrowser>

using namespace shelltest;

namespace {

// Each test runs the program in the window and reads the SMS codes from the lines the demo prints.
// It then checks the outcome by asking the demo back office directly, so a message on screen is
// not the sole proof that an account changed.
class AccountCodeWalk : public DemoShellFixture {
protected:
    void SetUp() override
    {
        DemoShellFixture::SetUp();
        // As main() wires the program.
        installProgramHooks();
        // Set before a test opens the window, so no code is printed unseen. The lambda holds this
        // fixture and appends to printed, which askCode() reads.
        demo->accounts().setPrinter([this](const QString& line) { printed << line; });
    }

    // Types into the field with that object name, key by key as a cashier would. Nothing is
    // cleared first, so the text joins whatever the field already holds.
    void fill(QWidget* page, const char* name, const QString& value)
    {
        auto* field = page->findChild<CommonEditTextWidget*>(QString::fromLatin1(name));
        // A fatal assertion leaves this helper alone: the test is marked failed, but its body goes
        // on with the next step.
        ASSERT_NE(field, nullptr) << name;
        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), value);
    }
    void press(QWidget* page, const char* name) { click(page->findChild<QPushButton*>(QString::fromLatin1(name))); }
    // Taps the page's code button and reads the code the demo printed for it.
    QString askCode(QWidget* page)
    {
        // Counted before the tap, so a line left from an earlier request can't pass for the new
        // code. The phone number test asks twice and depends on this.
        const qsizetype before = printed.size();
        auto* button = page->findChild<SmsCodeButton*>();
        click(button);
        // Waits for the printed line and for the button's countdown to start at 60. The result is
        // not checked here; the count of printed lines below decides.
        testutil::waitUntil([&] { return printed.size() > before && button->countdown() == 60; });
        if (printed.size() == before)
            return {};
        // Anchored at both ends: "demo SMS code 123456 for 139****5678" gives 123456. A line of
        // another shape gives an empty string, which the callers catch by asserting a size of 6.
        const auto m = QRegularExpression(QStringLiteral("^demo SMS code (\\d{6}) for \\d{3}\\*{4}\\d{4}$"))
                           .match(printed.last());
        return m.hasMatch() ? m.captured(1) : QString();
    }
    // Asks the back office without going through the window, so the login fields and the page on
    // show play no part. A body code of 0 counts as logged in.
    bool logsIn(const char* phone, const char* password)
    {
        return demo->answer("POST", QStringLiteral("login"), {}, Json{{"username", phone}, {"password", password}}, {})
                   .body["code"]
            == 0;
    }
    // Turns the home page to the user centre and picks a menu entry by number: 9 leads to the
    // password page, 7 to the phone number page. Gives null when the centre does not turn up; the
    // tests then fail on their own wait for the page.
    UserCenterPage* openUserCenter(HomePage* home, int entry)
    {
        home->onTabBarItemTapped(UserCenterPage::kHomeIndex);
        UserCenterPage* centre = nullptr;
        testutil::waitUntil([&] { return (centre = window->findChild<UserCenterPage*>()) && centre->isBuildFinish(); });
        // The entry is chosen after this wait for the account info, which a page such as the phone
        // number one has to show.
        testutil::waitUntil([&] { return centre && centre->accountInfo().has_value(); });
        if (centre)
            centre->selectMenu(entry);
        return centre;
    }

    // The demo's printed lines in order, the newest last.
    QStringList printed;
};

} // namespace

TEST_F(AccountCodeWalk, RegisterWithThePrintedCodeThenLogInToAnEmptyShopList)
{
    openWindow();
    // Started before the first step, because the success message is looked up after the register
    // page has gone.
    recordToasts();
    LoginPage* login = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (login = topAs<LoginPage>()) && login->isResumed(); }, 10000));
    press(login, "loginRegister");
    RegisterPage* page = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (page = topAs<RegisterPage>()) && page->isResumed(); }));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("registerHeading"))->text(),
              QStringLiteral("Register an account"));

    // The agreement reads with its picture, fetched from the terms page's own host.
    press(page, "registerAgreement");
    UserAgreementPage* terms = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (terms = topAs<UserAgreementPage>()) != nullptr; }));
    QTextBrowser* view = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (view = terms->findChild<QTextBrowser*>()) && view->isVisible(); }));
    EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("By registering an account you agree to them.")));
    // The picture arrives after the text. Until then the resource holds no image and its size is 0
    // x 0, so the size is polled until it reads 96 x 96.
    EXPECT_TRUE(testutil::waitUntil([&] {
        return view->document()
                   ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("clause-seal.png")))
                   .value<QImage>()
                   .size()
            == QSize(96, 96);
    }));
    nav()->pop();
    // Compares pointers: the same register page must be back on top, not a new one, as page is
    // used for the rest of the form.
    ASSERT_TRUE(testutil::waitUntil([&] { return topPage() == page; }));
    fill(page, "registerPhone", QStringLiteral("13912345678"));
    // The phone has to be filled in first, since the code is sent to that number.
    const QString code = askCode(page);
    ASSERT_EQ(code.size(), 6) << printed.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(printed.last(), QStringLiteral("demo SMS code %1 for 139****5678").arg(code));
    fill(page, "registerCode", code);
    fill(page, "registerName", QStringLiteral("Zhao Ming"));
    fill(page, "registerPassword", QStringLiteral("tea-time"));
    fill(page, "registerConfirm", QStringLiteral("tea-time"));
    press(page, "registerConfirmButton");
    ASSERT_TRUE(testutil::waitUntil([&] { return topPage() == login; }));
    EXPECT_TRUE(toasts.contains(QStringLiteral("Registration successful")));
    EXPECT_FALSE(logsIn("13912345678", "wrong"));

    QTest::keyClicks(login->phoneField()->editor(), QStringLiteral("13912345678"));
    QTest::keyClicks(login->passwordField()->editor(), QStringLiteral("tea-time"));
    click(login->loginButton());
    ShopListPage* shops = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (shops = topAs<ShopListPage>()) != nullptr; }, 10000));
    // Wait for the answers before looking at the list: one still loading is empty too and would
    // pass.
    ASSERT_TRUE(allAnswered());
    EXPECT_TRUE(shops->shops().isEmpty());
    // The code was used once.
    EXPECT_NE(
        demo->answer("POST", QStringLiteral("system/user/add"), {},
                     Json{{"username", "13912345670"}, {"password", "x"}, {"code", code.toStdString()}, {"name", "A"}},
                     {})
            .body["code"],
        0);
}

TEST_F(AccountCodeWalk, ChangeThePasswordInTheUserCentreThenLogInWithTheNewOne)
{
    HomePage* home = reachHomeShell();
    ASSERT_NE(home, nullptr);
    openUserCenter(home, 9);
    ModifyPasswordPage* page = nullptr;
    ASSERT_TRUE(
        testutil::waitUntil([&] { return (page = window->findChild<ModifyPasswordPage*>()) && page->isVisible(); }));
    // No phone is typed on this page, unlike at registration.
    const QString code = askCode(page);
    ASSERT_EQ(code.size(), 6);
    fill(page, "modifyPasswordCode", code);
    fill(page, "modifyPasswordNew", QStringLiteral("new-demo-pw"));
    fill(page, "modifyPasswordAgain", QStringLiteral("new-demo-pw"));
    saveArtifact(QStringLiteral("modify-password-en.png"));
    press(page, "modifyPasswordConfirm");
    ASSERT_TRUE(
        testutil::waitUntil([&] { return toasts.contains(QStringLiteral("Password modification successful")); }));
    EXPECT_TRUE(logsIn("13800138000", "new-demo-pw"));
    // The old password must fail as well, or a change that merely added a second password would
    // pass.
    EXPECT_FALSE(logsIn("13800138000", "korvane-demo"));
}

TEST_F(AccountCodeWalk, ChangeThePhoneNumberEndsTheLoginAndKeepsTheBinding)
{
    HomePage* home = reachHomeShell();
    ASSERT_NE(home, nullptr);
    openUserCenter(home, 7);
    ModifyPhoneNumberStepOnePage* one = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (one = window->findChild<ModifyPhoneNumberStepOnePage*>()) && one->isVisible(); }));
    // 13800138000 keeps its first three and last four digits: 138****8000.
    EXPECT_EQ(one->findChild<QLabel*>(QStringLiteral("modifyPhoneCurrent"))->text(), QStringLiteral("138****8000"));
    const QString first = askCode(one);
    ASSERT_EQ(first.size(), 6);
    fill(one, "modifyPhoneOneCode", first);
    press(one, "modifyPhoneNext");
    ModifyPhoneNumberStepTwoPage* two = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (two = window->findChild<ModifyPhoneNumberStepTwoPage*>()) && two->isVisible(); }));
    press(two, "modifyPhoneConfirm");
    EXPECT_EQ(slot()->text(), QStringLiteral("Phone number cannot be empty"));
    // Clicked directly and not through askCode(), which would wait for a printed line that an
    // empty phone field does not bring.
    click(two->findChild<SmsCodeButton*>());
    EXPECT_EQ(slot()->text(), QStringLiteral("Mobile phone number cannot be empty"));
    fill(two, "modifyPhoneNew", QStringLiteral("13700137000"));
    const QString second = askCode(two);
    ASSERT_EQ(second.size(), 6);
    fill(two, "modifyPhoneTwoCode", second);
    press(two, "modifyPhoneConfirm");
    ASSERT_TRUE(testutil::waitUntil([&] { return topAs<LoginPage>() != nullptr; }, 10000));
    EXPECT_TRUE(toasts.contains(QStringLiteral("Mobile phone number successfully modified")));
    // The old number is refused with the right password, and the new one accepts that same
    // password: the number moved and the password stayed.
    EXPECT_FALSE(logsIn("13800138000", "korvane-demo"));
    EXPECT_TRUE(logsIn("13700137000", "korvane-demo"));
    // Still bound: the new number finds the terminal's binding.
    const auto login = demo->answer("POST", QStringLiteral("login"), {},
                                    Json{{"username", "13700137000"}, {"password", "korvane-demo"}}, {});
    // The binding is asked for with a token from a login under the new number, as the change ended
    // the program's own login.
    const QByteArray token = QByteArray::fromStdString(login.body["data"]["token"].get<std::string>());
    DemoBackOffice::Query query;
    query.insert(QStringLiteral("macNo"), QString::fromStdString(requestparams::macNo()));
    EXPECT_EQ(demo->answer("GET", QStringLiteral("EsShopMac/bindInfo"), query, {}, token).body["code"], 0);
}
