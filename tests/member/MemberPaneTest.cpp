// The settlement's member pane in a real window against the stub: the login refusals in
// their order, how the code is sent, the swap to the member card and back, and the card's
// facts and totals.
#include "MemberFixture.h"

#include "routes/member/MemberInfoWidget.h"
#include "routes/member/MemberLoginWidget.h"
#include "routes/member/SettleMemberPane.h"
#include "widgets/input/RawKeyboardTextField.h"
#include "widgets/input/TextFieldController.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

class MemberPane : public MemberTest {
protected:
    void SetUp() override
    {
        MemberTest::SetUp();
        host.isRefund = [this] { return refund; };
        host.isMemberRecharge = [this] { return recharge; };
        host.enableMemberOperation = [this] { return enabled; };
    }
    void TearDown() override
    {
        pane.reset();
        MemberTest::TearDown();
    }

    // The pane in the window's top page, as the settlement page's right column holds it.
    SettleMemberPane* build()
    {
        pane = std::make_unique<SettleMemberPane>(host, nav.currentWidget());
        pane->resize(420, 760);
        pane->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pane.get(), 5000 * testutil::patience()));
        return pane.get();
    }

    QWidget* face() const { return pane->face(); }
    // The controller of the pane's own scanner key field.
    TextFieldController& field() const { return *pane->findChild<TextFieldController*>(); }

    // Waits for the card's three requests and their redraw.
    void waitForCard()
    {
        ASSERT_TRUE(testutil::waitUntil([this] { return qobject_cast<MemberInfoWidget*>(face()) != nullptr; }));
        ASSERT_TRUE(testutil::waitUntil([this] {
            return count("weChatMember/getForm") && count("EsBalance/getTotalRecharge")
                && count("OrderOffline/findOrderAmountByMember") && stub.pending() == 0;
        }));
        testutil::spin();
    }

    SettleMemberPaneHost host;
    bool refund = false;
    bool recharge = false;
    bool enabled = true;
    std::unique_ptr<SettleMemberPane> pane;
};

} // namespace

