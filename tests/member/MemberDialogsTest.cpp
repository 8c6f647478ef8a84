// The member detail and the member login dialogs driven in a real window against the stub:
// what they ask the server, what they show, how they log members in and out and close.
#include "MemberFixture.h"

#include "support/OverlayAnswers.h"

#include "common/DetachedTask.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/member/MemberInfoDialog.h"
#include "routes/member/MemberLoginDialog.h"
#include "utils/MLog.h"
#include "widgets/input/RawKeyboardTextField.h"
#include "widgets/input/TextFieldController.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

// Both dialogs are coroutines that end when the dialog does, so the tests start show() detached
// and then poll the window, the stub and the member controller with waitUntil. The helpers below
// open a dialog under nav, work its keypad and read its labels by object name.
class MemberDialogs : public MemberTest {
protected:
    // The archives opener and the log sink are static and outlive a test, while the lambdas that
    // tests put there hold references to locals of the test body. Both are emptied before the base
    // tear-down goes on.
    void TearDown() override
    {
        MemberLoginDialog::setMemberArchivesOpener({});
        MLog::setEnabled(false);
        MLog::setSink({});
        MemberTest::TearDown();
    }

    // Opens the detail and waits until its queries have ended.
    MemberInfoDialog* openDetail(const QString& phone, std::optional<bool> back = std::nullopt)
    {
        // The task is not awaited, because the test has to act while the dialog is still open.
        startDetached(MemberInfoDialog::show(&nav, phone, back), nullptr, QStringLiteral("test"));
        auto* dialog = waitForDialog<MemberInfoDialog>();
        if (!dialog)
            return nullptr;
        // The lookup must have been seen before the next wait starts. Until the first request goes
        // out, stub.pending() is 0 as well, and the wait for quiet could end before anything was
        // asked.
        testutil::waitUntil([&] { return count(QStringLiteral("EsMember/findByPhone/7/") + phone) > 0; });
        // Quiet means three things at once: the dialog's own loading is off, the navigator's
        // overlay no longer blocks, and the stub owes no answer. A timeout is not reported here;
        // it shows up in the expectations of the caller.
        testutil::waitUntil(
            [&] { return !dialog->isShowLoading() && !OverlaySlot::of(&nav)->isBlocking() && stub.pending() == 0; });
        testutil::spin();
        return dialog;
    }

    // No request is waited for, unlike in openDetail(): the login dialog asks the server nothing
    // until a code is entered. Null when no dialog appeared, so callers assert the result.
    MemberLoginDialog* openLogin()
    {
        startDetached(MemberLoginDialog::show(&nav), nullptr, QStringLiteral("test"));
        return waitForDialog<MemberLoginDialog>();
    }

    // Taps one key per character, so "00" is two taps of the zero key and not the double-zero key.
    // A failed assertion in here leaves just this helper, and the test body runs on.
    void keys(MemberLoginDialog* dialog, const QString& digits)
    {
        auto* keyboard = dialog->findChild<NumberKeyBoardWidget*>("memberLoginKeyboard");
        ASSERT_NE(keyboard, nullptr);
        for (const QChar c : digits)
            click(keyboard->keyWidget(QString(c)));
    }

    // The named label must exist under root, since its text is read straight away.
    QString shown(QWidget* root, const char* name) { return child<QLabel>(root, name)->text(); }
    // isHidden() tells the widget's own state, whatever its parents do, so a control that the
    // dialog has left on counts as visible even inside a hidden parent.
    bool visible(QWidget* root, const char* name) { return !child<QWidget>(root, name)->isHidden(); }
};

} // namespace

