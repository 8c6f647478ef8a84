// The member logged in to the sale: lookup by phone or card against the stub, the refusals
// and their texts, logout, the points deduction and the stored-value split.
#include "http/HttpManager.h"
#include "languagepack/Messages.h"
#include "routes/base/OverlaySlot.h"
#include "routes/common/member/MemberController.h"
#include "support/BackOfficeStub.h"
#include "support/TestUtil.h"
#include "utils/Json.h"
#include "utils/SpUtil.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using Reply = BackOfficeStub::Reply;

// Builds the member record that the stub sends back. The status is passed as Json so that a test
// can also send a wrong type, such as the string "1" in place of the number 1.
Json member(qint64 id, const Json& status, double balance = 100, const Json& giveBalance = 80)
{
    return Json{
        {"id", id},     {"name", "Chen"},  {"phone", "13900139000"}, {"balance", balance}, {"giveBalance", giveBalance},
        {"point", 120}, {"status", status}};
}

// Runs a real MemberController against a local stub server, with its own preferences file and a
// host widget for the toasts. The loading callbacks only count, so a test can tell whether an
// overlay was asked for and taken down again.
class MemberControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The stub has to be listening before its base URL goes to HttpManager further down.
        ASSERT_TRUE(stub.start());
        ASSERT_TRUE(dir.isValid());
        SpUtil::resetForTests();
        // Set before init(), so that the preferences are kept in the temporary directory.
        SpUtil::setFilePathOverride(dir.filePath(QStringLiteral("prefs.ini")));
        ASSERT_TRUE(SpUtil::init());
        // This shop id is the 11 that the tests expect in the path of the lookup.
        SpUtil::putInt(QStringLiteral("shopId"), 11);
        SpUtil::putString(QStringLiteral("accessToken"), QStringLiteral("tok"));
        ASSERT_TRUE(HttpManager::instance().init(stub.baseUrl()));
        HttpManager::instance().onRefreshCookies();
        // The refusals are compared with English sentences, so the language must not depend on the
        // machine.
        Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));

        host.resize(800, 600);
        host.show();
        controller = new MemberController(CommonLoadingProxy([this] { ++shown; }, [this] { ++hidden; }), &host);
        // Keeps the text of each toast as it appears, so a test can still read it after the toast
        // is gone. Other overlay content is ignored.
        QObject::connect(OverlaySlot::of(&host), &OverlaySlot::contentChanged, &host, [this](OverlaySlot::Content c) {
            if (c == OverlaySlot::Content::Toast)
                toasts << OverlaySlot::of(&host)->text();
        });
    }

    void TearDown() override
    {
        // Lets events still waiting run while the preferences are in place, before they are reset.
        testutil::spin();
        SpUtil::resetForTests();
        SpUtil::setFilePathOverride({});
    }

    void answer(const Reply& reply)
    {
        // The wildcard gives every code the same reply, so who logs in is decided by the id in the
        // reply and not by the code typed. The reply is captured by value because callers pass
        // temporaries.
        stub.on("GET", "EsMember/findByPhone/*", [reply](const BackOfficeStub::Request&) { return reply; });
    }

    // Starts a login and waits for its answer to be handled.
    void loginAndWait(const QString& code, std::optional<bool> nfc = std::nullopt, bool showProgress = false,
                      std::function<void()> success = {})
    {
        // Both counts are taken before the login starts; otherwise an earlier request or toast
        // could end the wait too soon.
        const qsizetype before = stub.requests().size();
        const qsizetype toastsBefore = toasts.size();
        QSignalSpy changed(controller, &MemberController::changed);
        controller->login(code, nfc, showProgress, std::move(success));
        // A failed ASSERT leaves this helper only, and the calling test carries on with its next
        // line.
        ASSERT_TRUE(testutil::waitUntil([&] { return stub.requests().size() > before; }));
        // Handled: the member changed or a toast said why not, and any overlay is down.
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return (!changed.isEmpty() || toasts.size() > toastsBefore) && hidden >= shown; }));
    }

    QTemporaryDir dir;
    BackOfficeStub stub;
    QWidget host;
    MemberController* controller = nullptr;
    int shown = 0;
    int hidden = 0;
    QStringList toasts;
};

} // namespace

