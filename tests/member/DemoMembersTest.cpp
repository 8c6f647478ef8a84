// The member dialogs against the in-process demo back office, as a newcomer tries them:
// the list by pages and search, a member registered and found and edited, the points rule,
// and the demo's own member rules (taken phones, the recharge credit of a saved order).
#include "MemberFixture.h"

#include "common/DetachedTask.h"
#include "routes/common/member/MemberRequests.h"
#include "routes/base/SmartRefreshListWidget.h"
#include "routes/member/MemberArchivesDialog.h"
#include "routes/member/MemberRegisterAndModifyDialog.h"
#include "support/DemoOnStub.h"
#include "utils/Clock.h"
#include "utils/StringUtil.h"
#include "widgets/input/CommonEditTextWidget.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

class MemberDemo : public MemberTest {
protected:
    void SetUp() override
    {
        MemberTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo, nullptr, &token));
    }
    void TearDown() override
    {
        Clock::set({});
        MemberTest::TearDown();
    }

    Json call(const QByteArray& method, const QString& path, DemoBackOffice::Query query = {}, const Json& body = {})
    {
        return demo->answer(method, path, query, body, token).body;
    }

    QStringList phones(QWidget* dialog)
    {
        QStringList out;
        for (QWidget* row : dialog->findChildren<QWidget*>("memberArchivesRow"))
            if (!row->isHidden())
                out << row->property("cells").toStringList().value(0);
        return out;
    }

    void scrollToEnd(MemberArchivesDialog* dialog)
    {
        auto* list = child<SmartRefreshListWidget>(dialog, "memberArchivesRefresh");
        QScrollBar* bar = list->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QWidget* viewport = list->scrollArea()->viewport();
        const QPointF at = viewport->rect().center();
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }

    std::unique_ptr<DemoBackOffice> demo;
    QByteArray token;
};