// Opens the detail with nobody logged in and compares each cell with the record and the totals
// that the stub gave, then logs in from the dialog. The changes to the record below pick values
// whose formatting can go wrong.
TEST_F(MemberDialogs, DetailShowsTheMemberRowsTotalsAndControlsByLoginState)
{
    Json record = chen();
    record["nfcCardNo"] = ""; // an empty card number hides the card line, whatever "cardNo" says
    record["status"] = 5;
    record["balance"] = 12.5;
    // The key is missing altogether, and the balance cell must still come out as ¥12.50.
    record.erase("giveBalance");
    // A whole number of points shows without decimals: 30.0 becomes "30".
    record["point"] = 30.0;
    answerMember(record);
    MemberInfoDialog* dialog = openDetail(QStringLiteral("13900139000"));
    ASSERT_NE(dialog, nullptr);

    const auto lookup = stub.requests(QStringLiteral("EsMember/findByPhone/7/13900139000"));
    // Exactly one lookup: showing the detail must not ask for the member twice.
    ASSERT_EQ(lookup.size(), 1);
    EXPECT_EQ(lookup[0].query.queryItemValue("isNfcCardNo"), "false");
    EXPECT_EQ(stub.requests("weChatMember/getForm")[0].query.queryItemValue("shopId"), "7");
    // 5001 is the id in the lookup's answer, not something the caller passed, so the totals can be
    // asked only after the lookup has succeeded.
    EXPECT_EQ(stub.requests("EsBalance/getTotalRecharge")[0].query.queryItemValue("memberId"), "5001");
    EXPECT_EQ(stub.requests("OrderOffline/findOrderAmountByMember")[0].query.queryItemValue("memberId"), "5001");

    // The order counts. The form's "email" and "idcard" rows carry the app's own labels instead of
    // the keys "Mail" and "ID", and its "password" entry yields no row. The birthday loses its
    // time. The drink value is a JSON array in a string, ["tea","","coffee"], joined with ", " so
    // that the empty entry stays as a gap.
    EXPECT_EQ(rows(dialog, "memberInfoRow"),
              QStringList({text("str_dengji") + "=Gold", text("str_chuangjianshijianm") + "=2026-03-02 10:15:00",
                           text("str_cikazhangshu") + "=0 Zhang", text("str_shenri") + "=1990-05-07",
                           text("str_member_attr_email") + "=chen@example.com",
                           text("str_member_attr_idcard") + "=110101199005070021", "Favourite drink=tea, , coffee"}));
    EXPECT_EQ(shown(dialog, "memberInfoName"), "Chen Jia");
    // The first three and the last four digits stay: 13900139000 becomes 139****9000.
    EXPECT_EQ(shown(dialog, "memberInfoPhone"), "139****9000");
    EXPECT_FALSE(visible(dialog, "memberInfoCard"));
    EXPECT_TRUE(visible(dialog, "memberInfoGender"));
    // The record's "sex" is "1", which is male; the icon label carries it as a property, since it
    // has no text to compare.
    EXPECT_EQ(child<QLabel>(dialog, "memberInfoGender")->property("sex"), "male");
    EXPECT_EQ(shown(dialog, "memberInfoBalance"), QStringLiteral("¥12.50"));
    EXPECT_EQ(shown(dialog, "memberInfoPoints"), "30");
    // Amounts are padded to two decimals: the answer's 1864.3 shows as 1864.30 and the recharge
    // total 700 as 700.00.
    EXPECT_EQ(shown(dialog, "memberTotalAmount"), "1864.30");
    EXPECT_EQ(shown(dialog, "memberTotalCount"), "27");
    EXPECT_EQ(shown(dialog, "memberTotalIntegral"), "1864");
    EXPECT_EQ(shown(dialog, "memberTotalRecharge"), "700.00");
    // This count comes from "countAddBalance" in the member record, not from the recharge totals
    // request.
    EXPECT_EQ(shown(dialog, "memberRechargeCount"), "6");
    // Nobody logged in: edit and login, no logout or points deduction; the back control.
    EXPECT_TRUE(visible(dialog, "memberInfoEdit"));
    EXPECT_TRUE(visible(dialog, "memberInfoLogin"));
    EXPECT_FALSE(visible(dialog, "memberInfoLogout"));
    EXPECT_FALSE(visible(dialog, "memberInfoPointDeduction"));
    EXPECT_TRUE(visible(dialog, "memberInfoBack"));
    // The record holds a password and the form even asks for one, so all labels are searched, not
    // just the rows.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains("hunter2"));

    // Login with the member's phone, no card flag; success closes every member dialog.
    stub.clear();
    // The button looks the member up again. This answer has status 1, while the detail was opened
    // on a record with status 5.
    ok("GET", "EsMember/findByPhone/*", chen());
    click(child<QPushButton>(dialog, "memberInfoLogin"));
    ASSERT_TRUE(testutil::waitUntil([&] { return member->isMemberLogin(); }));
    // The stub was cleared above, so the first request is the one sent by the login button.
    EXPECT_EQ(stub.requests()[0].query.queryItemValue("isNfcCardNo"), "false");
    EXPECT_TRUE(testutil::waitUntil([&] { return nav.findChild<MemberInfoDialog*>() == nullptr; }));
}

