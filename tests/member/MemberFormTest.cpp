// The member form (register and edit) and the member recharge dialogs in a real window
// against the stub: rows, checks, bodies, results and the recharge order handed over.
#include "MemberFixture.h"

#include "routes/base/OverlaySlot.h"
#include "support/OverlayAnswers.h"

#include "languagepack/Messages.h"
#include "common/DetachedTask.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/member/MemberAtrrInfoHandler.h"
#include "routes/member/MemberInfoDialog.h"
#include "routes/member/MemberRechargeDialog.h"
#include "routes/member/MemberRegisterAndModifyDialog.h"
#include "utils/Clock.h"
#include "widgets/input/CommonRawKeyboardTextField.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <QCheckBox>
#include <QLabel>
#include <QScopeGuard>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Form = MemberRegisterAndModifyDialog;

// One entry of the shop's form answer. As the tests below use it, submitType 1 is required, 2
// optional and 0 not shown. Mind the order of the last two arguments, textType before type:
// field("Drink", "drink", 1, 3, 2) has textType 3 and type 2.
Json field(const char* key, const char* name, int submitType, int textType = 1, int type = 1)
{
    return Json{{"key", key}, {"type", type}, {"name", name}, {"submitType", submitType}, {"textType", textType}};
}

// Opens the register and edit form against stubbed answers and keeps what its task returns in the
// result member, so a test can tell an open form from a cancelled or saved one. The clock is
// fixed, because expiry dates are proposed and checked against today.
class MemberForm : public MemberTest {
protected:
    void SetUp() override
    {
        MemberTest::SetUp();
        // The tests type into fields and switch between them, which needs an active window for the
        // focus.
        nav.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&nav, 5000 * testutil::patience()));
        // 15 June 2026, noon.
        Clock::set([] { return QDateTime(QDate(2026, 6, 15), QTime(12, 0)).toMSecsSinceEpoch(); });
    }
    void TearDown() override
    {
        // The clock and the settlement opener are global, and the openers set by tests refer to
        // locals of the test body, so both are taken back before the base tear-down.
        Clock::set({});
        MemberRechargeDialog::setSettlementOpener({});
        MemberTest::TearDown();
    }

    // Sets the answers for the form's loading. loginType 2 is the one that brings in the password
    // row and its checks; the growth setting's "bonusTime" drives the proposed expiry date. Call
    // it after answerMember() when both are used, since both answer weChatMember/getForm and the
    // later one counts.
    void answerForm(const Json& form, int loginType = 1, Json growth = Json{{"bonusTime", 2}})
    {
        ok("GET", "SmallSetting/getShopInfo", Json{{"shopId", kShopId}, {"loginType", loginType}});
        ok("GET", "weChatMember/getForm", form);
        // The higher level comes first on purpose: a default of Silver, id 1, then shows that the
        // lowest minValue was chosen and not the first entry.
        ok("GET", "EsMember/shopMemberLevelList",
           Json::array({Json{{"id", 2}, {"memberName", "Gold"}, {"minValue", 1000}},
                        Json{{"id", 1}, {"memberName", "Silver"}, {"minValue", 0}}}));
        ok("GET", "EsMember/getShopMemberGrowthSetting", growth);
    }

    // Opens the form, waits for its loading, and records its result.
    Form* openForm(Form::Mode mode, std::optional<QString> phone = std::nullopt)
    {
        // Empties what an earlier form in the same test left, so that waiting for a value really
        // waits for this form.
        result.reset();
        // The lambda captures nothing and takes all it needs as parameters. Parameters are copied
        // into the coroutine's frame, whereas captures would live in the local closure, which is
        // gone once this method returns while the form is still open. The output pointer leads to
        // a fixture member, which stays.
        auto run
            = [](Form::Mode m, std::optional<QString> p, Navigator* n, std::optional<QVariant>* out) -> QCoro::Task<> {
            QCoro::Task<QVariant> form = Form::show(n, m, p);
            *out = co_await std::move(form);
        };
        startDetached(run(mode, phone, &nav, &result), nullptr, QStringLiteral("test"));
        Form* dialog = waitForDialog<Form>();
        // As with the detail, a request has to be seen first, because pending() is also 0 before
        // loading starts. A test that opens several forms must clear the stub in between, or the
        // count from the last form satisfies this at once.
        testutil::waitUntil([&] { return count("EsMember/getShopMemberGrowthSetting") > 0; });
        testutil::waitUntil([&] { return !dialog->isShowLoading() && stub.pending() == 0; });
        testutil::spin();
        return dialog;
    }

    // Field names of the rows that are shown, in the order of the widget tree, so a comparison
    // checks the order as well.
    QStringList rowNames(QWidget* form)
    {
        QStringList out;
        for (QWidget* row : form->findChildren<QWidget*>("memberAttrRow"))
            if (!row->isHidden())
                out << row->property("fieldName").toString();
        return out;
    }

    // Look the input up again for each use instead of keeping the pointer: tapping a gender
    // rebuilds the rows and destroys the old ones. A missing row fails the test and gives null.
    QLineEdit* input(QWidget* form, const QString& fieldName)
    {
        for (QWidget* row : form->findChildren<QWidget*>("memberAttrRow"))
            if (!row->isHidden() && row->property("fieldName").toString() == fieldName)
                return row->findChild<QLineEdit*>("memberAttrInput");
        ADD_FAILURE() << fieldName.toStdString();
        return nullptr;
    }

    // Empty while the form is open. Once its task ends it holds an invalid QVariant after a
    // cancel, or the text "register_success" or "modify_success".
    std::optional<QVariant> result;
};

} // namespace