// The flag goes out as true when the caller says the code came by NFC or when the code has 18
// characters or more. Length wins over an explicit false: 17 characters with false send "false",
// 18 with false send "true".
TEST_F(MemberControllerTest, LooksTheCodeUpInTheShopWithTheCardFlagByLength)
{
    answer(Reply::envelope(member(1, 1), 0));
    const struct {
        QString code;
        std::optional<bool> nfc;
        const char* sent;
    } cases[] = {
        {QStringLiteral("13900139000"), std::nullopt, "false"},        {QStringLiteral("13900139000"), true, "true"},
        {QStringLiteral("12345678901234567"), false, "false"}, // 17 characters
        {QStringLiteral("123456789012345678"), false, "true"}, // 18: a card read by NFC
        {QStringLiteral("1234567890123456789"), std::nullopt, "true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        // Forgets the requests of the case before, so the count of one below belongs to this login
        // alone.
        stub.clear();
        answer(Reply::envelope(member(1, 1), 0));
        loginAndWait(c.code, c.nfc);
        const auto requests = stub.requests();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].path, QStringLiteral("EsMember/findByPhone/11/") + c.code);
        EXPECT_EQ(requests[0].query.queryItems().size(), 1);
        EXPECT_EQ(requests[0].query.queryItemValue(QStringLiteral("isNfcCardNo")), QLatin1String(c.sent));
    }

    // A typed code stays one path segment, whatever it holds.
    stub.clear();
    answer(Reply::envelope(member(1, 1), 0));
    loginAndWait(QStringLiteral("../../logout?x=1"));
    ASSERT_EQ(stub.requests().size(), 1);
    // Compared in raw form, where the escapes are still visible: each slash became %2F, the
    // question mark %3F and the equals sign %3D. Unescaped, the code would have added path
    // segments and a query of its own.
    EXPECT_EQ(stub.requests()[0].rawPath, QByteArray("EsMember/findByPhone/11/..%2F..%2Flogout%3Fx%3D1"));
}

