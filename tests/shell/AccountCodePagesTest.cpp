// The pages that prove a phone by an SMS code, against the stub: the code button's lock,
// the register and recovery forms, the password change and the agreement document; and a
// log that keeps none of what was typed.
#include "ShellFixture.h"
#include "widgets/SizeAdapter.h"

#include "routes/account/AccountCodeRequests.h"
#include "routes/account/ForgetPasswordPage.h"
#include "routes/account/LoginPage.h"
#include "routes/account/RegisterPage.h"
#include "routes/account/SmsCodeButton.h"
#include "routes/account/UserAgreementPage.h"
#include "routes/user/ModifyPasswordPage.h"
#include "utils/MLog.h"
#include "utils/PrefKeys.h"
#include "widgets/input/CommonEditTextWidget.h"

#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>

using namespace shelltest;

namespace {

// Drives the account pages as a user would, with key and mouse events, and checks what they show
// against what the stub back office received. A test first tells the stub how to answer, opens a
// page, fills its fields by object name and clicks. It then waits for a toast, a page change or a
// recorded request, since answers arrive through the event loop. Toasts and requests pile up over
// a test, so later checks count or index them. The agreement tests look into the text document
// instead.
class AccountCodePages : public ShellFixture {
protected:
    QString text(const char* key) const { return Messages::text(QString::fromLatin1(key)); }
    // Takes the expected label from the message table with the seconds filled in, so the
    // comparison does not depend on the language in use.
    QString countdownText(int seconds) const
    {
        return Messages::text(QStringLiteral("str_mhkcf"), {QString::number(seconds)});
    }

    void fill(QWidget* page, const char* name, const QString& value)
    {
        auto* field = page->findChild<CommonEditTextWidget*>(QString::fromLatin1(name));
        ASSERT_NE(field, nullptr) << name;
        // Cleared first, because key clicks add to what a field already holds and several tests
        // fill the same field again.
        field->onCleanText();
        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), value);
    }
    QString valueOf(QWidget* page, const char* name)
    {
        auto* field = page->findChild<CommonEditTextWidget*>(QString::fromLatin1(name));
        // A missing field gives a marker text rather than an empty one, so a check for an emptied
        // field cannot pass on a field that is not there.
        return field ? field->editor()->text() : QStringLiteral("<none>");
    }
    void click(QWidget* page, const char* name)
    {
        auto* b = page->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        // An earlier step may still have slot() blocking; the press waits for that to end so that
        // it is not made in the middle of it.
        ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking(); }));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    SmsCodeButton* codeButton(QWidget* page) { return page->findChild<SmsCodeButton*>(); }
    bool settled()
    {
        return testutil::waitUntil([&] { return !slot()->isBlocking(); });
    }
};

} // namespace