// Checks which rows appear and in what order, for a shop without a form of its own and for one
// with it.
TEST_F(MemberForm, RowsFollowTheFormTheModeAndTheLoginType)
{
    struct Case {
        Form::Mode mode;
        Json form;
        int loginType;
        QStringList rows;
    };
    // With an empty form the default rows appear; editing adds "status", and login type 2 adds
    // "password". In the third case the shop's form decides: "phone" leads although it is listed
    // second, "hidden" with submitType 0 is left out, the optional "email" moves behind the fixed
    // rows, and "name", "sex" and "birthDay" are absent because the form doesn't list them.
    const Case cases[] = {
        {Form::Mode::registerMember,
         Json::array(),
         1,
         {"phone", "name", "sex", "birthDay", "level", "pointExPiredDate", "nfcCardNo"}},
        {Form::Mode::modify,
         Json::array(),
         2,
         {"phone", "name", "sex", "birthDay", "password", "level", "status", "pointExPiredDate", "nfcCardNo"}},
        {Form::Mode::registerMember,
         Json::array({field("Mail", "email", 2), field("Phone", "phone", 1), field("Hidden", "hidden", 0),
                      field("Drink", "drink", 1, 3, 2)}),
         1,
         {"phone", "drink", "level", "pointExPiredDate", "nfcCardNo", "email"}},
    };
    for (const Case& c : cases) {
        // openForm() waits on the request count, which has to start from zero in each round.
        stub.clear();
        answerMember(chen());
        // Has to follow answerMember(), which sets a form answer of its own that would otherwise
        // hide the one of this case.
        answerForm(c.form, c.loginType);
        Form* form = openForm(c.mode, QStringLiteral("13900139000"));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(rowNames(form), c.rows);
        if (c.mode == Form::Mode::modify) {
            // The phone can be typed when registering but not changed on an existing member.
            EXPECT_TRUE(input(form, "phone")->isReadOnly());
            EXPECT_EQ(input(form, "password")->text(), ""); // the stored password never shows
            EXPECT_EQ(input(form, "password")->echoMode(), QLineEdit::Password);
        } else {
            EXPECT_FALSE(input(form, "phone")->isReadOnly());
        }
        click(child<QPushButton>(form, "memberFormCancel"));
        ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<Form*>() == nullptr; }));
        // Cancelling ends the task with an invalid value, which callers can tell from the success
        // texts.
        EXPECT_FALSE(result->isValid());
    }
}