TEST_F(MemberPane, LoginRefusalsComeInTheirOrderAndKeepTheField)
{
    build();
    auto* login = qobject_cast<MemberLoginWidget*>(face());
    ASSERT_NE(login, nullptr);
    const struct {
        bool refund, recharge, enabled;
        const char* text;
        const char* toast;
    } cases[] = {
        {true, true, false, "", "str_thddbndlhy"}, // before the field is looked at
        {false, true, false, "139", "str_hyczbndlhy"},
        {false, false, false, "139", "str_dqztjzhycz"},
        {false, false, true, "", "str_qsrsjh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        toasts.clear();
        refund = c.refund;
        recharge = c.recharge;
        enabled = c.enabled;
        field().setText(QString::fromLatin1(c.text));
        click(child<QPushButton>(face(), "memberPaneLogin"));
        EXPECT_EQ(toasts, QStringList({text(c.toast)}));
        EXPECT_EQ(field().text().value_or(QString()), QString::fromLatin1(c.text));
    }
    EXPECT_TRUE(testutil::holdsFor([&] { return stub.requests().isEmpty(); }, 30));
}

TEST_F(MemberPane, EnterSendsACardNumberTheButtonLetsLengthDecideAndLoginShowsTheCard)
{
    answerMember(chen());
    build();
    auto* input = face()->findChild<RawKeyboardTextField*>("memberPaneField");
    ASSERT_NE(input, nullptr);
    QTest::keyClicks(input, "13900139000");
    QTest::keyClick(input, Qt::Key_Return);
    waitForCard();
    EXPECT_EQ(stub.requests()[0].query.queryItemValue("isNfcCardNo"), "true");
    EXPECT_FALSE(field().text().has_value() && !field().text()->isEmpty()); // emptied by the login

    // Logout is refused while a channel page is open, then goes back to the login face.
    enabled = false;
    click(child<QPushButton>(face(), "memberCardLogout"));
    EXPECT_EQ(toasts.last(), text("str_dqztjzdchycz"));
    EXPECT_TRUE(member->isMemberLogin());
    enabled = true;
    click(child<QPushButton>(face(), "memberCardLogout"));
    EXPECT_FALSE(member->isMemberLogin());
    ASSERT_TRUE(testutil::waitUntil([this] { return qobject_cast<MemberLoginWidget*>(face()) != nullptr; }));

    stub.clear();
    field().setText(QStringLiteral("13900139000"));
    click(child<QPushButton>(face(), "memberPaneLogin"));
    waitForCard();
    EXPECT_EQ(stub.requests()[0].query.queryItemValue("isNfcCardNo"), "false");
}

TEST_F(MemberPane, CardShowsFactsAndTotalsAndDropsWhatIsMissing)
{
    Json record = chen();
    record["phone"] = "88001234"; // 8 digits: shown as they are
    record.erase("growthValue");
    logIn(record);
    answerMember(record);
    build();
    waitForCard();
    EXPECT_EQ(child<QLabel>(face(), "memberCardPhone")->text(), "88001234");
    EXPECT_EQ(child<QLabel>(face(), "memberCardBalance")->text(), "230.50");
    EXPECT_EQ(child<QLabel>(face(), "memberCardPoints")->text(), "1280");
    const QStringList expected({text("str_chuangjianshijianm") + "=2026-03-02", text("str_shenri") + "=1990-05-07",
                                text("str_zhuangtai") + "=" + text("str_zhenchang"), text("str_chengzhangzhi") + "=0",
                                text("str_member_attr_email") + "=chen@example.com",
                                text("str_member_attr_idcard") + "=110101199005070021", "Favourite drink=tea, , coffee",
                                text("str_xiaofeijine") + "=1864.30", text("str_xiaofeicishu") + "=27",
                                text("str_chuzhiedu") + "=700.00", text("str_chongzhicishu") + "=6"});
    // The rows are redrawn once all three answers are in.
    EXPECT_TRUE(testutil::waitUntil([&] { return rows(face(), "memberCardRow") == expected; }))
        << rows(face(), "memberCardRow").join('|').toStdString();
    EXPECT_EQ(stub.requests().size(), 3); // the card asks nothing more of the member

    // A new card: failed consumption totals and no recharge count drop their rows; the
    // request error is toasted; an 11-digit phone is masked.
    member->logout();
    stub.clear();
    toasts.clear();
    Json other = chen();
    other.erase("countAddBalance");
    answerMember(other);
    fail("GET", "OrderOffline/findOrderAmountByMember", 500, "totals down");
    member->login(QStringLiteral("13900139000"));
    ASSERT_TRUE(testutil::waitUntil([this] { return qobject_cast<MemberInfoWidget*>(face()) != nullptr; }));
    waitForCard();
    EXPECT_TRUE(testutil::waitUntil(
        [&] { return toasts.size() == 1 && !rows(face(), "memberCardRow").filter(text("str_chuzhiedu")).isEmpty(); }));
    EXPECT_EQ(child<QLabel>(face(), "memberCardPhone")->text(), "139****9000");
    const QStringList shown = rows(face(), "memberCardRow");
    EXPECT_TRUE(shown.filter(text("str_xiaofeijine")).isEmpty());
    EXPECT_TRUE(shown.filter(text("str_xiaofeicishu")).isEmpty());
    EXPECT_TRUE(shown.filter(text("str_chongzhicishu")).isEmpty());
    EXPECT_FALSE(shown.filter(text("str_chuzhiedu")).isEmpty());
    EXPECT_EQ(toasts, QStringList({"totals down"}));
}

TEST_F(MemberPane, PaneGoneWhileTheCardAsksTouchesNothing)
{
    logIn(chen());
    answerMember(chen());
    stub.on("GET", "weChatMember/getForm", [](const BackOfficeStub::Request&) {
        Reply r = Reply::envelope(Json::array(), 0);
        r.delayMs = 300;
        return r;
    });
    build();
    ASSERT_TRUE(testutil::waitUntil([this] { return count("weChatMember/getForm") > 0; }));
    pane.reset();
    // The late answer goes out and finds the pane gone.
    ASSERT_TRUE(testutil::waitUntil([this] { return stub.pending() == 0; }));
    EXPECT_TRUE(testutil::holdsFor([&] { return toasts.isEmpty(); }, 100));
}

TEST_F(MemberPane, ARefundShowsOnlyTheMemberOfTheOrderRefunded)
{
    // Chen Jia is the customer at the till; the order refunded had no member, then Lim Wei.
    answerMember(chen());
    ASSERT_NO_FATAL_FAILURE(logIn(chen()));
    refund = true;
    std::optional<MemberInfoBean> ofOrder;
    host.refundMember = [&ofOrder] { return ofOrder; };
    build();
    EXPECT_NE(qobject_cast<MemberLoginWidget*>(face()), nullptr) << "her card on a refund that is not hers";
    EXPECT_EQ(pane->findChild<MemberInfoWidget*>(), nullptr);

    MemberInfoBean lim;
    lim.id = 5003;
    lim.name = QStringLiteral("Lim Wei");
    lim.phone = QStringLiteral("13900139002");
    ofOrder = lim;
    pane->rebuild();
    ASSERT_TRUE(testutil::waitUntil([this] { return qobject_cast<MemberInfoWidget*>(face()) != nullptr; }));
    EXPECT_EQ(child<QLabel>(face(), "memberCardName")->text(), QStringLiteral("Lim Wei"));
    EXPECT_EQ(face()->findChild<QPushButton*>(QStringLiteral("memberCardLogout")), nullptr) << "only shown";
    EXPECT_TRUE(member->isMemberLogin()) << "the customer at the till stays";
}
