// The shop list: which shops are listed, the create button, invitations and the binding
// sequence that ends on "/main".
#include "ShellFixture.h"

#include "routes/account/ShopListPage.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/main/MainPage.h"

#include <QPushButton>

using namespace shelltest;

namespace {

// Drives the shop list page against the stub back office, from the signed-in preferences SetUp()
// stores to the requests, toasts and preferences that result. Tests register their stub answers
// first, because open() already loads the shops and the invitations. They then call the page's
// handlers directly, answer its alerts by mouse click and read what the stub recorded. toasts is
// never emptied within a test, so a check that a text is absent covers every window opened so far.
class ShopList : public ShellFixture {
protected:
    void SetUp() override
    {
        // Must come first: the base switches to a fresh preference file, so values stored earlier
        // would be lost.
        ShellFixture::SetUp();
        SpUtil::putString(QStringLiteral("userPhone"), QStringLiteral("13800138000"));
        SpUtil::putInt(QStringLiteral("userId"), 7);
        SpUtil::putString(QStringLiteral("accessToken"), QStringLiteral("tok-1"));
    }
    ShopListPage* open()
    {
        page = openOn(new ShopListPage);
        // Needs the window's overlay slot, so it can only follow openOn(); toasts shown before
        // this point are not recorded.
        recordToasts();
        // A recorded request only shows that the list was asked for. The blocking overlay must
        // also be gone, and allAnswered() then takes in the remaining replies, so tests may check
        // at once that something did not happen.
        EXPECT_TRUE(testutil::waitUntil([this] {
            return !stub.requests(QStringLiteral("EsShop/hqShopListContainHq")).isEmpty() && !slot()->isBlocking();
        }));
        EXPECT_TRUE(allAnswered());
        return page;
    }
    // Presses the button at position of the alert on top.
    bool answerDialog(int position)
    {
        ShowAlertDialog* dialog = nullptr;
        // The result of the wait is not needed: on a timeout dialog stays null and the next check
        // returns false. In these tests position 0 cancels and position 1 confirms.
        testutil::waitUntil([&] { return (dialog = window->findChild<ShowAlertDialog*>()) != nullptr; });
        if (!dialog || dialog->buttons().size() <= position)
            return false;
        QTest::mouseClick(dialog->buttons()[position], Qt::LeftButton);
        return true;
    }
    QList<qint64> listedIds() const
    {
        QList<qint64> ids;
        // A shop without an id shows up as -1 and fails the comparison instead of dropping out
        // unnoticed.
        for (const auto& s : page->shops())
            ids << s.shopId.value_or(-1);
        return ids;
    }

    // Set by open() and valid only while that window lives; after window.reset() it must not be
    // used until the next open().
    ShopListPage* page = nullptr;
};

} // namespace

TEST_F(ShopList, ListsShopsWithoutTheHeadOfficeAndDecidesOnTheCreateButton)
{
    struct Case {
        const char* name;
        Json envelope;
        QList<qint64> ids;
        bool canCreate;
    };
    // In the first case shop 5 equals its hqId and is left out, 6 stays, and the entry without a
    // shopId is listed under its id 7. Of these answers only the one with isBoss 1 takes the
    // create button away; an empty or malformed list keeps it.
    const Case cases[] = {
        {"head office left out, id stands in",
         Json{{"code", 0},
              {"data",
               Json::array({Json{{"shopId", 5}, {"hqId", 5}}, Json{{"shopId", 6}, {"hqId", 5}},
                            Json{{"id", 7}, {"hqId", 5}}})}},
         {6, 7},
         true},
        {"boss of one shop", Json{{"code", 0}, {"data", Json::array({shop(6, 5, 1), shop(7, 5, 0)})}}, {6, 7}, false},
        {"no shops yet", Json{{"code", 1202}, {"msg", "no shop"}}, {}, true},
        {"data not an array", Json{{"code", 0}, {"data", {{"x", 1}}}}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stub.onJson("GET", "EsShop/hqShopListContainHq", c.envelope);
        open();
        EXPECT_EQ(listedIds(), c.ids);
        EXPECT_EQ(page->canCreate(), c.canCreate);
        EXPECT_EQ(page->createButton()->isVisible(), c.canCreate);
        // Code 1202 means an empty list, not an error, so its message must not reach the user.
        EXPECT_FALSE(toasts.contains(QStringLiteral("no shop")));
        const auto sent = stub.requests(QStringLiteral("EsShop/hqShopListContainHq"));
        EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("username")), QStringLiteral("13800138000"));
        EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("size")), QStringLiteral("9999"));
        // The window goes before the record is emptied, so that sent[0] of the next round is that
        // round's own request.
        window.reset();
        stub.clear();
    }
}