// Calls the static checks directly, with no window: a table of small changes to an acceptable
// record, each with the refusal it must bring or none.
TEST_F(MemberForm, ChecksRefuseInOrder)
{
    // The second argument says whether the rows are for editing; the edit cases below build their
    // own with true.
    const std::vector<MemberInfoAttrBean> rows
        = Form::handleMemberInfoAttrBeans({MemberAtrrInfoHandler::createAttrBean("Phone", "phone", 1, 1)}, false);
    // Passes all checks as it stands for a registration with login type 1. The expiry is the day
    // after the fixed today, the earliest date that is accepted.
    MemberInfoBean good;
    good.phone = QStringLiteral("13500135000");
    good.memberLevelName = QStringLiteral("Silver");
    good.emlId = 1;
    good.integralTime = QStringLiteral("2026-06-16");
    struct Case {
        const char* what;
        std::function<void(MemberInfoBean&)> change;
        qint64 loginType;
        bool edit;
        // The password already on record, which counts only in the edit cases with login type 2.
        std::optional<QString> stored;
        const char* refusal; // none: accepted
    };
    // Boundaries come in pairs: expiry 2026-06-15 is today and refused, while 2026-06-16 in the
    // base record passes; a card number of 20 characters passes and 21 does not. The password is
    // looked at only for login type 2, and a refused character is tried in first, middle and last
    // place. A stored password is not checked again: "x;y" passes, though ";" is refused when
    // typed.
    const Case cases[] = {
        {"accepted", [](MemberInfoBean&) {}, 1, false, {}, nullptr},
        {"no phone", [](MemberInfoBean& m) { m.phone = QString(); }, 1, false, {}, "phone"},
        {"expiry today", [](MemberInfoBean& m) { m.integralTime = "2026-06-15"; }, 1, false, {}, "str_jfdqrqxydydqrq"},
        {"expiry unreadable", [](MemberInfoBean& m) { m.integralTime = "soon"; }, 1, false, {}, "str_jfdqrqxydydqrq"},
        {"long-term", [](MemberInfoBean& m) { m.integralTime = "9999-12-31"; }, 1, false, {}, nullptr},
        {"card 21", [](MemberInfoBean& m) { m.nfcCardNo = QString(21, '1'); }, 1, false, {}, "str_kbmcgeswcdxz"},
        {"card 20", [](MemberInfoBean& m) { m.nfcCardNo = QString(20, '1'); }, 1, false, {}, nullptr},
        {"no password", [](MemberInfoBean&) {}, 2, false, {}, "str_member_register_password_null_hint"},
        {"bad first",
         [](MemberInfoBean& m) { m.password = " abc"; },
         2,
         false,
         {},
         "str_member_register_password_error_hint"},
        {"bad middle",
         [](MemberInfoBean& m) { m.password = "ab;c"; },
         2,
         false,
         {},
         "str_member_register_password_error_hint"},
        {"bad last",
         [](MemberInfoBean& m) { m.password = "abc~"; },
         2,
         false,
         {},
         "str_member_register_password_error_hint"},
        {"symbols", [](MemberInfoBean& m) { m.password = "aZ9!@#$%&*(),.?:{}|<>\""; }, 2, false, {}, nullptr},
        {"type 1 ignores it", [](MemberInfoBean& m) { m.password = "ab;c"; }, 1, false, {}, nullptr},
        {"edit keeps stored", [](MemberInfoBean&) {}, 2, true, QString("x;y"), nullptr},
        {"edit without stored", [](MemberInfoBean&) {}, 2, true, {}, "str_member_register_password_null_hint"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so a change doesn't carry over to the next one.
        MemberInfoBean m = good;
        // The edit rows include the status, so the record needs one there.
        m.status = 1;
        c.change(m);
        const auto withStatus = c.edit
            ? Form::handleMemberInfoAttrBeans({MemberAtrrInfoHandler::createAttrBean("Phone", "phone", 1, 1)}, true)
            : rows;
        const std::optional<QString> refusal = Form::checkMember(m, withStatus, c.edit, c.loginType, c.stored);
        // An accepted record gives no value. The missing phone is compared apart from the rest,
        // since its message is put together from two phrases and the row's own label "Phone",
        // while the others are single texts.
        if (!c.refusal)
            EXPECT_FALSE(refusal.has_value()) << c.what << ": " << refusal.value_or("").toStdString();
        else if (QString::fromLatin1(c.refusal) == "phone")
            EXPECT_EQ(refusal, Messages::join(Messages::join(text("str_qings"), text("str_input")), "Phone")) << c.what;
        else
            EXPECT_EQ(refusal, text(c.refusal)) << c.what;
    }
    // With no rows to check against, even the good record is refused, with the message for bad
    // parameters.
    EXPECT_EQ(Form::checkMember(good, {}, false, 1, {}), text("str_canshuyichang"));
}

// Walks one registration through three submits: stopped by the form's own check, refused by the
// server, and accepted. What was typed must survive the first two.
TEST_F(MemberForm, RegisterPostsTheRecordAndARefusalKeepsTheValues)
{
    // All three fields are required, and login type stays 1, so there is no password row.
    answerForm(Json::array({field("Phone", "phone", 1), field("Name", "name", 1), field("Gender", "sex", 1)}));
    fail("POST", "EsMember/register", 500, "This phone number is already a member");
    Form* form = openForm(Form::Mode::registerMember);
    ASSERT_NE(form, nullptr);
    // "bonusTime" 2 proposes the same day two years on; the lowest level is the default.
    EXPECT_EQ(child<QPushButton>(form, "memberFormExpiryDate")->text(), "2028-06-15");
    EXPECT_FALSE(child<QCheckBox>(form, "memberFormLongTerm")->isChecked());
    QTest::keyClicks(input(form, "phone"), "13500135000");
    QTest::keyClicks(input(form, "name"), "Ann Lee");
    // No gender shows chosen until one is tapped, and the form requires one: nothing is sent.
    EXPECT_FALSE(child<QPushButton>(form, "memberFormMale")->isChecked());
    EXPECT_FALSE(child<QPushButton>(form, "memberFormFemale")->isChecked());
    click(child<QPushButton>(form, "memberFormSubmit"));
    // The check runs within the click, so the toast is already there. It uses the wording for
    // choosing, not the one for typing that an empty phone gets.
    EXPECT_EQ(toasts.last(), Messages::join(Messages::join(text("str_qings"), text("str_xuanze")), "Gender"));
    EXPECT_EQ(count("EsMember/register"), 0);
    // The tap rebuilds the rows and the tapped button is destroyed; tapGender() returns its
    // successor, whose state is the one to check.
    QPushButton* female = tapGender(form, "memberFormFemale");
    ASSERT_TRUE(female && female->isChecked());
    EXPECT_FALSE(child<QPushButton>(form, "memberFormMale")->isChecked());
    click(child<QPushButton>(form, "memberFormSubmit"));
    // The server's message is shown unchanged, and the form stays open for another try.
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains("This phone number is already a member"); }));
    ASSERT_EQ(count("EsMember/register"), 1);
    const Json body = stub.requests("EsMember/register")[0].json();
    // The names are collected in the order they were sent and compared as one string, so a
    // missing, extra or moved key fails. "status" is not among them; that one is sent when
    // editing.
    QStringList keys;
    for (const auto& [key, value] : body.items())
        keys << QString::fromStdString(key);
    EXPECT_EQ(keys.join(','),
              "hqId,shopId,levelId,phone,name,address,birthDay,email,educationBackground,habit,idcard,"
              "income,industry,imageUrl,feature,properties,nfcCardNo,integralTime,password,sex");
    // The two shop ids go out as strings, while the level id is a number. Level 1 is Silver, the
    // default that nobody had to pick.
    EXPECT_EQ(body["hqId"], "3");
    EXPECT_EQ(body["shopId"], "7");
    EXPECT_EQ(body["levelId"], 1);
    EXPECT_EQ(body["phone"], "13500135000");
    EXPECT_EQ(body["integralTime"], "2028-06-15");
    EXPECT_EQ(body["sex"], "0"); // as tapped
    // A field left untouched is sent as null rather than dropped; the key list above includes it.
    EXPECT_TRUE(body["birthDay"].is_null());
    EXPECT_TRUE(body["password"].is_null());
    EXPECT_EQ(input(form, "name")->text(), "Ann Lee");

    // Choosing male and the long-term box change what is sent next.
    click(child<QPushButton>(form, "memberFormMale"));
    // Ticking the box replaces the proposed 2028-06-15 with 9999-12-31, the date that stands for
    // no expiry.
    click(child<QCheckBox>(form, "memberFormLongTerm"));
    EXPECT_TRUE(
        testutil::waitUntil([&] { return child<QPushButton>(form, "memberFormExpiryDate")->text() == "9999-12-31"; }));
    // Takes the place of the refusal set at the start, so the next submit succeeds.
    ok("POST", "EsMember/register", nullptr);
    click(child<QPushButton>(form, "memberFormSubmit"));
    ASSERT_TRUE(testutil::waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->toString(), "register_success");
    // Index 1 is the second request: the submit without a gender sent nothing, and the refused one
    // is at index 0.
    const Json second = stub.requests("EsMember/register")[1].json();
    EXPECT_EQ(second["sex"], "1");
    EXPECT_EQ(second["integralTime"], "9999-12-31");
}