// The sale holds the member with balance 200.5 from the login; the detail's own lookup then
// answers 150, and that value must reach the controller too.
TEST_F(MemberDialogs, LoggedInMembersOwnDetailRefreshesTheSaleAndOffersLogout)
{
    logIn(chen());
    Json fresh = chen();
    fresh["balance"] = 150.0;
    answerMember(fresh);
    // An explicit false takes the back control away; leaving the argument out, as the test above
    // does, keeps it.
    MemberInfoDialog* dialog = openDetail(QStringLiteral("13900139000"), false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(member->memberInfo()->balance, 150.0);
    EXPECT_FALSE(visible(dialog, "memberInfoEdit"));
    EXPECT_FALSE(visible(dialog, "memberInfoLogin"));
    EXPECT_TRUE(visible(dialog, "memberInfoLogout"));
    EXPECT_TRUE(visible(dialog, "memberInfoPointDeduction"));
    EXPECT_FALSE(visible(dialog, "memberInfoBack"));
    EXPECT_TRUE(visible(dialog, "memberInfoCard"));
    // The card line shows "nfcCardNo", not "cardNo", which starts with M.
    EXPECT_EQ(shown(dialog, "memberInfoCard"), "6200000000000005001");

    click(child<QPushButton>(dialog, "memberInfoLogout"));
    // Logging out takes effect within the click, so it is checked without waiting; the dialog goes
    // away later and is polled for.
    EXPECT_FALSE(member->isMemberLogin());
    EXPECT_TRUE(testutil::waitUntil([&] { return nav.findChild<MemberInfoDialog*>() == nullptr; }));
}

// Runs the detail against a lookup that gives no member, then against one failed totals request,
// and checks that the cells keep their initial values.
TEST_F(MemberDialogs, UnknownMemberOrFailedRequestsLeaveWhatTheyWouldHaveFilled)
{
    // The first case is a successful envelope with null data, which gets the app's own message;
    // the second is an error envelope, whose message is shown as sent. A null toast stands for the
    // latter.
    const struct {
        Reply reply;
        const char* toast;
    } cases[] = {
        {Reply::envelope(nullptr, 0), "str_qingqiushibai"},
        {Reply::json(Json{{"code", 500}, {"message", "No such member"}, {"data", nullptr}}), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast ? c.toast : "server message");
        toasts.clear();
        stub.clear();
        answerMember(chen());
        const Reply reply = c.reply;
        // Set after answerMember(), so it replaces the lookup alone and the other endpoints keep
        // their good answers.
        stub.on("GET", "EsMember/findByPhone/*", [reply](const BackOfficeStub::Request&) { return reply; });
        MemberInfoDialog* dialog = openDetail(QStringLiteral("13900000000"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(toasts, QStringList({c.toast ? text(c.toast) : QStringLiteral("No such member")}));
        EXPECT_TRUE(rows(dialog, "memberInfoRow").isEmpty());
        EXPECT_EQ(shown(dialog, "memberInfoName"), "");
        EXPECT_EQ(shown(dialog, "memberTotalAmount"), "0.00");
        EXPECT_EQ(shown(dialog, "memberTotalCount"), "0");
        // Without a member the chain stops at the lookup; the form is not even asked for.
        EXPECT_EQ(count("weChatMember/getForm"), 0);
        dialog->closeWith();
        // The old dialog has to be gone before the next round, or waitForDialog could pick it up
        // again.
        testutil::waitUntil([&] { return nav.findChild<MemberInfoDialog*>() == nullptr; });
    }

    // A failed totals request toasts and keeps its cells; the others still fill theirs.
    toasts.clear();
    stub.clear();
    answerMember(chen());
    // Replaces one of the four good answers, so the recharge totals and the rows below show that
    // the requests fail independently.
    fail("GET", "OrderOffline/findOrderAmountByMember", 500, "totals down");
    MemberInfoDialog* dialog = openDetail(QStringLiteral("13900139000"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(toasts, QStringList({"totals down"}));
    EXPECT_EQ(shown(dialog, "memberTotalAmount"), "0.00");
    EXPECT_EQ(shown(dialog, "memberTotalRecharge"), "700.00");
    EXPECT_FALSE(rows(dialog, "memberInfoRow").isEmpty());
}

// Closes the detail while one totals request is still open and checks that its answer has no
// effect. The same run uses a code full of URL characters to check how it is put in the path.
TEST_F(MemberDialogs, DetailClosedWhileAskingTouchesNothingAndCodesStayOneSegment)
{
    answerMember(chen());
    stub.on("GET", "OrderOffline/findOrderAmountByMember", [](const BackOfficeStub::Request&) {
        Reply r = Reply::envelope(Json{{"amount", 1}, {"count", 1}}, 0);
        // The delay keeps the answer outstanding long enough for the dialog to be closed first.
        r.delayMs = 300;
        return r;
    });
    // openDetail() is no use here, as it returns only once nothing is pending.
    startDetached(MemberInfoDialog::show(&nav, QStringLiteral("../../logout?x=1")), nullptr, QStringLiteral("t"));
    auto* dialog = waitForDialog<MemberInfoDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderOffline/findOrderAmountByMember") > 0; }));
    // The slashes, the question mark and the equals sign are percent-encoded, so the code stays a
    // single path segment after the shop id and starts no query. The raw path is compared because
    // the encoding itself is the point.
    EXPECT_EQ(stub.requests()[0].rawPath, QByteArray("EsMember/findByPhone/7/..%2F..%2Flogout%3Fx%3D1"));
    dialog->closeWith();
    // The late answer goes out and finds the dialog closed.
    ASSERT_TRUE(
        testutil::waitUntil([&] { return nav.findChild<MemberInfoDialog*>() == nullptr && stub.pending() == 0; }));
    // Keeps looking for a moment after the answer has gone out, since a toast could come slightly
    // later.
    EXPECT_TRUE(testutil::holdsFor([&] { return toasts.isEmpty(); }, 100));
}

TEST_F(MemberDialogs, LookupLogsNoCardOrIdentityNumber)
{
    QStringList lines;
    MLog::setSink([&lines](const QString& line) { lines << line; });
    MLog::setEnabled(true);
    answerMember(chen());
    MemberInfoDialog* dialog = openDetail(QStringLiteral("13900139000"));
    ASSERT_NE(dialog, nullptr);
    // With no lines at all the loop below would pass without checking anything.
    ASSERT_FALSE(lines.isEmpty());
    // The four texts are the record's card numbers, identity number and password.
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains("6200000000000005001")) << line.toStdString();
        EXPECT_FALSE(line.contains("M0000000000000005001")) << line.toStdString();
        EXPECT_FALSE(line.contains("110101199005070021")) << line.toStdString();
        EXPECT_FALSE(line.contains("hunter2")) << line.toStdString();
    }
    // Proves that the line listing the rows was among those checked, as the rows include the
    // identity number.
    EXPECT_TRUE(lines.filter("showAttrBeans = ").size() > 0);
}

// On the keypad the length decides: 11 digits go out as a phone, 18 characters as a card. Enter in
// the field marks even a short code such as "1234" as a card.
TEST_F(MemberDialogs, LoginSendsTheCardFlagByHowTheCodeCame)
{
    const struct {
        const char* code;
        bool enter;
        const char* sent;
    } cases[] = {
        {"13900139000", false, "false"},
        {"123456789012345678", false, "true"}, // 18 characters on the keypad
        {"1234", true, "true"}, // Enter from the scanner field
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        stub.clear();
        ok("GET", "EsMember/findByPhone/*", chen());
        MemberLoginDialog* dialog = openLogin();
        ASSERT_NE(dialog, nullptr);
        auto* field = dialog->findChild<RawKeyboardTextField*>("memberLoginField");
        if (c.enter) {
            QTest::keyClicks(field, QString::fromLatin1(c.code));
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            keys(dialog, QString::fromLatin1(c.code));
            EXPECT_EQ(field->shownText(), QString::fromLatin1(c.code));
            click(dialog->findChild<NumberKeyBoardWidget*>()->keyWidget(NumberKeyBoardWidget::kOk));
        }
        ASSERT_TRUE(testutil::waitUntil([&] { return member->isMemberLogin(); }));
        EXPECT_EQ(stub.requests()[0].path, QStringLiteral("EsMember/findByPhone/7/") + c.code);
        EXPECT_EQ(stub.requests()[0].query.queryItemValue("isNfcCardNo"), c.sent);
        EXPECT_TRUE(testutil::waitUntil([&] { return nav.findChild<MemberLoginDialog*>() == nullptr; }));
        // Without this the next round's wait for the login would be met at once by this round's
        // member.
        member->logout();
    }
}

TEST_F(MemberDialogs, LoginFieldHasTheFocusWhenTheDialogOpens)
{
    // A widget has the focus only while its window is active, so the check below depends on this.
    nav.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&nav));
    ok("GET", "EsMember/findByPhone/*", chen());
    MemberLoginDialog* dialog = openLogin();
    ASSERT_NE(dialog, nullptr);
    auto* field = dialog->findChild<RawKeyboardTextField*>("memberLoginField");
    ASSERT_TRUE(testutil::waitUntil([&] { return field->hasFocus(); }));
    // A scanner types into whatever has the focus; the keypad's "00" continues it.
    QTest::keyClicks(QApplication::focusWidget(), "139");
    // Tapping the keypad must leave the focus in the field: the next keys go to whatever has it,
    // and 139 + 00 + 139000 must add up to 13900139000.
    click(dialog->findChild<NumberKeyBoardWidget*>()->keyWidget(NumberKeyBoardWidget::kDoubleZero));
    QTest::keyClicks(QApplication::focusWidget(), "139000");
    EXPECT_EQ(field->shownText(), "13900139000");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(testutil::waitUntil([&] { return member->isMemberLogin(); }));
    EXPECT_EQ(stub.requests()[0].path, QStringLiteral("EsMember/findByPhone/7/13900139000"));
}

// Two refusals in one dialog: an empty field, stopped before any request, and a member whose
// status bars the login, stopped after the lookup.
TEST_F(MemberDialogs, LoginRefusalsKeepTheDialogAndItsInput)
{
    MemberLoginDialog* dialog = openLogin();
    ASSERT_NE(dialog, nullptr);
    click(dialog->findChild<NumberKeyBoardWidget*>()->keyWidget(NumberKeyBoardWidget::kOk));
    EXPECT_EQ(toasts, QStringList({text("str_qsrusjh")}));
    EXPECT_TRUE(stub.requests().isEmpty());

    Json stopped = chen();
    // Status 3 is the stopped state, whose name is put into the refusal message below.
    stopped["status"] = 3;
    ok("GET", "EsMember/findByPhone/*", stopped);
    auto* field = dialog->findChild<RawKeyboardTextField*>("memberLoginField");
    QTest::keyClicks(field, "139");
    keys(dialog, "00"); // the keypad continues what the scanner typed
    EXPECT_EQ(field->shownText(), "13900");
    QTest::keyClick(field, Qt::Key_Return);
    // The toasts are not cleared in between, so the second refusal is the entry at index 1.
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts[1], Messages::text("str_ghyztywfdl", {text("str_tingyong")}));
    EXPECT_FALSE(member->isMemberLogin());
    // The very same dialog is still there, not a new one opened in its place.
    EXPECT_EQ(nav.findChild<MemberLoginDialog*>(), dialog);
    EXPECT_EQ(field->shownText(), "13900");
}