// A member kept without their phone whole (a parked sale) is read again by id and masked phone:
// the member of that id, not another whose phone masks alike or ends alike; none for an id the
// mask does not lead to.
TEST_F(MemberDemo, AMemberKeptByIdAndMaskedPhoneIsReadAgain)
{
    const struct {
        const char* name;
        qint64 id;
        const char* masked;
        std::optional<qint64> found;
    } cases[] = {{"Chen Jia", 5001, "139****9000", 5001},
                 {"another id behind the same mask", 5002, "139****9000", std::nullopt},
                 {"the last digits of nobody", 5001, "139****0000", std::nullopt},
                 {"no digits kept", 5001, "****", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<MemberInfoBean> read
            = QCoro::waitFor(memberrequests::findAgain(c.id, QString::fromLatin1(c.masked)));
        EXPECT_EQ(read ? read->id : std::nullopt, c.found);
    }
    // Asked by the phone's last digits only, never whole.
    for (const BackOfficeStub::Request& r : stub.requests(QStringLiteral("EsMember/list")))
        EXPECT_EQ(r.query.queryItemValue(QStringLiteral("key")).size(), 4) << r.query.toString().toStdString();
}

// A sale parked with Goh Siew Ling, whom this run never logged in (the till started again since): kept
// by id and masked phone, she is read again from the demo and logged in, and only that
// member: an id her mask does not lead to logs nobody in and says so.
TEST_F(MemberDemo, AParkedMemberComesBackByIdWithoutTheirPhone)
{
    toasts.clear();
    member->loginAgain(5099, QStringLiteral("139****9005"));
    ASSERT_TRUE(testutil::waitUntil([this] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last(), Messages::text(QStringLiteral("str_cxhyxxyc")));
    EXPECT_FALSE(member->isMemberLogin());

    member->loginAgain(5006, QStringLiteral("139****9005"));
    ASSERT_TRUE(testutil::waitUntil([this] { return member->isMemberLogin(); })) << toasts.join(u'|').toStdString();
    EXPECT_EQ(member->loggedInId(), 5006);
    EXPECT_EQ(member->memberInfo()->name, QStringLiteral("Goh Siew Ling"));
    // Asked by the last digits, then read whole by the phone the list gave.
    EXPECT_EQ(stub.requests(QStringLiteral("EsMember/list")).last().query.queryItemValue(QStringLiteral("key")),
              QStringLiteral("9005"));
}

// A member parked, then 55 newer members whose phones hold her last four digits: the first page
// of the list holds none of her, and she comes back all the same. Members whose phones have 5 or
// 8 digits, masked down to their last two, come back too, past every member ending alike.
TEST_F(MemberDemo, AParkedMemberComesBackWhoeverSharesTheirDigitsAndWhateverTheirPhonesLength)
{
    // Registered before the others, so listed after them (the newest come first); never logged
    // in this run, as after a restart.
    const struct {
        const char* phone;
        const char* masked;
    } parked[] = {{"13911119005", "139****9005"}, {"61230705", "61****05"}, {"70305", "****05"}};
    std::vector<qint64> ids;
    for (const auto& p : parked) {
        call("POST", QStringLiteral("EsMember/register"), {},
             Json{{"shopId", 101}, {"phone", p.phone}, {"name", p.phone}});
        const Json read = call("GET", QStringLiteral("EsMember/findByPhone/101/") + QLatin1String(p.phone));
        ASSERT_TRUE(read["data"]["id"].is_number_integer()) << read.dump();
        ASSERT_EQ(StringUtil::maskPhone(QString::fromLatin1(p.phone)), QLatin1String(p.masked));
        ids.push_back(read["data"]["id"].get<qint64>());
    }
    for (int i = 0; i < 55; ++i) {
        const QString phone = QStringLiteral("1370%1").arg(i, 3, 10, QLatin1Char('0')) + QStringLiteral("9005");
        const Json added = call("POST", QStringLiteral("EsMember/register"), {},
                                Json{{"shopId", 101}, {"phone", phone.toStdString()}, {"name", "Newer"}});
        ASSERT_EQ(added.value("code", Json()), Json(0)) << added.dump();
    }

    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(parked[i].masked);
        stub.clear();
        member->loginAgain(ids[i], QString::fromLatin1(parked[i].masked));
        ASSERT_TRUE(testutil::waitUntil([&] { return member->loggedInId() == ids[i]; }))
            << toasts.join(u'|').toStdString();
        EXPECT_EQ(member->memberInfo()->phone, QString::fromLatin1(parked[i].phone));
        // Past the first page, searched by the digits the mask shows, never the phone whole.
        const auto asked = stub.requests(QStringLiteral("EsMember/list"));
        ASSERT_GE(asked.size(), 2);
        for (const BackOfficeStub::Request& r : asked)
            EXPECT_EQ(r.query.queryItemValue(QStringLiteral("key")),
                      QString::fromLatin1(parked[i].masked).section(QLatin1Char('*'), -1));
    }
    EXPECT_TRUE(toasts.filter(Messages::text(QStringLiteral("str_cxhyxxyc"))).isEmpty());
}

} // namespace