// Follows the lock through its whole life: a refused request leaves the button idle, an accepted
// one starts 60 seconds, taps during them send nothing, and the end or a closed page frees it.
TEST_F(AccountCodePages, CodeButtonLocksSixtySecondsAfterASentCodeOnly)
{
    stub.onJson("POST", "EsMember/mscode", Json{{"code", 500}, {"msg", "SMS service busy"}});
    auto* page = openOn(new RegisterPage);
    recordToasts();
    fill(page, "registerPhone", QStringLiteral("13900139000"));
    SmsCodeButton* button = codeButton(page);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(QStringLiteral("SMS service busy")); }));
    // The refusal has been shown by now and the label is still the idle one, so the same button
    // can be pressed again at once.
    EXPECT_EQ(button->text(), text("str_hqyzm"));

    stub.onJson("POST", "EsMember/mscode", Json{{"code", 200}, {"data", nullptr}});
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(testutil::waitUntil([&] { return button->text() == countdownText(60); }));
    EXPECT_TRUE(toasts.contains(text("str_fsyzmcg")));
    const auto sent = stub.requests(QStringLiteral("EsMember/mscode"));
    // Two requests: the refused one and the accepted one. The checks below read the second.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].method, "POST");
    EXPECT_EQ(sent[1].query.queryItemValue(QStringLiteral("mobile")), QStringLiteral("13900139000"));
    // Registration asks for its code with type 0; the password change further down asks with type
    // 1.
    EXPECT_EQ(sent[1].query.queryItemValue(QStringLiteral("type")), QStringLiteral("0"));
    EXPECT_EQ(sent[1].query.queryItemValue(QStringLiteral("deviceModel")), QStringLiteral("KESTRO"));

    // tick() is called by hand, so the test need not wait a minute. The label starts at 60, and 59
    // ticks take it from 59 down to 1, with a tap tried at each value.
    for (int left = 59; left >= 1; --left) {
        button->tick();
        ASSERT_EQ(button->text(), countdownText(left));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    settled();
    EXPECT_EQ(stub.requests(QStringLiteral("EsMember/mscode")).size(), 2) << "taps while locked send nothing";
    // The sixtieth tick brings the count to 0, where the label turns back to the idle text instead
    // of showing a zero.
    button->tick();
    EXPECT_EQ(button->text(), text("str_hqyzm"));
    EXPECT_EQ(button->countdown(), 0);

    // Closing during a countdown stops it; the next opening starts idle.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(testutil::waitUntil([&] { return button->countdown() == 60; }));
    // A guarded pointer, because the timer may be deleted together with its page. It then reads as
    // null, which the wait below accepts as stopped just like an inactive timer.
    QPointer<QTimer> timer = button->findChild<QTimer*>(QStringLiteral("smsCodeTimer"));
    ASSERT_TRUE(timer && timer->isActive());
    nav()->pushAndRemoveUntil(new RegisterPage);
    ASSERT_TRUE(testutil::waitUntil([&] { return !timer || !timer->isActive(); }));
    auto* again = qobject_cast<RegisterPage*>(topPage());
    ASSERT_NE(again, nullptr);
    // The lock belongs to one button object, so a newly opened page does not take over the running
    // countdown.
    EXPECT_EQ(codeButton(again)->text(), text("str_hqyzm"));
}

// Walks the form through its local checks, one refusal by the server and one success, on the same
// page and with the fields kept between the steps.
TEST_F(AccountCodePages, RegisterChecksInOrderThenPostsAndReturnsToTheEmptyLoginPage)
{
    auto* login = openOn(new LoginPage);
    recordToasts();
    // Emptied at the start, so that the check at the end would notice the registered number being
    // copied into the login form.
    login->phoneField()->editor()->clear();
    click(login, "loginRegister");
    RegisterPage* page = nullptr;
    // The page is picked up inside the wait, since it becomes the top page only some time after
    // the click; typing starts once it has resumed.
    ASSERT_TRUE(testutil::waitUntil([&] { return (page = topAs<RegisterPage>()) && page->isResumed(); }));

    struct Case {
        const char* phone;
        const char* code;
        const char* name;
        const char* password;
        const char* confirm;
        const char* toast;
    };
    // Each row has one mistake and is otherwise valid, so the toast tells which check spoke. The
    // third row shows that a leading space is not trimmed away but fails the phone format, and the
    // last that passwords are compared with upper and lower case kept apart.
    const Case cases[] = {
        {"", "123456", "Ann", "pw", "pw", "str_sjhmbnwk"},
        {"1380013800", "123456", "Ann", "pw", "pw", "str_sjhmgsbzq"},
        {" 13800138000", "123456", "Ann", "pw", "pw", "str_sjhmgsbzq"},
        {"13800138000", "", "Ann", "pw", "pw", "str_yzmbnwk"},
        {"13800138000", "123456", "", "pw", "pw", "str_zsxmbnwk"},
        {"13800138000", "123456", "Ann", "", "pw", "str_mmbnwk"},
        {"13800138000", "123456", "Ann", "pw", "", "str_qrmmbnwk"},
        {"13800138000", "123456", "Ann", "Abc", "abc", "str_lcmmbyz"},
    };
    for (const Case& c : cases) {
        fill(page, "registerPhone", QString::fromUtf8(c.phone));
        fill(page, "registerCode", QString::fromUtf8(c.code));
        fill(page, "registerName", QString::fromUtf8(c.name));
        fill(page, "registerPassword", QString::fromUtf8(c.password));
        fill(page, "registerConfirm", QString::fromUtf8(c.confirm));
        click(page, "registerConfirmButton");
        // Read right after the click without waiting, so these checks must answer on the spot and
        // not after a round trip to the server.
        EXPECT_EQ(slot()->text(), text(c.toast)) << c.phone << "/" << c.password << "/" << c.confirm;
    }
    // None of the rows above may have reached the server.
    EXPECT_TRUE(stub.requests(QStringLiteral("system/user/add")).isEmpty());
    // Every field, the passwords too, has its clear icon once it holds text.
    const std::pair<const char*, const char*> typed[]
        = {{"registerName", "Ann"}, {"registerPassword", "Abc"}, {"registerConfirm", "abc"}};
    for (const auto& entry : typed) {
        const char* name = entry.first;
        fill(page, name, QString::fromLatin1(entry.second));
        EXPECT_TRUE(testutil::waitUntil([&] {
            return page->findChild<CommonEditTextWidget*>(QString::fromLatin1(name))->isClearButtonShown();
        })) << name;
    }

    // A refusal keeps the page and its fields.
    stub.onJson("POST", "system/user/add", Json{{"code", 500}, {"msg", "Wrong or expired verification code"}});
    // The phone and code of the last row are still in their fields, so correcting this one value
    // makes the whole form valid.
    fill(page, "registerConfirm", QStringLiteral("Abc"));
    click(page, "registerConfirmButton");
    ASSERT_TRUE(
        testutil::waitUntil([&] { return toasts.contains(QStringLiteral("Wrong or expired verification code")); }));
    EXPECT_EQ(topPage(), page);
    EXPECT_EQ(valueOf(page, "registerName"), QStringLiteral("Ann"));

    stub.onJson("POST", "system/user/add", Json{{"code", 200}, {"data", nullptr}});
    click(page, "registerConfirmButton");
    // Compared by pointer: the user must come back to the login page that was left open, not to a
    // new one.
    ASSERT_TRUE(testutil::waitUntil([&] { return topPage() == login; }));
    const auto posted = stub.requests(QStringLiteral("system/user/add"));
    // The refused attempt and the accepted one, both sent from the same fields.
    ASSERT_EQ(posted.size(), 2);
    // The whole body is compared, so an extra key, such as the repeated password, would fail the
    // test.
    EXPECT_EQ(posted[1].json(),
              (nlohmann::ordered_json{
                  {"username", "13800138000"}, {"password", "Abc"}, {"code", "123456"}, {"name", "Ann"}}));
    EXPECT_TRUE(toasts.contains(text("str_register_success")));
    EXPECT_TRUE(login->phoneField()->editor()->text().isEmpty());
    EXPECT_TRUE(login->passwordField()->editor()->text().isEmpty());
}