TEST_F(MemberDialogs, CloseShutsEveryMemberDialogAndTheListDisablesTheField)
{
    // Starts as true and can turn false only inside the opener, so one wait proves both that the
    // list was opened and that the field was off by then.
    bool fieldEnabledDuringList = true;
    // Declared before the opener, which captures it by reference and reads it only after the
    // button is clicked, when it has been set.
    MemberLoginDialog* login = nullptr;
    MemberLoginDialog::setMemberArchivesOpener([&](QWidget*, std::optional<bool>) -> QCoro::Task<> {
        fieldEnabledDuringList = login->findChild<RawKeyboardTextField*>()->controller()->enabled;
        co_return;
    });
    login = openLogin();
    ASSERT_NE(login, nullptr);
    click(child<QPushButton>(login, "memberArchivesButton"));
    EXPECT_TRUE(testutil::waitUntil([&] { return !fieldEnabledDuringList; }));
    // The field comes back on once the opener's task has ended.
    EXPECT_TRUE(testutil::waitUntil([&] { return login->findChild<RawKeyboardTextField*>()->controller()->enabled; }));

    answerMember(chen());
    // Opened while the login dialog is still up, so its close cross has two dialogs to shut.
    MemberInfoDialog* detail = openDetail(QStringLiteral("13900139000"));
    ASSERT_NE(detail, nullptr);
    click(child<QWidget>(detail, "memberInfoClose"));
    EXPECT_TRUE(testutil::waitUntil([&] {
        return nav.findChild<MemberInfoDialog*>() == nullptr && nav.findChild<MemberLoginDialog*>() == nullptr;
    }));
}

