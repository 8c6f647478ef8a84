// The member list and the points deduction dialogs driven in a real window against the stub:
// what they ask, what they show, and what they leave in the member controller.
#include "MemberFixture.h"

#include "support/OverlayAnswers.h"

#include "common/DetachedTask.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/member/MemberArchivesDialog.h"
#include "routes/member/MemberInfoDialog.h"
#include "routes/member/MemberPointDeductionDialog.h"
#include "routes/member/MemberRegisterAndModifyDialog.h"
#include "widgets/input/CommonEditTextWidget.h"
#include "widgets/input/CommonRawKeyboardTextField.h"
#include "widgets/input/InputIconButton.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Builds one record of the list answer. Gender and the two balances come in as Json so that a case
// can send a number, a text or null. The birthday and the 12 points are the same in each record.
Json listRow(const char* phone, const char* name, Json gender, Json balance, Json given)
{
    Json row{{"phone", phone}, {"name", name}, {"gender", gender}, {"birthDay", "1990-05-07"}, {"point", 12}};
    row["balance"] = balance;
    row["givenBalance"] = given;
    return row;
}

// Wraps the rows in the paged answer. totalSizes is the number of rows handed in, while totalPages
// is the caller's claim; with 1 the first page is also the last.
Json page(Json rows, int totalPages)
{
    return Json{{"totalSizes", rows.size()}, {"totalPages", totalPages}, {"content", rows}};
}

// Opens both dialogs on the fixture's window as detached tasks, since show() runs on while the
// dialog is up and the test has to go on clicking. The helpers return the dialog found, which the
// tests check for null before using it.
class MemberList : public MemberTest {
protected:
    void SetUp() override
    {
        MemberTest::SetUp();
        // The keypads type into the focused field, which needs an active window.
        nav.activateWindow();
        // A fatal failure here makes the framework skip the test body, so no test types into a
        // window that never became active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&nav, 5000 * testutil::patience()));
    }
    void TearDown() override
    {
        // The source is static and outlives the test, and one test hands in a lambda that refers
        // to its own local variable. Emptying it here keeps the next test from calling into a
        // variable that is gone.
        MemberPointDeductionDialog::setGoodsTotalSource({});
        MemberTest::TearDown();
    }

    // Starts the dialog and waits until its first page is in. The wait is met by a list request
    // already on record, so a test that opens the list a second time must clear the stub first.
    // Without a value in isDeposit the request carries no such parameter.
    MemberArchivesDialog* openList(std::optional<bool> isDeposit = std::nullopt)
    {
        startDetached(MemberArchivesDialog::show(&nav, isDeposit), nullptr, QStringLiteral("test"));
        auto* dialog = waitForDialog<MemberArchivesDialog>();
        // A sent request is not enough: the overlay must be down and the stub must owe no answer
        // before the caller reads rows or clicks.
        testutil::waitUntil(
            [&] { return count("EsMember/list") > 0 && !OverlaySlot::of(&nav)->isBlocking() && stub.pending() == 0; });
        testutil::spin();
        return dialog;
    }

    // Reads the cells from a property of the row widgets instead of from painted text. Rows that
    // were hidden explicitly are left out, while isHidden() still counts a row that is merely out
    // of view.
    QList<QStringList> shownRows(QWidget* dialog)
    {
        QList<QStringList> out;
        for (QWidget* row : dialog->findChildren<QWidget*>("memberArchivesRow"))
            if (!row->isHidden())
                out << row->property("cells").toStringList();
        return out;
    }

    // Waits for the dialog alone, as opening is not tied to a request here. Tests set the goods
    // total source beforehand.
    MemberPointDeductionDialog* openPoints()
    {
        startDetached(MemberPointDeductionDialog::show(&nav), nullptr, QStringLiteral("test"));
        return waitForDialog<MemberPointDeductionDialog>();
    }