// Nobody has logged in here, so there is no shop to name in the request. The path then carries the
// word null in the shop's place, followed by the phone number.
TEST_F(AccountCodePages, RecoveryAsksTheCodeUnderNullWithoutAShopAndResetsThePassword)
{
    auto* login = openOn(new LoginPage);
    recordToasts();
    click(login, "loginForgetPassword");
    ForgetPasswordPage* page = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (page = topAs<ForgetPasswordPage>()) && page->isResumed(); }));
    fill(page, "forgetPhone", QStringLiteral("13800138000"));
    QTest::mouseClick(codeButton(page), Qt::LeftButton);
    ASSERT_TRUE(testutil::waitUntil([&] { return codeButton(page)->countdown() == 60; }));
    // The countdown starts as the request leaves: wait for the stub to have it.
    const auto asked = [&] {
        // Both the method and the end of the raw path have to match, so all recorded requests are
        // searched instead of being picked by a path alone.
        for (const auto& r : stub.requests())
            if (r.method == "GET" && r.rawPath.endsWith("EsMember/mscode/null/13800138000"))
                return true;
        return false;
    };
    EXPECT_TRUE(testutil::waitUntil(asked));

    fill(page, "forgetCode", QStringLiteral("654321"));
    fill(page, "forgetPassword", QStringLiteral("new pw"));
    // Differs from the new password by one space at the end, which must count as a mismatch and
    // not be trimmed.
    fill(page, "forgetConfirm", QStringLiteral("new pw "));
    click(page, "forgetConfirmButton");
    EXPECT_EQ(slot()->text(), text("str_lcmmbyz")) << "spaces count";
    fill(page, "forgetConfirm", QStringLiteral("new pw"));
    click(page, "forgetConfirmButton");
    ASSERT_TRUE(testutil::waitUntil([&] { return topPage() == login; }));
    const auto reset = stub.requests(QStringLiteral("system/user/resetPwd"));
    // One request: the attempt with the mismatch was stopped on the page.
    ASSERT_EQ(reset.size(), 1);
    // The code travels as captcha here, while registration sends it as code. The space inside the
    // password arrives unchanged.
    EXPECT_EQ(reset[0].json(),
              (nlohmann::ordered_json{{"username", "13800138000"}, {"password", "new pw"}, {"captcha", "654321"}}));
    EXPECT_TRUE(toasts.contains(text("str_mmszcg")));
}