// Gives each of the four requests in turn every answer of overlayanswers::all(), the others
// staying good, and checks that the blocking overlay does not remain.
TEST_F(MemberDialogs, DetailLeavesNoOverlayWhateverTheAnswers)
{
    const overlayanswers::ShortTimeOut shortLimit;
    const std::pair<const char*, Json> steps[] = {
        {"EsMember/findByPhone/*", chen()},
        {"weChatMember/getForm", form()},
        {"OrderOffline/findOrderAmountByMember", Json{{"amount", 1864.3}, {"count", 27}}},
        {"EsBalance/getTotalRecharge", Json{{"recharge", 700}, {"integral", 1864}}},
    };
    for (const auto& [path, success] : steps) {
        for (const auto& [name, reply] : overlayanswers::all(success)) {
            SCOPED_TRACE(std::string(path) + " " + name);
            answerMember(chen());
            const BackOfficeStub::Reply answer = reply;
            stub.on("GET", QString::fromLatin1(path), [answer](const BackOfficeStub::Request&) { return answer; });
            // Drops the recorded requests of the round before and keeps the answers just set, so
            // asked() below speaks of this round.
            stub.clear();
            // Started by hand because openDetail() itself waits for the overlay to go, which is
            // what is being tested.
            startDetached(MemberInfoDialog::show(&nav, QStringLiteral("13900139000"), std::nullopt), nullptr,
                          QStringLiteral("test"));
            // A guarded pointer, as the dialog may be gone by the time it is to be closed.
            QPointer<MemberInfoDialog> dialog = waitForDialog<MemberInfoDialog>();
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(testutil::waitUntil([&] { return overlayanswers::asked(stub, QString::fromLatin1(path)); }));
            EXPECT_TRUE(overlayanswers::overlayStaysDown(&nav, &stub));
            if (dialog)
                dialog->closeWith();
            ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<MemberInfoDialog*>() == nullptr; }));
        }
    }
}