TEST_F(ShopList, BindingReleasesTheOldBindingThenBindsAndEntersMain)
{
    stub.onJson("GET", "EsShopMac/bindInfo", Json{{"code", 0}, {"data", {{"id", 31}, {"shop_id", 9}}}});
    open();
    ASSERT_EQ(listedIds(), (QList<qint64>{11, 12}));
    // Row 0 is shop 11, since head office 10 is not listed.
    page->onShopTapped(0);
    ASSERT_TRUE(answerDialog(1));
    ASSERT_TRUE(testutil::waitUntil([this] { return topAs<MainPage>() != nullptr; }));

    // Other requests run in between, such as updateShopId, so only the binding calls and the
    // handover are compared, in the order they arrived.
    QStringList sequence;
    for (const QString& p : paths())
        if (p.contains(QLatin1String("EsShopMac")) || p.contains(QLatin1String("EsHandover/add")))
            sequence << p;
    EXPECT_EQ(sequence,
              (QStringList{"GET EsShopMac/bindInfo", "POST EsShopMac/unbundled", "POST EsShopMac/bind",
                           "POST EsHandover/add"}));
    // The terminal number is sent as the Base64 form of the stored device id.
    const QString macNo = SpUtil::getString(QStringLiteral("deviceId")).has_value()
        ? QString::fromLatin1(SpUtil::getString(QStringLiteral("deviceId"))->toUtf8().toBase64())
        : QString();
    // The release carries the binding's id 31 in its shopId field, not the shop_id 9 of the same
    // answer.
    EXPECT_EQ(stub.requests(QStringLiteral("EsShopMac/unbundled"))[0].json(),
              (Json{{"shopId", 31}, {"macNo", macNo.toStdString()}, {"status", 2}}));
    EXPECT_EQ(stub.requests(QStringLiteral("EsShopMac/bind"))[0].json(),
              (Json{{"shopId", 11}, {"macNo", macNo.toStdString()}, {"status", 1}, {"macType", 2}, {"systemType", 2}}));
    EXPECT_EQ(SpUtil::getInt(QStringLiteral("shopId")), 11);
    EXPECT_EQ(SpUtil::getBool(QStringLiteral("isLogin"), false), true);
}

TEST_F(ShopList, UnboundTerminalBindsAtOnceAndFailuresStopTheSequence)
{
    // bindInfo answers 1203 by default: no toast, straight to the bind.
    stub.onJson("*", "updateShopId", Json{{"code", 500}, {"msg", "update refused"}});
    open();
    page->onShopTapped(1);
    ASSERT_TRUE(answerDialog(1));
    // The refusal comes after the bind and before the handover, so this toast marks the point
    // where the sequence stops.
    ASSERT_TRUE(testutil::waitUntil([this] { return toasts.contains(QStringLiteral("update refused")); }));
    EXPECT_FALSE(toasts.contains(QStringLiteral("not bound")));
    EXPECT_TRUE(stub.requests(QStringLiteral("EsShopMac/unbundled")).isEmpty());
    EXPECT_EQ(stub.requests(QStringLiteral("EsShopMac/bind")).size(), 1);
    EXPECT_TRUE(stub.requests(QStringLiteral("EsHandover/add")).isEmpty());
    EXPECT_EQ(topPage(), page);
    EXPECT_EQ(SpUtil::getBool(QStringLiteral("isLogin"), false), false);
    // Row 1 is shop 12; the choice outlives the failure.
    EXPECT_EQ(page->selectedShop()->shopId, 12);
}