TEST_F(AccountCodePages, PasswordChangeChecksTheCodeFirstKeepsRefusedPasswordsAndFreesTheButton)
{
    // Stored before the page opens, because the page has no phone field and takes the number from
    // the preferences.
    SpUtil::putString(PrefKeys::userPhone, QStringLiteral("13800138000"));
    auto* page = openOn(new ModifyPasswordPage);
    recordToasts();
    // The first three and last four digits stay readable and the four between them are masked.
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("modifyPasswordPhone"))->text(), QStringLiteral("138****8000"));
    // All fields are still empty, so several checks could fail; the toast about the code shows
    // that it is the first one made.
    click(page, "modifyPasswordConfirm");
    EXPECT_EQ(slot()->text(), text("str_yzmbnwk"));

    QTest::mouseClick(codeButton(page), Qt::LeftButton);
    ASSERT_TRUE(testutil::waitUntil([&] { return codeButton(page)->countdown() == 60; }));
    // The running countdown does not prove that the stub has the request yet, so its arrival is
    // awaited before the list is indexed.
    ASSERT_TRUE(testutil::waitUntil([&] { return !stub.requests(QStringLiteral("EsMember/mscode")).empty(); }));
    EXPECT_EQ(stub.requests(QStringLiteral("EsMember/mscode"))[0].query.queryItemValue(QStringLiteral("type")),
              QStringLiteral("1"));

    stub.onJson("POST", "system/user/resetPwd", Json{{"code", 500}, {"msg", "Wrong or expired verification code"}});
    fill(page, "modifyPasswordCode", QStringLiteral("111111"));
    fill(page, "modifyPasswordNew", QStringLiteral("s3cret"));
    fill(page, "modifyPasswordAgain", QStringLiteral("s3cret"));
    click(page, "modifyPasswordConfirm");
    ASSERT_TRUE(
        testutil::waitUntil([&] { return toasts.contains(QStringLiteral("Wrong or expired verification code")); }));
    EXPECT_EQ(valueOf(page, "modifyPasswordNew"), QStringLiteral("s3cret"));
    EXPECT_EQ(valueOf(page, "modifyPasswordAgain"), QStringLiteral("s3cret"));
    // A refusal leaves the code button locked as well as the passwords in place; the user can
    // correct the code without typing the rest again.
    EXPECT_EQ(codeButton(page)->countdown(), 60);

    stub.onJson("POST", "system/user/resetPwd", Json{{"code", 200}, {"data", nullptr}});
    click(page, "modifyPasswordConfirm");
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_mmxgcg")); }));
    // The full number is posted, although the page shows it masked.
    EXPECT_EQ(stub.requests(QStringLiteral("system/user/resetPwd")).last().json()["username"], "13800138000");
    // Success does the opposite of the refusal above: it empties the fields and ends the countdown
    // early.
    EXPECT_EQ(valueOf(page, "modifyPasswordCode"), QString());
    EXPECT_EQ(valueOf(page, "modifyPasswordNew"), QString());
    EXPECT_EQ(codeButton(page)->text(), text("str_hqyzm")) << "usable at once after a change";
}