    // Clicks one keypad key for each character. The digits are added to what the field already
    // holds: after 101 and one Delete, typing 0 gives 100.
    void typePoints(MemberPointDeductionDialog* dialog, const QString& digits)
    {
        auto* keyboard = child<NumberKeyBoardWidget>(dialog, "pointDeductionKeyboard");
        for (const QChar c : digits)
            click(keyboard->keyWidget(QString(c)));
    }
};

} // namespace

TEST_F(MemberList, OpeningAsksTheFirstPageAndShowsEachRowsCells)
{
    // Three rows for three kinds of data: plain numbers (10 + 5 = 15.00), nulls that count as zero
    // (0.00), and a number plus a numeric text (100.1 + "2.5" = 102.60). The genders "1" and "2"
    // have a text, "0" is shown empty.
    ok("GET", "EsMember/list",
       page(Json::array({listRow("13900139000", "Chen", "1", 10, 5),
                         listRow("13900139001", "Wong", "2", nullptr, nullptr),
                         listRow("13900139002", "Lim", "0", 100.1, "2.5")}),
            1));
    for (const std::optional<bool> deposit : {std::optional<bool>(), std::optional<bool>(true)}) {
        // Drops the requests of the round before but keeps the prepared answer. Without it
        // openList would return on the old request and the count of one below would fail in the
        // second round.
        stub.clear();
        MemberArchivesDialog* dialog = openList(deposit);
        ASSERT_NE(dialog, nullptr);
        const auto sent = stub.requests("EsMember/list");
        ASSERT_EQ(sent.size(), 1);
        const QUrlQuery& q = sent[0].query;
        EXPECT_EQ(q.queryItemValue("page"), "1");
        EXPECT_EQ(q.queryItemValue("size"), "20");
        EXPECT_EQ(q.queryItemValue("shopId"), "7");
        EXPECT_EQ(q.queryItemValue("key"), ""); // the client leaves an empty text out
        // queryItemValue() returns an empty text for a missing item too, so the absence of the
        // filter has to be asked with hasQueryItem().
        EXPECT_EQ(q.hasQueryItem("isDeposit"), deposit.has_value());
        if (deposit) {
            EXPECT_EQ(q.queryItemValue("isDeposit"), "true");
        }
        const QList<QStringList> rows = shownRows(dialog);
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[0], (QStringList{"13900139000", "Chen", text("str_lan"), "1990-05-07", "12", "15.00"}));
        EXPECT_EQ(rows[1][2], text("str_nv"));
        EXPECT_EQ(rows[1][5], "0.00");
        EXPECT_EQ(rows[2][2], "");
        EXPECT_EQ(rows[2][5], "102.60");
        click(child<QPushButton>(dialog, "memberArchivesBack"));
        // The old dialog must be gone before the next round, or the search for a list dialog could
        // find this one again.
        ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<MemberArchivesDialog*>() == nullptr; }));
    }
}

TEST_F(MemberList, TypingSendsOneSearchASecondAfterTheLastKeyAndClearingSearchesAll)
{
    ok("GET", "EsMember/list", page(Json::array({listRow("13900139000", "Chen", "1", 10, 5)}), 1));
    MemberArchivesDialog* dialog = openList();
    ASSERT_NE(dialog, nullptr);
    auto* search = child<CommonEditTextWidget>(dialog, "memberArchivesSearch");
    // Ten keys in a row, faster than the search delay. The request of the opening is the first on
    // record, so the search must be the second and not the eleventh.
    QTest::keyClicks(search->editor(), "1390013900");
    ASSERT_TRUE(testutil::waitUntil([&] { return count("EsMember/list") == 2; }));
    // Watches a little longer, so that a further request sent right behind the search would be
    // noticed.
    EXPECT_TRUE(testutil::holdsFor([&] { return count("EsMember/list") == 2; }, 50));
    auto sent = stub.requests("EsMember/list");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].query.queryItemValue("key"), "1390013900");
    EXPECT_EQ(sent[1].query.queryItemValue("page"), "1");

    // The counts go on from the opening: request 1 is the first page, 2 the search, 3 the reload
    // after clearing, found at index 2.
    click(search->clearButton());
    ASSERT_TRUE(testutil::waitUntil([&] { return count("EsMember/list") == 3; }));
    EXPECT_EQ(stub.requests("EsMember/list")[2].query.queryItemValue("key"), "");
}