// Login type 2 with a member that has a password on record. The row starts empty, and what it
// holds at the time of the submit decides whether the typed or the stored password goes out.
TEST_F(MemberForm, EditSendsTheStoredPasswordUnlessAnotherIsTyped)
{
    Json record = chen();
    // Later than the fixed today, so the expiry check lets it pass unchanged.
    record["integralTime"] = "2027-01-01";
    // The member's level, expected back as "levelId" 2 and not replaced by the default level 1.
    record["emlId"] = 2;
    answerMember(record);
    // An empty form gives the default rows, including the password for login type 2.
    answerForm(Json::array(), 2, Json{{"bonusTime", 0}});
    ok("PATCH", "EsMember/modify", nullptr);
    Form* form = openForm(Form::Mode::modify, QStringLiteral("13900139000"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(child<QPushButton>(form, "memberFormExpiryDate")->text(), "2027-01-01"); // the member's own stays
    // The semicolon is not an allowed character, so this submit is refused before anything is
    // sent.
    QTest::keyClicks(input(form, "password"), "ab;c");
    click(child<QPushButton>(form, "memberFormSubmit"));
    EXPECT_EQ(toasts.last(), text("str_member_register_password_error_hint"));
    // Emptying the row again means the stored password stays.
    QTest::keyClick(input(form, "password"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(input(form, "password"), Qt::Key_Backspace);
    click(child<QPushButton>(form, "memberFormSubmit"));
    ASSERT_TRUE(testutil::waitUntil([&] { return result.has_value(); })) << toasts.join('|').toStdString();
    EXPECT_EQ(result->toString(), "modify_success");
    const Json body = stub.requests("EsMember/modify")[0].json();
    EXPECT_EQ(body["id"], 5001);
    // The value from the lookup's answer, sent though it was not shown in the form.
    EXPECT_EQ(body["password"], "hunter2");
    EXPECT_EQ(body["status"], 1);
    EXPECT_EQ(body["levelId"], 2);
    // The record has "1990-05-07 00:00:00"; just the date part goes back.
    EXPECT_EQ(body["birthDay"], "1990-05-07");
    // The shop's extra fields are read from "properties" but go out as "propertyList" here, while
    // a registration sends them as "properties".
    EXPECT_EQ(body["propertyList"][0]["name"], "Favourite drink");
}

// A member with no gender on record is edited: none shows chosen, and a save writes none
// unless the cashier taps one; a form that requires the gender refuses the save until then.
TEST_F(MemberForm, AMemberWithoutAGenderIsSavedWithoutOneUnlessOneIsChosen)
{
    Json record = chen();
    record.erase("sex");
    record["integralTime"] = "2027-01-01";
    // 2 makes the gender optional and 1 required, so the same record is saved untouched first and
    // stopped in the second round.
    for (const int submitType : {2, 1}) {
        SCOPED_TRACE(submitType == 1 ? "required" : "optional");
        // Both the loading wait in openForm() and the counts below rely on starting from zero.
        stub.clear();
        answerMember(record);
        answerForm(
            Json::array({field("Phone", "phone", 1), field("Name", "name", 1), field("Gender", "sex", submitType)}));
        ok("PATCH", "EsMember/modify", nullptr);
        Form* form = openForm(Form::Mode::modify, QStringLiteral("13900139000"));
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(child<QPushButton>(form, "memberFormMale")->isChecked());
        EXPECT_FALSE(child<QPushButton>(form, "memberFormFemale")->isChecked());
        click(child<QPushButton>(form, "memberFormSubmit"));
        if (submitType == 1) {
            EXPECT_EQ(toasts.last(), Messages::join(Messages::join(text("str_qings"), text("str_xuanze")), "Gender"));
            EXPECT_EQ(count("EsMember/modify"), 0);
            QPushButton* male = tapGender(form, "memberFormMale");
            ASSERT_TRUE(male && male->isChecked());
            click(child<QPushButton>(form, "memberFormSubmit"));
        }
        ASSERT_TRUE(testutil::waitUntil([&] { return result.has_value(); })) << toasts.join('|').toStdString();
        EXPECT_EQ(result->toString(), "modify_success");
        // In the required round the refused submit sent nothing, so there is one request in either
        // case.
        ASSERT_EQ(count("EsMember/modify"), 1);
        // The optional round accepts a null "sex" as well as a missing one; what matters is that
        // no gender is made up.
        const Json body = stub.requests("EsMember/modify")[0].json();
        if (submitType == 1)
            EXPECT_EQ(body["sex"], "1");
        else
            EXPECT_TRUE(body.value("sex", Json()).is_null()) << body.dump();
    }
}

TEST_F(MemberForm, RechargeRefusesWithoutAnAmountAndHandsTheOrderToSettlement)
{
    std::vector<SettleInfoParam> handed;
    bool pay = false;
    // Returning without the event is an unpaid settlement. The event alone tells the dialog that
    // the recharge went through.
    MemberRechargeDialog::setSettlementOpener([&](QWidget*, SettleInfoParam order) -> QCoro::Task<> {
        handed.push_back(order);
        if (pay)
            EventManager::instance().post(MemberRechargeSuccessEvent{});
        co_return;
    });
    // Shared: on a failed check the dialog only closes in tear-down, after this body has returned.
    auto outcome = std::make_shared<std::optional<QVariant>>();
    // Captures nothing, for the same reason as in openForm(): the frame owns its parameters, and
    // the shared pointer keeps the outcome alive as long as either side needs it.
    auto run = [](Navigator* n, std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<> {
        QCoro::Task<QVariant> dialog = MemberRechargeDialog::show(n, 5001, QStringLiteral("13900139000"));
        *out = co_await std::move(dialog);
    };
    startDetached(run(&nav, outcome), nullptr, QStringLiteral("test"));
    auto* dialog = waitForDialog<MemberRechargeDialog>();
    ASSERT_NE(dialog, nullptr);
    auto* keyboard = child<NumberKeyBoardWidget>(dialog, "memberRechargeKeyboard");
    auto* recharge = child<CommonRawKeyboardTextField>(dialog, "rechargeAmountField");
    auto* give = child<CommonRawKeyboardTextField>(dialog, "giveAmountField");

    // Nothing is entered yet, which gives the first of the two toasts expected below.
    click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    // The keypad writes into the field that was last chosen, so the gift field is clicked before
    // typing 20.
    click(give);
    testutil::spin();
    for (const char* key : {"2", "0"})
        click(keyboard->keyWidget(key));
    EXPECT_EQ(give->shownText(), "20");
    // A gift alone is not enough: with no recharge amount the order is refused a second time.
    click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    EXPECT_EQ(toasts, (QStringList{text("str_czjebnwk"), text("str_czjebnwk")}));
    EXPECT_TRUE(handed.empty());

    // A sixth integer digit or a third decimal changes nothing, by keypad or keyboard.
    click(recharge);
    testutil::spin();
    for (const char* key : {"1", "2", "3", "4", "5", "6"})
        click(keyboard->keyWidget(key));
    // The sixth digit is dropped and the first five stay: 123456 gives 12345.
    EXPECT_EQ(recharge->shownText(), "12345");
    // Clears the 20 from before, so the typed amount starts from an empty field.
    give->controller()->setText(QString());
    click(give);
    testutil::spin();
    // The 9 would be a third decimal and is dropped, leaving 1.23.
    QTest::keyClicks(give, "1.239");
    EXPECT_EQ(give->shownText(), "1.23");
    // Empties the gift again; the order must then carry 0.0 and not a missing amount.
    give->controller()->setText(QString());
    recharge->controller()->setText(QStringLiteral("100"));
    click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    ASSERT_TRUE(testutil::waitUntil([&] { return handed.size() == 1; }));
    // This reference into the vector holds only until the next order is pushed, so all checks on
    // the first order come before the second settlement.
    const SettleInfoParam& order = handed[0];
    EXPECT_EQ(order.orderType, OrderType::memberRecharge);
    EXPECT_FALSE(order.industryMode.has_value());
    // The order itself names no member as buyer; whom to credit is told in memberRechargeInfo.
    EXPECT_FALSE(order.memberId.has_value());
    EXPECT_EQ(order.memberRechargeInfo->memberId, 5001);
    EXPECT_EQ(order.memberRechargeInfo->memberPhone, "13900139000");
    EXPECT_EQ(order.memberRechargeInfo->rechargeAmount, 100.0);
    EXPECT_EQ(order.memberRechargeInfo->giveAmount, 0.0);
    // The recharge travels as a single made-up goods line: the phone as its name, the amount as
    // both prices, quantity 1, and its own id repeated as the barcode.
    ASSERT_EQ(order.goodsBeans->size(), 1u);
    const GoodsBean& line = order.goodsBeans->front();
    EXPECT_EQ(line.name, "13900139000");
    EXPECT_EQ(line.sellPrice, 100.0);
    EXPECT_EQ(line.originalSellPrice, 100.0);
    EXPECT_EQ(line.number, 1.0);
    EXPECT_EQ(line.spec, text("str_hyczsp"));
    EXPECT_EQ(line.isNoCode, true);
    EXPECT_EQ(line.barcode, QString::number(*line.id));
    // Not paid: the dialog stays with its amounts.
    EXPECT_EQ(nav.findChild<MemberRechargeDialog*>(), dialog);
    EXPECT_FALSE(outcome->has_value());

    // Taps are ignored until the unpaid settlement has wound down; the first one taken pays.
    pay = true;
    // The condition itself taps OK on each poll until one tap is taken. The size check in front
    // keeps it from tapping again once the second order is in.
    ASSERT_TRUE(testutil::waitUntil([&] {
        if (handed.size() < 2)
            click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
        return handed.size() == 2;
    }));
    ASSERT_TRUE(testutil::waitUntil([&] { return outcome->has_value(); }));
    EXPECT_EQ((*outcome)->toString(), "recharge_success");
    // Looked at again after the dialog has ended, so a late tap that opened a third settlement
    // would show.
    EXPECT_EQ(handed.size(), 2u);
}

// Simulates a recharge that was posted but not answered. The dialog must mark it, ask before
// closing, and leave the attempt on the list of unknown ones afterwards.
TEST_F(MemberForm, ARechargeLeftUnansweredIsMarkedAndTheDialogClosesOnlyWhenTheCashierSaysSo)
{
    // The attempts are kept outside the dialog and the fixture, so they are dropped before the
    // test and, through the scope guard, after it, even when an assertion returns early.
    postattempts::forgetAll();
    const auto forget = qScopeGuard([] { postattempts::forgetAll(); });
    // The settlement posts the recharge of this visit and its answer is lost.
    std::vector<QString> visits;
    MemberRechargeDialog::setSettlementOpener([&](QWidget*, SettleInfoParam order) -> QCoro::Task<> {
        // The sale key of this visit is kept to compare with the attempt that is left at the end.
        visits.push_back(order.saleKey);
        postattempts::Attempt sent;
        sent.kind = postattempts::Kind::recharge;
        sent.saleKey = order.saleKey;
        // The id is built from the kind, a time and the sale key; hold() registers the attempt
        // under it before markUnknown() refers to it.
        sent.id = postattempts::idOf(sent.kind, QStringLiteral("2026-12-15 09:10:00"), sent.saleKey);
        postattempts::hold(sent);
        postattempts::markUnknown(sent.id);
        co_return;
    });
    startDetached(MemberRechargeDialog::show(&nav, 5001, QStringLiteral("13900139000")), nullptr,
                  QStringLiteral("test"));
    auto* dialog = waitForDialog<MemberRechargeDialog>();
    ASSERT_NE(dialog, nullptr);
    // The label exists from the start and is only hidden, so it can be looked up once and watched.
    auto* mark = dialog->findChild<QLabel*>(QStringLiteral("rechargeUnknownMark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isVisible());
    child<CommonRawKeyboardTextField>(dialog, "rechargeAmountField")->controller()->setText(QStringLiteral("100"));
    click(child<NumberKeyBoardWidget>(dialog, "memberRechargeKeyboard")->keyWidget(NumberKeyBoardWidget::kOk));
    ASSERT_TRUE(testutil::waitUntil([&] { return mark->isVisible(); }));
    EXPECT_EQ(mark->text(), Messages::text(QStringLiteral("str_recharge_not_confirmed_mark")));
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_FALSE(visits[0].isEmpty());

    // Closing asks first: cancel stays, confirm closes; the recharge stays listed.
    click(child<QWidget>(dialog, "memberRechargeClose"));
    // Answer 0 cancels, and the dialog has to be the same one as before.
    EXPECT_EQ(answerQuestion(0).value(0), text("str_unknown_attempts_ask_close_recharge"));
    EXPECT_EQ(nav.findChild<MemberRechargeDialog*>(), dialog);
    click(child<QWidget>(dialog, "memberRechargeClose"));
    // The question comes again on the second try; answer 1 lets the dialog close.
    EXPECT_EQ(answerQuestion(1).value(0), text("str_unknown_attempts_ask_close_recharge"));
    ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<MemberRechargeDialog*>() == nullptr; }));
    // Closing settles nothing: the one unknown attempt is still there under this visit's key.
    ASSERT_EQ(postattempts::unknownHere().size(), 1u);
    EXPECT_EQ(postattempts::unknownHere()[0].saleKey, visits[0]);
}

// The recharge dialog can be left in two ways, and they differ in what happens to the detail below
// it.
TEST_F(MemberForm, DetailOpensRechargeWhoseCloseCrossAlsoClosesTheDetail)
{
    answerMember(chen());
    MemberRechargeDialog::setSettlementOpener([](QWidget*, SettleInfoParam) -> QCoro::Task<> { co_return; });
    startDetached(MemberInfoDialog::show(&nav, QStringLiteral("13900139000")), nullptr, QStringLiteral("test"));
    auto* detail = waitForDialog<MemberInfoDialog>();
    ASSERT_NE(detail, nullptr);
    // The recharge button works on the loaded member, so loading has to end first.
    ASSERT_TRUE(testutil::waitUntil([&] { return !detail->isShowLoading(); }));
    // The order matters: Back leaves the detail open, so the second round can use its button
    // again, while the close cross takes the detail away and has to come last.
    for (const char* leave : {"memberRechargeBack", "memberRechargeClose"}) {
        click(child<QPushButton>(detail, "memberInfoRecharge"));
        auto* recharge = waitForDialog<MemberRechargeDialog>();
        ASSERT_NE(recharge, nullptr);
        // The member is put in the global state for as long as the recharge dialog is open, and
        // must be gone from it after either way out.
        EXPECT_EQ(global.rechargeMember->id, 5001);
        click(child<QWidget>(recharge, leave));
        ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<MemberRechargeDialog*>() == nullptr; }));
        EXPECT_TRUE(testutil::waitUntil([&] { return !global.rechargeMember.has_value(); }));
    }
    EXPECT_TRUE(testutil::waitUntil([&] { return nav.findChild<MemberInfoDialog*>() == nullptr; }));
}

// The counterpart of the overlay test for the detail: two loading requests and two submits are
// each given every answer of overlayanswers::all(), and the overlay must not stay up.
TEST_F(MemberForm, LoadingRegisteringAndEditingLeaveNoOverlayWhateverTheAnswers)
{
    const overlayanswers::ShortTimeOut shortLimit;
    const struct {
        Form::Mode mode;
        bool submit; // the step's request is the submit's, else the form's loading
        const char* method;
        const char* path;
        Json success;
    } steps[] = {
        {Form::Mode::registerMember, false, "GET", "weChatMember/getForm", Json::array()},
        {Form::Mode::registerMember, true, "POST", "EsMember/register", nullptr},
        {Form::Mode::modify, false, "GET", "EsMember/findByPhone/*", chen()},
        {Form::Mode::modify, true, "PATCH", "EsMember/modify", nullptr},
    };
    for (const auto& step : steps) {
        for (const auto& [name, reply] : overlayanswers::all(step.success)) {
            SCOPED_TRACE(std::string(step.path) + " " + name);
            // Good answers are set for everything in each round, which also undoes the bad one of
            // the round before; then a single request gets the answer under test.
            answerMember(chen());
            answerForm(Json::array({field("Phone", "phone", 1), field("Name", "name", 1)}));
            ok("POST", "EsMember/register", nullptr);
            ok("PATCH", "EsMember/modify", nullptr);
            const BackOfficeStub::Reply answer = reply;
            stub.on(step.method, QString::fromLatin1(step.path),
                    [answer](const BackOfficeStub::Request&) { return answer; });
            // After the answers are set, since it is the recorded requests that must go:
            // openForm() and asked() both look for new ones.
            stub.clear();
            const std::optional<QString> phone = step.mode == Form::Mode::modify
                ? std::optional<QString>(QStringLiteral("13900139000"))
                : std::nullopt;
            // Guarded, because a successful submit closes the form by itself before the end of the
            // round.
            QPointer<Form> form = openForm(step.mode, phone);
            ASSERT_NE(form, nullptr);
            if (step.submit) {
                // A registration needs the two required fields typed, or the form's check would
                // stop it and the request would not be sent. An edit has them from the record.
                if (step.mode == Form::Mode::registerMember) {
                    QTest::keyClicks(input(form, "phone"), "13500135000");
                    QTest::keyClicks(input(form, "name"), "Ann Lee");
                }
                click(child<QPushButton>(form, "memberFormSubmit"));
            }
            ASSERT_TRUE(
                testutil::waitUntil([&] { return overlayanswers::asked(stub, QString::fromLatin1(step.path)); }));
            EXPECT_TRUE(overlayanswers::overlayStaysDown(&nav, &stub));
            // Closes the form if the answer left it open, so that the next round starts without
            // one.
            if (form)
                form->closeWith();
            ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<Form*>() == nullptr; }));
        }
    }
}