TEST_F(MemberDemo, ListShowsTwentyThenTheRestAndRegisteredMembersAreFoundAndEdited)
{
    Clock::set([] { return QDateTime(QDate(2026, 6, 15), QTime(9, 0)).toMSecsSinceEpoch(); });
    startDetached(MemberArchivesDialog::show(&nav), nullptr, QStringLiteral("test"));
    auto* list = waitForDialog<MemberArchivesDialog>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return phones(list).size() == 20; }));
    scrollToEnd(list);
    ASSERT_TRUE(testutil::waitUntil([&] { return phones(list).size() == 27; }));
    EXPECT_EQ(stub.requests("EsMember/list").last().query.queryItemValue("page"), "2");

    // Register one with the proposed expiry: two years on.
    click(child<QPushButton>(list, "memberArchivesRegister"));
    auto* form = waitForDialog<MemberRegisterAndModifyDialog>();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return !form->findChildren<QLineEdit*>("memberAttrInput").isEmpty(); }));
    EXPECT_EQ(child<QPushButton>(form, "memberFormExpiryDate")->text(), "2028-06-15");
    // The demo's form requires a gender, and none shows chosen until one is tapped.
    QPushButton* female = tapGender(form, "memberFormFemale");
    ASSERT_TRUE(female && female->isChecked());
    const QList<QLineEdit*> inputs = form->findChildren<QLineEdit*>("memberAttrInput");
    QTest::keyClicks(inputs[0], "13900139000"); // taken
    QTest::keyClicks(inputs[1], "Demo Newcomer");
    click(child<QPushButton>(form, "memberFormSubmit"));
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains("This phone number is already a member"); }));
    QTest::keyClick(inputs[0], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(inputs[0], "13511112222");
    click(child<QPushButton>(form, "memberFormSubmit"));
    ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<MemberRegisterAndModifyDialog*>() == nullptr; }));
    ASSERT_TRUE(testutil::waitUntil([&] { return phones(list).value(0) == "13511112222"; }));

    QTest::keyClicks(child<CommonEditTextWidget>(list, "memberArchivesSearch")->editor(), "1351111");
    ASSERT_TRUE(testutil::waitUntil([&] { return phones(list) == QStringList{"13511112222"}; }));

    startDetached(MemberRegisterAndModifyDialog::show(&nav, MemberRegisterAndModifyDialog::Mode::modify,
                                                      QStringLiteral("13511112222")),
                  nullptr, QStringLiteral("test"));
    auto* edit = waitForDialog<MemberRegisterAndModifyDialog>();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return !edit->findChildren<QLineEdit*>("memberAttrInput").isEmpty(); }));
    EXPECT_EQ(child<QPushButton>(edit, "memberFormExpiryDate")->text(), "2028-06-15");
    QLineEdit* name = edit->findChildren<QLineEdit*>("memberAttrInput")[1];
    EXPECT_EQ(name->text(), "Demo Newcomer");
    QTest::keyClicks(name, " Tan");
    click(child<QPushButton>(edit, "memberFormSubmit"));
    ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<MemberRegisterAndModifyDialog*>() == nullptr; }))
        << toasts.join('|').toStdString();
    const Json found = call("GET", QStringLiteral("EsMember/findByPhone/101/13511112222"))["data"];
    EXPECT_EQ(found["name"], "Demo Newcomer Tan");
    EXPECT_EQ(found["integralTime"], "2028-06-15");
    EXPECT_EQ(found["memberLevelName"], "Silver");
}

TEST_F(MemberDemo, DemoRulesForListsPointsAndRechargeCredit)
{
    DemoBackOffice::Query query;
    query.insert(QStringLiteral("shopId"), QStringLiteral("101"));
    query.insert(QStringLiteral("page"), QStringLiteral("1"));
    query.insert(QStringLiteral("size"), QStringLiteral("20"));
    query.insert(QStringLiteral("key"), QStringLiteral("1390013900"));
    Json page = call("GET", QStringLiteral("EsMember/list"), query)["data"];
    EXPECT_EQ(page["totalSizes"], 10);
    for (const Json& row : page["content"])
        EXPECT_NE(row["phone"].get<std::string>().find("1390013900"), std::string::npos);
    const Json chenRow = page["content"].back();
    EXPECT_EQ(chenRow["phone"], "13900139000");
    EXPECT_EQ(chenRow["gender"], "2"); // "sex" 0
    EXPECT_EQ(chenRow["givenBalance"], 30);

    query.insert(QStringLiteral("isDeposit"), QStringLiteral("true"));
    page = call("GET", QStringLiteral("EsMember/list"), query)["data"];
    EXPECT_EQ(page["totalSizes"], 3);

    DemoBackOffice::Query points;
    points.insert(QStringLiteral("point"), QStringLiteral("100"));
    EXPECT_EQ(call("GET", QStringLiteral("ActivityMemberActivity/searchPointRule"), points)["data"], 1.0);
    EXPECT_EQ(call("GET", QStringLiteral("SmallSetting/getShopInfo"))["data"]["loginType"], 1);
    EXPECT_EQ(call("GET", QStringLiteral("EsMember/getShopMemberGrowthSetting"))["data"]["bonusTime"], 2);

    // A recharge of 100 + 20 gift credits the member once, whatever was handed over.
    const Json recharge{{"macNo", "mac-1"},     {"createTime", "2026-06-15 09:00:00"},
                        {"orderType", 2},       {"memberId", 5001},
                        {"totalPrice", 100.0},  {"paidAmount", 100.0},
                        {"givenBalance", 20.0}, {"receivedAmount", 200.0}};
    call("POST", QStringLiteral("OrderOffline/save"), {}, recharge);
    call("POST", QStringLiteral("OrderOffline/save"), {}, recharge);
    const Json chenAfter = call("GET", QStringLiteral("EsMember/findByPhone/101/13900139000"))["data"];
    EXPECT_EQ(chenAfter["balance"], 300.5);
    EXPECT_EQ(chenAfter["giveBalance"], 50.0);
}