TEST_F(MemberList, FailedPageToastsAndRowLoginClosesEveryMemberDialog)
{
    fail("GET", "EsMember/list", 500, "list down");
    MemberArchivesDialog* dialog = openList();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains("list down"); }));
    EXPECT_TRUE(shownRows(dialog).isEmpty());

    // Replaces the failing answer before the reload; the same dialog must recover and show the row
    // without being opened again.
    ok("GET", "EsMember/list", page(Json::array({listRow("13900139000", "Chen", "1", 10, 5)}), 1));
    dialog->onRefreshDataSource(true);
    ASSERT_TRUE(testutil::waitUntil([&] { return shownRows(dialog).size() == 1; }));
    // Prepared before the click, because both the details and the later login ask the stub for the
    // member.
    answerMember(chen());
    click(child<QPushButton>(dialog, "memberArchivesRow"));
    auto* detail = waitForDialog<MemberInfoDialog>();
    ASSERT_NE(detail, nullptr);
    // The details may still be loading when the dialog is found, and a blocking overlay would be
    // in the way of the click on Back.
    ASSERT_TRUE(testutil::waitUntil([&] { return !detail->isShowLoading() && !OverlaySlot::of(&nav)->isBlocking(); }));
    EXPECT_FALSE(child<QWidget>(detail, "memberInfoBack")->isHidden());
    click(child<QPushButton>(detail, "memberInfoBack"));
    // Back closes the details alone; the list underneath is used again for the login.
    ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<MemberInfoDialog*>() == nullptr; }));

    click(child<QPushButton>(dialog, "memberArchivesLogin"));
    ASSERT_TRUE(testutil::waitUntil([&] { return member->isMemberLogin(); }));
    EXPECT_EQ(member->memberInfo()->id, 5001);
    // Nothing is clicked to close the list: the login itself has to take it down.
    EXPECT_TRUE(testutil::waitUntil([&] { return nav.findChild<MemberArchivesDialog*>() == nullptr; }));
}

TEST_F(MemberList, ARegisteredMemberReloadsTheListFromTheFirstPage)
{
    ok("GET", "EsMember/list", page(Json::array({listRow("13900139000", "Chen", "1", 10, 5)}), 1));
    ok("GET", "SmallSetting/getShopInfo", Json{{"loginType", 1}});
    // The form is built from this answer. Its order, phone and then name, is the order in which
    // the inputs are found and filled below.
    ok("GET", "weChatMember/getForm",
       Json::array({Json{{"key", "Phone"}, {"type", 1}, {"name", "phone"}, {"submitType", 1}, {"textType", 1}},
                    Json{{"key", "Name"}, {"type", 1}, {"name", "name"}, {"submitType", 1}, {"textType", 1}}}));
    ok("GET", "EsMember/shopMemberLevelList",
       Json::array({Json{{"id", 1}, {"memberName", "Silver"}, {"minValue", 0}}}));
    ok("GET", "EsMember/getShopMemberGrowthSetting", Json{{"bonusTime", 0}});
    ok("POST", "EsMember/register", nullptr);
    MemberArchivesDialog* dialog = openList();
    ASSERT_NE(dialog, nullptr);
    click(child<QPushButton>(dialog, "memberArchivesRegister"));
    auto* form = waitForDialog<MemberRegisterAndModifyDialog>();
    ASSERT_NE(form, nullptr);
    // The inputs exist only after the form answer has been turned into rows, so they are collected
    // after this wait.
    ASSERT_TRUE(testutil::waitUntil([&] { return !form->findChildren<QWidget*>("memberAttrRow").isEmpty(); }));
    QList<QLineEdit*> inputs = form->findChildren<QLineEdit*>("memberAttrInput");
    ASSERT_GE(inputs.size(), 2);
    EXPECT_EQ(inputs[0]->text(), ""); // registering from the list starts without a phone
    QTest::keyClicks(inputs[0], "13500135000");
    QTest::keyClicks(inputs[1], "New Member");
    click(child<QPushButton>(form, "memberFormSubmit"));
    // The second list request is the sign that the registration went through. If it does not come,
    // the toasts printed here tell which step refused.
    ASSERT_TRUE(testutil::waitUntil([&] { return count("EsMember/list") == 2; })) << toasts.join('|').toStdString();
    EXPECT_EQ(stub.requests("EsMember/list")[1].query.queryItemValue("page"), "1");
    EXPECT_EQ(stub.requests("EsMember/register")[0].json()["phone"], "13500135000");
    EXPECT_EQ(nav.findChild<MemberRegisterAndModifyDialog*>(), nullptr);
}