// Covers three things in turn: which blocks of the document are shown, which inline styles are
// kept, and how often the document is fetched.
TEST_F(AccountCodePages, AgreementHidesItsOwnHeadingAndBackgroundFirstStylesAndFetchesEachTime)
{
    // The heading stands in two languages and once more inside a sentence, so hiding must go by
    // the whole text of a block. The two coloured paragraphs hold the same two declarations in
    // opposite order.
    const QByteArray html = R"(<html><head><title>Terms</title></head><body>
<h2>Korvane信息服务条款及隐私政策</h2><h2>Korvane Information Service Terms and Privacy Policy</h2>
<p style="background:#f5f5f5;color:#c00">first</p><p style="color:#c00;background:#f5f5f5">second</p>
<p>Korvane Information Service Terms and Privacy Policy mentioned in a sentence.</p></body></html>)";
    stub.on("GET", "/static/clause.html",
            [html](const BackOfficeStub::Request&) { return BackOfficeStub::Reply::raw(html, 200, "text/html"); });
    auto* page = openOn(new UserAgreementPage);
    QTextBrowser* view = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (view = page->findChild<QTextBrowser*>()) && view->isVisible(); }));
    QTextDocument* doc = view->document();
    // Finds the first block whose whole text matches once outer spaces are trimmed, and gives an
    // invalid block when there is none.
    auto block = [doc](const QString& text) {
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            if (b.text().trimmed() == text)
                return b;
        return QTextBlock();
    };
    EXPECT_EQ(doc->begin().text(), QStringLiteral("Terms")) << "the title on top";
    EXPECT_FALSE(block(QStringLiteral("Korvane Information Service Terms and Privacy Policy")).isVisible());
    EXPECT_TRUE(block(QStringLiteral("Korvane信息服务条款及隐私政策")).isVisible());
    EXPECT_TRUE(block(QStringLiteral("Korvane Information Service Terms and Privacy Policy mentioned in a sentence."))
                    .isVisible());
    // The format of a paragraph's first fragment carries the colours that its inline style ended
    // up with.
    const QTextCharFormat first = block(QStringLiteral("first")).begin().fragment().charFormat();
    const QTextCharFormat second = block(QStringLiteral("second")).begin().fragment().charFormat();
    // With the background named first, neither declaration takes effect; with the colour named
    // first, as in the second paragraph, both do.
    EXPECT_NE(first.foreground().color(), QColor(0xCC, 0, 0));
    EXPECT_EQ(first.background().style(), Qt::NoBrush);
    EXPECT_EQ(second.foreground().color(), QColor(0xCC, 0, 0));
    EXPECT_EQ(second.background().color(), QColor(0xF5, 0xF5, 0xF5));

    nav()->pushAndRemoveUntil(new UserAgreementPage);
    // A second opening makes a second request, so the document is not kept from one page to the
    // next.
    ASSERT_TRUE(testutil::waitUntil([&] { return stub.requests(QStringLiteral("/static/clause.html")).size() == 2; }));

    // A failed fetch leaves the title bar alone.
    stub.on("GET", "/static/clause.html",
            [](const BackOfficeStub::Request&) { return BackOfficeStub::Reply::raw("gone", 404, "text/plain"); });
    auto* failed = new UserAgreementPage;
    nav()->pushAndRemoveUntil(failed);
    ASSERT_TRUE(testutil::waitUntil([&] { return stub.requests(QStringLiteral("/static/clause.html")).size() == 3; }));
    // The third request having arrived does not mean it was answered. Without this wait the view
    // could be missing merely because the reply was still on its way.
    ASSERT_TRUE(allAnswered());
    // Either outcome is accepted: a page that made no view, or one that keeps it hidden.
    auto* none = failed->findChild<QTextBrowser*>();
    EXPECT_TRUE(none == nullptr || !none->isVisible());
}