TEST_F(MemberDemo, ARechargeCreditsTheCardOnceItIsPaid)
{
    const auto card = [this](const char* phone) {
        const Json m = call("GET", QStringLiteral("EsMember/findByPhone/101/") + QString::fromLatin1(phone))["data"];
        return std::pair<double, double>{m.value("balance", 0.0), m.value("giveBalance", 0.0)};
    };
    // By card (saved waiting for its money), then the same attempt paid in cash: credited once
    // when it is paid, and the gift is added, never taken off.
    Json byCard{{"macNo", "mac-1"},     {"createTime", "2026-06-15 10:00:00"},
                {"orderType", 2},       {"memberId", 5007},
                {"totalPrice", 100.0},  {"paidAmount", 100.0},
                {"givenBalance", 20.0}, {"payWay", 6}};
    const Json waiting = call("POST", QStringLiteral("OrderOffline/save"), {}, byCard)["data"];
    EXPECT_EQ(waiting["isPay"], 0);
    EXPECT_FALSE(waiting.contains("memberBalance"));
    EXPECT_EQ(card("13900139006"), (std::pair<double, double>{50.0, 5.0}));
    byCard["payWay"] = 1;
    const Json paid = call("POST", QStringLiteral("OrderOffline/save"), {}, byCard)["data"];
    EXPECT_EQ(paid["isPay"], 1);
    EXPECT_EQ(paid["memberBalance"], 175.0);
    call("POST", QStringLiteral("OrderOffline/save"), {}, byCard);
    EXPECT_EQ(card("13900139006"), (std::pair<double, double>{150.0, 25.0}));

    // By mobile: credited once its payment is marked, and its record says what the card holds.
    const Json byMobile{{"macNo", "mac-1"},    {"createTime", "2026-06-15 10:05:00"},
                        {"orderType", 2},      {"memberId", 5008},
                        {"totalPrice", 50.0},  {"paidAmount", 50.0},
                        {"givenBalance", 0.0}, {"payWay", 2}};
    const Json mobile = call("POST", QStringLiteral("OrderOffline/save"), {}, byMobile)["data"];
    EXPECT_EQ(card("13900139007"), (std::pair<double, double>{100.0, 10.0}));
    DemoBackOffice::Query order;
    order.insert(QStringLiteral("orderId"), QString::number(mobile["id"].get<qint64>()));
    call("PUT", QStringLiteral("OrderOffline/updateOrderPayStatus"), order);
    EXPECT_EQ(card("13900139007"), (std::pair<double, double>{150.0, 10.0}));
    DemoBackOffice::Query info;
    info.insert(QStringLiteral("id"), QString::number(mobile["id"].get<qint64>()));
    EXPECT_EQ(call("GET", QStringLiteral("OrderOffline/info"), info)["data"]["memberBalance"], 160.0);
    EXPECT_EQ(card("13900139007"), (std::pair<double, double>{150.0, 10.0}));
}