TEST_F(MemberControllerTest, NormalMemberLogsInAndRunsSuccess)
{
    answer(Reply::envelope(member(42, 1), 0));
    QSignalSpy loginSpy(controller, &MemberController::isMemberLoginChanged);
    QSignalSpy changedSpy(controller, &MemberController::changed);
    int successes = 0;
    // Asks for the progress overlay, which is why one show and one hide are expected below.
    loginAndWait(QStringLiteral("13900139000"), std::nullopt, true, [&] { ++successes; });

    EXPECT_TRUE(controller->isMemberLogin());
    ASSERT_TRUE(controller->memberInfo());
    EXPECT_EQ(controller->memberInfo()->id, 42);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(loginSpy.size(), 1);
    // Logging in changes both the member and the login state, yet listeners hear of it through
    // changed() a single time.
    EXPECT_EQ(changedSpy.size(), 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(toasts.isEmpty());

    EXPECT_EQ(controller->loggedInId(), 42);
}

// Points are chosen against one member's balance: her card read again keeps them, another
// member's card (or one refused) never carries them over to someone else.
TEST_F(MemberControllerTest, OnlyTheMemberWhoChosePointsKeepsThem)
{
    // One second login: the id and status in its reply, then the points, amount and member
    // expected afterwards.
    struct Case {
        const char* what;
        qint64 nextId;
        int nextStatus;
        std::optional<qint64> points;
        double amount;
        qint64 memberAfter;
    };
    // Status 1 logs in and status 3 is refused. After the refusal member 42 is still logged in, so
    // her 500 points stay with her.
    const Case cases[] = {
        {"the same member again", 42, 1, 500, 50.0, 42},
        {"another member", 43, 1, std::nullopt, 0.0, 43},
        {"another member refused", 44, 3, 500, 50.0, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The controller is shared by the cases, so each begins with nobody logged in and no
        // points chosen.
        controller->logout();
        answer(Reply::envelope(member(42, 1), 0));
        loginAndWait(QStringLiteral("13900139000"));
        controller->setPointDeduction(500, 50.0);
        // Created after the points are set, so that their own signal is not counted.
        QSignalSpy amountSpy(controller, &MemberController::pointDeductionAmountChanged);
        answer(Reply::envelope(member(c.nextId, c.nextStatus), 0));
        loginAndWait(QStringLiteral("13900139001"));
        EXPECT_EQ(controller->memberInfo()->id, c.memberAfter);
        EXPECT_EQ(controller->pointDeduction(), c.points);
        EXPECT_EQ(controller->pointDeductionAmount(), c.amount);
        // The carts hear of a cleared deduction as of any other.
        EXPECT_EQ(amountSpy.size(), c.points ? 0 : 1);
    }
    EXPECT_EQ(shown, 0); // no overlay unless asked for
}

// Replaces the reply with one refusal after another while member 1 stays logged in. Each must show
// exactly one toast, skip the success callback and leave member and points as they were.
TEST_F(MemberControllerTest, RefusalsShowTheirTextAndKeepThePreviousMember)
{
    const QString lost = QStringLiteral("The member's status is Reporting loss, unable to log in");
    // A status without a known name leaves its place in the sentence blank, as 9 does. The
    // malformed record has the status "1" as a string: it is not converted to the number, and the
    // login ends with a general failure text.
    const struct {
        const char* name;
        Reply reply;
        QString toast;
    } cases[] = {
        {"reported lost", Reply::envelope(member(2, 2), 0), lost},
        {"void", Reply::envelope(member(2, 4), 0), QStringLiteral("The member's status is Void, unable to log in")},
        {"unknown status", Reply::envelope(member(2, 9), 0),
         QStringLiteral("The member's status is, unable to log in")},
        {"no data", Reply::envelope(nullptr, 0), QStringLiteral("Abnormal member information query")},
        {"server refusal", Reply::envelope(nullptr, 500, QStringLiteral("Member service is down")),
         QStringLiteral("Member service is down")},
        {"malformed record", Reply::envelope(member(2, "1"), 0), Messages::text(QStringLiteral("str_qingqiushibai"))},
    };

    answer(Reply::envelope(member(1, 1), 0));
    loginAndWait(QStringLiteral("13900139000"));
    ASSERT_TRUE(controller->isMemberLogin());
    // Gives the refusals something to lose: the loop checks after each one that these points are
    // still there.
    controller->setPointDeduction(50, 0.5);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer(c.reply);
        toasts.clear();
        // Reset for each case, as the expected counts of one apply to a single login.
        shown = hidden = 0;
        QSignalSpy changedSpy(controller, &MemberController::changed);
        int successes = 0;
        loginAndWait(QStringLiteral("13900139002"), std::nullopt, true, [&] { ++successes; });
        EXPECT_EQ(toasts, QStringList{c.toast});
        EXPECT_EQ(successes, 0);
        EXPECT_EQ(changedSpy.size(), 0);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(hidden, 1);
        EXPECT_TRUE(controller->isMemberLogin());
        EXPECT_EQ(controller->memberInfo()->id, 1);
        EXPECT_EQ(controller->pointDeduction(), 50);
        EXPECT_EQ(controller->pointDeductionAmount(), 0.5);
    }
}

TEST_F(MemberControllerTest, LogoutClearsMemberAndPointsAndAlwaysNotifies)
{
    QSignalSpy changedSpy(controller, &MemberController::changed);
    QSignalSpy amountSpy(controller, &MemberController::pointDeductionAmountChanged);
    // Points can be set with nobody logged in, and the change is still signalled.
    controller->setPointDeduction(30, 0.3);
    EXPECT_EQ(amountSpy.size(), 1);
    controller->logout();
    // Sent even though nobody was logged in, so listeners may get changed() without any difference
    // in the member.
    EXPECT_EQ(changedSpy.size(), 1);
    EXPECT_FALSE(controller->pointDeduction());
    EXPECT_EQ(controller->pointDeductionAmount(), 0.0);

    answer(Reply::envelope(member(1, 1), 0));
    loginAndWait(QStringLiteral("13900139000"));
    // Created after the login, so the one signal expected is that of the logout, carrying the new
    // state.
    QSignalSpy loginSpy(controller, &MemberController::isMemberLoginChanged);
    controller->logout();
    EXPECT_FALSE(controller->isMemberLogin());
    EXPECT_FALSE(controller->memberInfo());
    ASSERT_EQ(loginSpy.size(), 1);
    EXPECT_EQ(loginSpy[0][0].toBool(), false);

    // New data for a member leaves the login state alone.
    MemberInfoBean fresh;
    fresh.id = 9;
    // Member data can therefore be present while nobody is logged in. Code that needs a logged-in
    // member must ask isMemberLogin() and not test memberInfo().
    controller->updateMemberInfo(fresh);
    EXPECT_EQ(controller->memberInfo()->id, 9);
    EXPECT_FALSE(controller->isMemberLogin());
}

// Amounts are compared for exact equality, so sums and differences must come out as the decimal
// value and not as the nearest result of binary arithmetic.
TEST_F(MemberControllerTest, BalancesAddAndSplitExactly)
{
    EXPECT_EQ(controller->getAvailableBalance(), 0.0);
    // With no member there is nothing to draw on, and both parts are zero whatever amount is
    // asked.
    const MemberBalancePayAmount none = controller->computeMemberBalanceUseAmount(25);
    EXPECT_EQ(none.rechargeBalancePayAmount, 0.0);
    EXPECT_EQ(none.giveBalancePayAmount, 0.0);

    MemberInfoBean m;
    m.balance = 10.10;
    // The gift balance is left unset here and counts as nothing in the sum.
    controller->updateMemberInfo(m);
    EXPECT_EQ(controller->getAvailableBalance(), 10.1);

    // The recharged balance is used first and the gift covers the rest: 150 against 100 and 80
    // gives 100 and 50. When both together are too small, the parts add up to less than the
    // amount: 200 gives 100 and 80, leaving 20 uncovered. The split does not report this, so a
    // caller has to compare the sum itself.
    const struct {
        double balance;
        std::optional<double> gift;
        double amount;
        double recharge;
        double give;
    } cases[] = {
        {100, 80, 50, 50, 0},       {100, 80, 150, 100, 50},
        {100, 80, 200, 100, 80},    {0.1, 0.5, 0.3, 0.1, 0.2}, // 0.3 - 0.1 in plain doubles is 0.19999999999999998
        {5, std::nullopt, 8, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        MemberInfoBean bean;
        bean.balance = c.balance;
        bean.giveBalance = c.gift;
        controller->updateMemberInfo(bean);
        const MemberBalancePayAmount split = controller->computeMemberBalanceUseAmount(c.amount);
        EXPECT_EQ(split.rechargeBalancePayAmount, c.recharge);
        EXPECT_EQ(split.giveBalancePayAmount, c.give);
    }
    MemberInfoBean tenths;
    tenths.balance = 0.1;
    tenths.giveBalance = 0.2;
    controller->updateMemberInfo(tenths);
    // Plain doubles would give 0.30000000000000004 for 0.1 + 0.2 and fail this comparison.
    EXPECT_EQ(controller->getAvailableBalance(), 0.3);
}