TEST_F(MemberList, PointsAreQueriedCheckedAndConfirmedIntoTheMemberController)
{
    // With a balance of 100, 101 is one point too many and 100 is the largest amount allowed, so
    // both sides of the limit are tested.
    Json record = chen();
    record["point"] = 100;
    logIn(record);
    // Captured by reference, so that each case can change the cart's total while the same dialog
    // stays open.
    double goodsTotal = 1.0;
    MemberPointDeductionDialog::setGoodsTotalSource([&] { return goodsTotal; });
    MemberPointDeductionDialog* dialog = openPoints();
    ASSERT_NE(dialog, nullptr);
    auto* field = child<CommonRawKeyboardTextField>(dialog, "pointDeductionField");
    QWidget* query = child<QWidget>(dialog, "pointDeductionQuery");
    auto* keyboard = child<NumberKeyBoardWidget>(dialog, "pointDeductionKeyboard");

    // Query and OK run the same checks: an empty field gives the first message twice, 101 points
    // give the balance message twice. All four are refused before a request is sent.
    click(query);
    click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    typePoints(dialog, "101");
    click(query);
    click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    EXPECT_EQ(toasts, (QStringList{text("str_qsrdhjf"), text("str_qsrdhjf"), text("str_jfyebz"), text("str_jfyebz")}));
    EXPECT_EQ(count("ActivityMemberActivity/searchPointRule"), 0);

    // The server's answer decides the amount; confirming checks it against the cart.
    struct Case {
        Json answer;
        double total;
        QString refusal; // none: accepted
    };
    // An amount of 0 and a text that is no number are refused alike. 1.5 is over the 1.00 left to
    // pay, while 1 against 1.0 passes, as equal is allowed. The accepted case must come last
    // because it closes the dialog the others need.
    const Case cases[] = {{0, 5.0, text("str_dkjebxdyl")},
                          {"abc", 5.0, text("str_dkjebxdyl")},
                          {1.5, 1.0, Messages::text("str_deduction_over_left_to_pay", {"1.00"})},
                          {1, 1.0, {}}};
    // Delete turns 101 into 10 and the 0 makes it 100, exactly her balance.
    click(keyboard->keyWidget(NumberKeyBoardWidget::kDelete));
    typePoints(dialog, "0");
    EXPECT_EQ(field->shownText(), "100");
    for (const Case& c : cases) {
        // Starting from an empty list puts the query's own toast at index 0 and a refusal by OK at
        // index 1.
        toasts.clear();
        ok("GET", "ActivityMemberActivity/searchPointRule", c.answer);
        goodsTotal = c.total;
        click(query);
        ASSERT_TRUE(testutil::waitUntil([&] { return !toasts.isEmpty(); })) << c.answer.dump();
        EXPECT_EQ(toasts[0], text("str_chaxunchengong"));
        EXPECT_EQ(stub.requests("ActivityMemberActivity/searchPointRule").last().query.queryItemValue("point"), "100");
        click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
        if (!c.refusal.isEmpty()) {
            ASSERT_EQ(toasts.size(), 2) << c.answer.dump();
            EXPECT_EQ(toasts[1], c.refusal);
            // A refused deduction must leave no amount behind, or the next case would start from
            // it.
            EXPECT_EQ(member->pointDeductionAmount(), 0.0);
        }
    }
    EXPECT_EQ(member->pointDeduction(), 100);
    EXPECT_EQ(member->pointDeductionAmount(), 1.0);
    EXPECT_TRUE(testutil::waitUntil([&] { return nav.findChild<MemberPointDeductionDialog*>() == nullptr; }));
}