TEST_F(ShopList, CancellingTheBindQuestionSendsNothing)
{
    open();
    // Drops the requests made while opening, so whatever is recorded later stems from the tap.
    stub.clear();
    page->onShopTapped(0);
    ASSERT_TRUE(answerDialog(0));
    ASSERT_TRUE(allAnswered());
    EXPECT_TRUE(stub.requests().isEmpty());
}

TEST_F(ShopList, InvitationsAreAcceptedAtOnceAndRefusedOnlyAfterAsking)
{
    const Json invitation{{"id", 3}, {"shopId", 21}, {"name", "Harbour Tea"}, {"empName", "Lin"}};
    stub.onJson("GET", "EsShopEmployee/employeeInfo", Json{{"code", 0}, {"data", Json::array({invitation})}});
    open();
    ASSERT_EQ(page->invitations().size(), 1);
    EXPECT_TRUE(page->invitationSection()->isVisible());

    // Refuse, then cancel: nothing is sent.
    stub.clear();
    page->onInvitationButton(3, 21);
    ASSERT_TRUE(answerDialog(0));
    ASSERT_TRUE(allAnswered());
    EXPECT_TRUE(stub.requests(QStringLiteral("EsShopEmployee/updateStatus")).isEmpty());

    struct Case {
        int operation;
        const char* status;
        const char* toastKey;
    };
    // Operation 3 refuses and 1 accepts. The number travels as the status in the query, while the
    // body carries the status name.
    const Case cases[]
        = {{3, "EMPLOYEE_STATUS_REFUSED", "str_jujuewanchen"}, {1, "EMPLOYEE_STATUS_NEW", "str_jieshouwanchen"}};
    for (const Case& c : cases) {
        stub.clear();
        page->onInvitationButton(c.operation, 21);
        if (c.operation == 3) {
            ASSERT_TRUE(answerDialog(1));
        }
        // A finished update reloads both lists. The record was emptied at the start of the round,
        // so one request of each is exactly that reload.
        ASSERT_TRUE(testutil::waitUntil([this] {
            return stub.requests(QStringLiteral("EsShop/hqShopListContainHq")).size() == 1
                && stub.requests(QStringLiteral("EsShopEmployee/employeeInfo")).size() == 1;
        }));
        const auto sent = stub.requests(QStringLiteral("EsShopEmployee/updateStatus"));
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].method, QByteArray("PUT"));
        EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("userId")), QStringLiteral("7"));
        EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("shopId")), QStringLiteral("21"));
        EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("status")), QString::number(c.operation));
        EXPECT_EQ(
            sent[0].json(),
            (Json{
                {"shopId", 21}, {"username", "13800138000"}, {"userId", 7}, {"code", nullptr}, {"status", c.status}}));
        EXPECT_TRUE(toasts.contains(Messages::text(QString::fromLatin1(c.toastKey))));
    }

    // No invitations left: the section hides.
    stub.onJson("GET", "EsShopEmployee/employeeInfo", Json{{"code", 1007}, {"msg", "none"}});
    page->queryInvitationInfo();
    // The page still held one invitation, so an empty list proves that the 1007 answer was taken
    // in.
    ASSERT_TRUE(testutil::waitUntil([this] { return page->invitations().isEmpty(); }));
    EXPECT_FALSE(page->invitationSection()->isVisible());
    EXPECT_FALSE(toasts.contains(QStringLiteral("none")));
}