// Serves one document with a good picture and several that must fail in different ways, then
// checks the address rule directly on termsPictureUrl().
TEST_F(AccountCodePages, AgreementPicturesComeOnlyFromItsOwnHostAndFailuresLeaveTheText)
{
    // Same host as the stub but another port, which makes it another origin. Port 1 is used unless
    // the stub itself has it, and then port 2.
    const QString elsewhere = QStringLiteral("http://127.0.0.1:%1/static/other.png").arg(stub.port() == 1 ? 2 : 1);
    const QByteArray html = QStringLiteral(R"(<html><body><p>before</p><img src="/static/logo.png">
<img src="pictures/missing.png"><img src="/static/huge.png"><img src="/static/broken.png">
<img src="%1"><img src="file:///etc/hostname"><img src="/static/slow.png"><p>after</p></body></html>)")
                                .arg(elsewhere)
                                .toUtf8();
    QByteArray png;
    {
        // The picture is encoded in memory; the inner scope ends the buffer's use of png before
        // the handlers below copy the bytes.
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        picture.save(&out, "PNG");
    }
    stub.on("GET", "/static/clause.html",
            [html](const BackOfficeStub::Request&) { return BackOfficeStub::Reply::raw(html, 200, "text/html"); });
    stub.on("GET", "/static/logo.png",
            [png](const BackOfficeStub::Request&) { return BackOfficeStub::Reply::raw(png, 200, "image/png"); });
    // A proper PNG with zero bytes added up to more than the cap. The picture data at its start is
    // intact, so it is the length and not the content that rules it out.
    stub.on("GET", "/static/huge.png", [png](const BackOfficeStub::Request&) {
        return BackOfficeStub::Reply::raw(png + QByteArray(accountcode::kTermsPictureBytes, '\0'), 200, "image/png");
    });
    // Answers with status 200 and an image type, so the failure shows only when the bytes are
    // decoded.
    stub.on("GET", "/static/broken.png", [](const BackOfficeStub::Request&) {
        return BackOfficeStub::Reply::raw("not a picture", 200, "image/png");
    });
    stub.on("GET", "/static/slow.png", [png](const BackOfficeStub::Request&) {
        BackOfficeStub::Reply r = BackOfficeStub::Reply::raw(png, 200, "image/png");
        r.delayMs = 60000; // still coming when the test ends
        return r;
    });
    auto* page = openOn(new UserAgreementPage);
    QTextBrowser* view = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (view = page->findChild<QTextBrowser*>()) && view->isVisible(); }));
    QTextDocument* doc = view->document();
    // Looks a picture up under the name written in the document, not under its resolved address. A
    // missing resource gives a null image.
    auto shown = [doc](const char* name) {
        return doc->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(name))).value<QImage>();
    };
    // A picture on its way holds its place with the loading box.
    EXPECT_EQ(shown("/static/slow.png").height(), SizeAdapter::w(480));
    // The loading box has given way to the picture in its own size of 40 by 20.
    ASSERT_TRUE(testutil::waitUntil([&] { return shown("/static/logo.png").size() == QSize(40, 20); }));
    // The requests are awaited first, so that the checks below look at pictures that were really
    // asked for. The relative name is resolved against the document's folder, which turns
    // pictures/missing.png into /static/pictures/missing.png.
    ASSERT_TRUE(testutil::waitUntil([&] {
        return stub.requests(QStringLiteral("/static/huge.png")).size() == 1
            && stub.requests(QStringLiteral("/static/broken.png")).size() == 1
            && stub.requests(QStringLiteral("/static/pictures/missing.png")).size() == 1;
    }));
    // Each failure takes its loading box away and leaves no picture.
    EXPECT_TRUE(testutil::waitUntil([&] { return shown("/static/huge.png").isNull(); })) << "over the size cap";
    EXPECT_TRUE(testutil::waitUntil([&] { return shown("/static/broken.png").isNull(); }));
    EXPECT_TRUE(testutil::waitUntil([&] { return shown("pictures/missing.png").isNull(); }));
    // The text on both sides of the pictures survives their failures, and does not wait for the
    // slow one.
    EXPECT_TRUE(doc->toPlainText().contains(QStringLiteral("before")));
    EXPECT_TRUE(doc->toPlainText().contains(QStringLiteral("after")));

    // Only the document's own origin is asked, by http(s).
    const QString terms = stub.url(QStringLiteral("/static/clause.html"));
    // A plain name is taken relative to the document, giving /static/a.png. The next check shows
    // that a full address outside that folder is accepted too, as long as the origin is the same.
    EXPECT_EQ(accountcode::termsPictureUrl(QStringLiteral("a.png")), QUrl(stub.url(QStringLiteral("/static/a.png"))));
    EXPECT_EQ(accountcode::termsPictureUrl(stub.url(QStringLiteral("/img/b.png"))),
              QUrl(stub.url(QStringLiteral("/img/b.png"))));
    // One address for each way of leaving the origin: another port, a local file, another host and
    // inline data. Each must give no address at all.
    for (const QString& refused :
         {elsewhere, QStringLiteral("file:///etc/hostname"), QStringLiteral("https://example.com/c.png"),
          QStringLiteral("data:image/png;base64,AA==")})
        EXPECT_FALSE(accountcode::termsPictureUrl(refused).has_value())
            << refused.toStdString() << " from " << terms.toStdString();
}