TEST_F(MemberList, PointsFieldKeepsFiveDigitsAndAFailedQueryClearsTheAmount)
{
    logIn(chen());
    MemberPointDeductionDialog::setGoodsTotalSource([] { return 100.0; });
    MemberPointDeductionDialog* dialog = openPoints();
    ASSERT_NE(dialog, nullptr);
    auto* field = child<CommonRawKeyboardTextField>(dialog, "pointDeductionField");
    typePoints(dialog, "123456");
    EXPECT_EQ(field->shownText(), "12345");
    // The limit has to hold for the physical keyboard as well as for the keypad.
    QTest::keyClicks(field, "7");
    EXPECT_EQ(field->shownText(), "12345");
    // Points are whole numbers, so this keypad has no point key and the lookup gives null.
    EXPECT_EQ(child<NumberKeyBoardWidget>(dialog, "pointDeductionKeyboard")->keyWidget(NumberKeyBoardWidget::kPoint),
              nullptr);

    // Set through the controller, since the field is full and would take no more digits.
    field->controller()->setText(QStringLiteral("100"));
    ok("GET", "ActivityMemberActivity/searchPointRule", 3.2);
    click(child<QWidget>(dialog, "pointDeductionQuery"));
    ASSERT_TRUE(testutil::waitUntil([&] { return child<QLabel>(dialog, "pointDeductionAmount")->text() == "3.20"; }));
    fail("GET", "ActivityMemberActivity/searchPointRule", 500, "rule down");
    click(child<QWidget>(dialog, "pointDeductionQuery"));
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains("rule down"); }));
    // The 3.20 of the earlier success must not survive the failed query, or OK could still deduct
    // it.
    EXPECT_EQ(child<QLabel>(dialog, "pointDeductionAmount")->text(), "0.00");
    click(child<NumberKeyBoardWidget>(dialog, "pointDeductionKeyboard")->keyWidget(NumberKeyBoardWidget::kOk));
    EXPECT_EQ(toasts.last(), text("str_qsrdhjf"));
    EXPECT_FALSE(member->pointDeduction().has_value());
}

TEST_F(MemberList, PointsQueryLeavesNoOverlayWhateverTheAnswers)
{
    // A named local, so that the shorter limit holds until the test ends.
    const overlayanswers::ShortTimeOut shortLimit;
    Json record = chen();
    record["point"] = 100;
    logIn(record);
    MemberPointDeductionDialog::setGoodsTotalSource([] { return 50.0; });
    MemberPointDeductionDialog* dialog = openPoints();
    ASSERT_NE(dialog, nullptr);
    typePoints(dialog, "10");
    for (const auto& [name, reply] : overlayanswers::all(1)) {
        SCOPED_TRACE(name);
        // A structured binding cannot be captured by a lambda in C++17, hence the named copy. The
        // handler keeps its own copy, as it is called after this statement is done.
        const BackOfficeStub::Reply answer = reply;
        stub.on("GET", "ActivityMemberActivity/searchPointRule",
                [answer](const BackOfficeStub::Request&) { return answer; });
        // Forgets the last round's request, so that the wait below is met by this round's query.
        stub.clear();
        click(child<QWidget>(dialog, "pointDeductionQuery"));
        ASSERT_TRUE(testutil::waitUntil([&] { return count("ActivityMemberActivity/searchPointRule") > 0; }));
        EXPECT_TRUE(overlayanswers::overlayStaysDown(&nav, &stub));
    }
}