// Types a phone, password, code and name into the login, register and recovery pages while logging
// is on, then searches everything that was logged for them.
TEST_F(AccountCodePages, TheLogKeepsNoneOfWhatWasTyped)
{
    QStringList lines;
    // The sink writes into the local list through a reference, so it must be taken out before that
    // list goes out of scope.
    MLog::setSink([&lines](const QString& line) { lines << line; });
    MLog::setEnabled(true);
    auto* login = openOn(new LoginPage);
    login->phoneField()->editor()->clear();
    QTest::keyClicks(login->phoneField()->editor(), QStringLiteral("13800138000"));
    QTest::keyClicks(login->passwordField()->editor(), QStringLiteral("Pa55word"));
    QTest::mouseClick(login->loginButton(), Qt::LeftButton);
    // Waits for a request that the login sends, so that the log also covers the typed values being
    // put to use and not only being typed.
    ASSERT_TRUE(
        testutil::waitUntil([&] { return !stub.requests(QStringLiteral("EsShop/hqShopListContainHq")).isEmpty(); }));
    settled();
    nav()->pushAndRemoveUntil(new RegisterPage);
    auto* page = qobject_cast<RegisterPage*>(topPage());
    ASSERT_TRUE(testutil::waitUntil([&] { return page->isResumed(); }));
    // A different number from the one on the login page, so a hit in the log tells which form it
    // came from.
    fill(page, "registerPhone", QStringLiteral("13912345678"));
    QTest::mouseClick(codeButton(page), Qt::LeftButton);
    ASSERT_TRUE(testutil::waitUntil([&] { return codeButton(page)->countdown() == 60; }));
    fill(page, "registerCode", QStringLiteral("918273"));
    fill(page, "registerName", QStringLiteral("Zhao Ming"));
    fill(page, "registerPassword", QStringLiteral("Pa55word"));
    fill(page, "registerConfirm", QStringLiteral("Pa55word"));
    click(page, "registerConfirmButton");
    ASSERT_TRUE(testutil::waitUntil([&] { return !stub.requests(QStringLiteral("system/user/add")).isEmpty(); }));
    settled();
    nav()->pushAndRemoveUntil(new ForgetPasswordPage);
    auto* forget = qobject_cast<ForgetPasswordPage*>(topPage());
    ASSERT_TRUE(testutil::waitUntil([&] { return forget->isResumed(); }));
    fill(forget, "forgetPhone", QStringLiteral("13912345678"));
    QTest::mouseClick(codeButton(forget), Qt::LeftButton);
    ASSERT_TRUE(testutil::waitUntil([&] { return codeButton(forget)->countdown() == 60; }));
    settled();
    // Logging ends before the lines are read, so the list no longer changes during the search.
    MLog::setEnabled(false);
    MLog::setSink({});

    // An empty log would pass the search below without proving anything.
    ASSERT_FALSE(lines.isEmpty());
    const QString all = lines.join(QLatin1Char('\n'));
    for (const char* typed : {"13800138000", "13912345678", "Pa55word", "918273", "Zhao Ming"})
        EXPECT_FALSE(all.contains(QString::fromUtf8(typed))) << typed;
}

// Runs the same two pages once per language and saves a picture of each under the language's tag,
// for example register-zh.png and register-en.png.
TEST_F(AccountCodePages, RegisterAndPasswordPagesInChineseAndEnglish)
{
    SpUtil::putString(PrefKeys::userPhone, QStringLiteral("13800138000"));
    for (const QLocale& locale :
         {QLocale(QLocale::Chinese, QLocale::China), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        // Switched before the pages are built. The expected texts are looked up afterwards by the
        // same keys, so they come from the same language as the widgets.
        Messages::setLocale(locale);
        const QString tag = locale.language() == QLocale::Chinese ? QStringLiteral("zh") : QStringLiteral("en");
        auto* page = openOn(new RegisterPage);
        EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("registerHeading"))->text(), text("str_rigistNum"));
        EXPECT_EQ(codeButton(page)->text(), text("str_hqyzm"));
        saveArtifact(QStringLiteral("register-%1.png").arg(tag));
        auto* password = new ModifyPasswordPage;
        nav()->pushAndRemoveUntil(password);
        ASSERT_TRUE(testutil::waitUntil([&] { return password->isResumed(); }));
        EXPECT_EQ(password->findChild<QPushButton*>(QStringLiteral("modifyPasswordConfirm"))->text(),
                  text("str_queding"));
        saveArtifact(QStringLiteral("modify-password-%1.png").arg(tag));
        // Drops the window with its pages, so the next language starts from newly built ones.
        window.reset();
    }
}