// What the field shows is what is deducted: 250 queried (2.50), then a 3 typed makes 2503, more
// than her 1280 points: the amount queried goes and Deduction refuses the balance; back to 250, or
// down to 25 after a new query, it asks for a query again.
TEST_F(MemberList, PointsChangedAfterTheQueryAreNeverDeductedAsTheOldFigure)
{
    logIn(chen());
    MemberPointDeductionDialog::setGoodsTotalSource([] { return 100.0; });
    MemberPointDeductionDialog* dialog = openPoints();
    ASSERT_NE(dialog, nullptr);
    auto* field = child<CommonRawKeyboardTextField>(dialog, "pointDeductionField");
    auto* amount = child<QLabel>(dialog, "pointDeductionAmount");
    auto* keyboard = child<NumberKeyBoardWidget>(dialog, "pointDeductionKeyboard");
    QWidget* query = child<QWidget>(dialog, "pointDeductionQuery");
    // Types into the field with 20 ms between the keys and returns what it then shows, which lets
    // a test check the text and type in one step.
    const auto typed = [&](const char* keys) {
        QTest::keyClicks(field, QString::fromLatin1(keys), Qt::NoModifier, 20);
        return field->shownText();
    };
    ok("GET", "ActivityMemberActivity/searchPointRule", 2.5);
    EXPECT_EQ(typed("250"), "250");
    click(query);
    ASSERT_TRUE(testutil::waitUntil([&] { return amount->text() == "2.50"; }));

    EXPECT_EQ(typed("3"), "2503");
    // The amount goes as soon as the text differs from what was queried, before any button is
    // pressed.
    EXPECT_EQ(amount->text(), "0.00");
    toasts.clear();
    click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    // 2503 was not queried either, yet the balance message comes: the balance is checked before
    // the query.
    EXPECT_EQ(toasts, QStringList{text("str_jfyebz")});
    EXPECT_FALSE(member->pointDeduction().has_value());

    QTest::keyClick(field, Qt::Key_Backspace);
    // The same digits as before do not bring the old answer back; once dropped, it has to be
    // queried anew.
    EXPECT_EQ(field->shownText(), "250");
    toasts.clear();
    click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    EXPECT_EQ(toasts, QStringList{text("str_points_query_again")});
    EXPECT_FALSE(member->pointDeduction().has_value());

    // Queried again, then one digit taken off: 25 is asked about again, never deducted as 250.
    click(query);
    // Waits for the loading to end as well, so that the next key meets a dialog that is done with
    // the query.
    ASSERT_TRUE(testutil::waitUntil([&] { return amount->text() == "2.50" && !dialog->isShowLoading(); }));
    QTest::keyClick(field, Qt::Key_Backspace, Qt::NoModifier, 20);
    EXPECT_EQ(field->shownText(), "25");
    EXPECT_EQ(amount->text(), "0.00");
    toasts.clear();
    click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    EXPECT_EQ(toasts, QStringList{text("str_points_query_again")});
    EXPECT_FALSE(member->pointDeduction().has_value());

    // Queried as shown, it is deducted as shown.
    ok("GET", "ActivityMemberActivity/searchPointRule", 0.25);
    click(query);
    ASSERT_TRUE(testutil::waitUntil([&] { return amount->text() == "0.25"; }));
    click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    EXPECT_EQ(member->pointDeduction(), 25);
    EXPECT_EQ(member->pointDeductionAmount(), 0.25);
}
