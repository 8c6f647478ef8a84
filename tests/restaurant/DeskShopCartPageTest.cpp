// The table cart page in a window against the stub back office: its start (diner keypad or
// order read-back and the table's member), the member binding by tab, leaving, the diner
// keypad, the joint-group grid, the goods blocks and rows, the pane's totals and the
// operation buttons' rules; screenshots of a single table and a joint group.
#include "RestaurantFixture.h"
#include "support/TimedKeys.h"

#include "support/OverlayAnswers.h"

#include "languagepack/Messages.h"
#include "routes/base/OverlaySlot.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/TapArea.h"
#include "routes/cashier/common/CommonToastDialog.h"
#include "routes/cashier/restaurant/DeskGrideWidget.h"
#include "routes/cashier/restaurant/DeskNumKeyBoardWidget.h"
#include "routes/cashier/restaurant/DeskShopCartPage.h"
#include "routes/cashier/restaurant/OrderGroupItemWidget.h"
#include "routes/cashier/restaurant/RestaurantGoodsItemWidget.h"
#include "routes/cashier/retail/ShopCartGoodsItemWidget.h"
#include "routes/common/PostAttempts.h"
#include "routes/main/HomePageController.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/SizeAdapter.h"
#include "utils/NumberUtil.h"
#include "widgets/input/TextFieldController.h"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>

#include <nlohmann/json.hpp>

#include <string_view>

namespace {

// Swipes from 10 px inside the right edge at half height by dx pixels, so a negative dx pulls to
// the left. The path is cut into five moves: with dx = -300 they land 60, 120, 180, 240 and 300 px
// left of the press, and the release falls on the last of these points.
void drag(QWidget* w, int dx)
{
    const QPoint from(w->width() - 10, w->height() / 2);
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 5; ++step) {
        // A move changes no button, hence NoButton, but the left one must be listed as held or the
        // widget would see a plain hover. The global position stays at the press point in all five
        // events; the local position is what travels.
        QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(dx * step / 5, 0)), w->mapToGlobal(QPointF(from)),
                         Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(w, &move);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, from + QPoint(dx, 0));
}

// A dish with its updateType set. BlockTitlesAndHiddenBlocks relies on the difference: a line with
// 1 is shown in its block, lines with 2 or 3 are not.
GoodsBean line(qint64 id, double price, double number, std::optional<qint64> updateType = 1)
{
    GoodsBean g = dish(id, price, number);
    g.updateType = updateType;
    return g;
}

// Tests arrange the cart first with single(), jointGroup() or cart->deskList, and call open()
// after that, because open() takes its copy of the tables at its very start and puts that copy
// back once the page has read its orders.
class DeskShopCartPageTest : public RestaurantPageTest {
protected:
    void SetUp() override
    {
        RestaurantPageTest::SetUp();
        // These four writes get a plain success with no data, so the page's flows can run through.
        // The tests then judge the requests by their count and content; a test that needs another
        // answer registers it again later.
        ok("PUT", QStringLiteral("EsShopDesk/editStatus"), nullptr);
        ok("PUT", QStringLiteral("EsShopDesk/bindMember"), nullptr);
        ok("PUT", QStringLiteral("EsShopDesk/clearMember"), nullptr);
        ok("POST", QStringLiteral("OrderPre/save"), nullptr);
        // Whatever phone number is looked up, the member found is 5001; the binding test expects
        // this same id in the query of bindMember.
        stub.on("GET", "EsMember/findByPhone/*", [](const BackOfficeStub::Request&) {
            return Reply::envelope(Json{{"id", 5001}, {"phone", "13900139000"}, {"name", "Chen"}, {"status", 1}}, 0);
        });
        // Stands in for the ticket printer: each call leaves one record, in the order of the
        // calls, with 0 for an id or handle type that was not set.
        cart->singleDeskMakeOrderPrint = [this](const DeskModel& desk, std::optional<QString>, bool) {
            printed.push_back({desk.id.value_or(0), desk.handleType.value_or(0)});
        };
    }
    // Clears the pointer before the base class takes its objects down. The assignment does not
    // delete the page.
    void TearDown() override
    {
        page = nullptr;
        RestaurantPageTest::TearDown();
    }

    // Pushes the table cart page on navigator 7004. The page reads the (empty) pre-orders of
    // the stub; the cart then gets back the lines it held before.
    void open()
    {
        // Copied before the page exists, since its read of the stub's orders changes what the cart
        // holds.
        const std::vector<DeskModel> arranged = cart->deskList;
        // A test may open the page several times, so the wait below looks for more reads than
        // before; a fixed count would be met by an earlier opening.
        const int reads = count("OrderPre/find");
        // Made on the first call and used again by later ones. The plain widget at the bottom
        // gives the navigator something to fall back on when the page is popped.
        if (!pane) {
            pane = new PaneNavigator(DeskShopCartPage::kRestaurantNavigatorId);
            nav.push(pane);
            pane->push(new QWidget);
        }
        page = new DeskShopCartPage;
        // The result handed over when the page leaves ends up in popped, which is how the tests
        // tell that a table was left.
        pane->push(page)->onResult(pane, [this](const QVariant& r) { popped = r; });
        // This helper returns void because the ASSERT macros leave the function with a bare
        // return. The page pointer is tested first, as it turns null should the page be destroyed
        // during the wait.
        ASSERT_TRUE(testutil::waitUntil([this] { return page && page->isBuildFinish(); }));
        ASSERT_TRUE(testutil::deliverPosted(2));
        ASSERT_TRUE(testutil::waitUntil([&] { return count("OrderPre/find") > reads; }));
        if (cart->isShowDinerKeyBoard()) {
            // A new table's keypad: its order is read under it, its arranged lines are none.
            ASSERT_TRUE(testutil::waitUntil([this] { return !OverlaySlot::of(&nav)->isBlocking(); }));
            ASSERT_TRUE(testutil::deliverPosted(2));
            return;
        }
        // The read's answer is taken in when its overlay comes down; only then are the arranged
        // tables put back, or the late answer would draw its rows over them.
        ASSERT_TRUE(testutil::waitUntil([this] { return !OverlaySlot::of(&nav)->isBlocking(); }));
        // Assigning the list tells nobody, so update() has to follow; the posted events are then
        // delivered to let the views draw the arranged lines before the test looks at them.
        cart->deskList = arranged;
        cart->update();
        ASSERT_TRUE(testutil::deliverPosted(2));
    }
    // Makes one table the whole cart. The lines of the given groups take over the table's id, so
    // each group must have its goods set. With no groups passed, whatever order groups the desk
    // already carries are left as they are.
    void single(DeskModel desk, std::vector<DeskOrderType> groups = {})
    {
        for (DeskOrderType& g : groups)
            for (GoodsBean& l : *g.goods)
                l.tableId = desk.id;
        if (!groups.empty())
            desk.orderGroups = std::move(groups);
        cart->deskList = {desk};
        cart->setCurDeskIndex(0);
    }
    // Builds a joint group: the virtual table 900 at index 0, then one member table for each entry
    // of perMember. Entry i sits at index i + 1 with id 205 + i, so entry 1 is table 206 at index
    // 2. The first is named T05 and all later ones T06.
    void jointGroup(std::vector<std::vector<GoodsBean>> perMember)
    {
        DeskModel virtualTable = table(900, "T05+T06", 1);
        virtualTable.isRelationDeskFlag = true;
        // The members below carry the same 900 in relationDesk; this shared value is what ties
        // them to the virtual table.
        virtualTable.relationDesk = 900;
        virtualTable.status = 3;
        cart->deskList = {virtualTable};
        for (std::size_t i = 0; i < perMember.size(); ++i) {
            DeskModel seat = table(qint64(205 + i), i == 0 ? "T05" : "T06", 1);
            seat.relationDesk = 900;
            seat.status = 3;
            seat.areaName = QStringLiteral("Terrace");
            // A member without lines gets no order groups at all, not a group with an empty list.
            if (!perMember[i].empty())
                seat.orderGroups = std::vector<DeskOrderType>{group(0, perMember[i], seat.id)};
            cart->deskList.push_back(seat);
        }
        cart->setCurDeskIndex(0);
    }
    // Searches everything below the navigator, hidden widgets included, and gives null when no
    // object has both this name and this type. A result therefore proves that a widget exists, not
    // that it can be seen.
    template <class T = QWidget>
    T* child(const QString& name) const
    {
        return nav.findChild<T*>(name);
    }
    // A missing label reads as an empty string, which lets a wait poll for a text before the label
    // has been built.
    QString labelText(const QString& name) const
    {
        auto* l = child<QLabel>(name);
        return l ? l->text() : QString();
    }
    // Keeps the order of findChildren, which follows the object tree and need not match the order
    // on screen.
    std::vector<OrderGroupItemWidget*> shownBlocks() const
    {
        std::vector<OrderGroupItemWidget*> out;
        for (auto* b : nav.findChildren<OrderGroupItemWidget*>())
            if (b->isVisible())
                out.push_back(b);
        return out;
    }
    // A tap on a button of the operation column (the tile inside a kept-in-place holder).
    void tap(const char* name)
    {
        QWidget* w = shown(name);
        ASSERT_NE(w, nullptr) << name;
        // The named widget may be the tap area itself or a holder around it. A click on the holder
        // would miss the button, so the tap area inside is looked up in that case.
        click(qobject_cast<TapArea*>(w) ? w : w->findChild<TapArea*>());
    }
    // Digits, signs and DEL are named with an underscore, as in dinerKey_DEL. The confirm key is
    // called dinerKeyConfirm without one, so tests fetch it through child().
    QWidget* keypadKey(const QString& key) const { return child(QStringLiteral("dinerKey_") + key); }
    // Grabs the whole navigator with whatever lies on top of the page. The folder is created when
    // needed, and a picture of the same name is overwritten.
    void saveArtifact(const QString& name)
    {
        QDir().mkpath(QStringLiteral(KORVANE_ARTIFACTS_DIR));
        nav.grab().save(QStringLiteral(KORVANE_ARTIFACTS_DIR) + QLatin1Char('/') + name, "PNG");
    }

    struct Print {
        qint64 tableId;
        qint64 handleType;
    };
    // Null until the first open(), then kept for the whole test, so that a test can pop a page and
    // open the next one on the same navigator.
    PaneNavigator* pane = nullptr;
    // Turns null by itself when the page is destroyed; several tests wait for exactly that to know
    // the page has gone.
    QPointer<DeskShopCartPage> page;
    // Stays invalid until the page hands back a result. A test that opens the page a second time
    // resets it first, or the old result would pass for the new one.
    QVariant popped;
    std::vector<Print> printed;
};

TEST_F(DeskShopCartPageTest, DinerKeypadKeys)
{
    // Typing 1, 2, 3 gives 12, because a third digit is dropped. Minus stops at 0, plus on an
    // empty field counts from nothing to 1, and the keys "." and "00" change nothing.
    const struct {
        QString start;
        QStringList keys;
        QString expected;
    } cases[] = {
        {"", {"1", "2", "3"}, "12"}, {"12", {"DEL"}, "1"}, {"1", {"+"}, "2"},
        {"0", {"-"}, "0"},           {"", {"-"}, ""},      {"", {"+"}, "1"},
        {"5", {"-"}, "4"},           {"", {"DEL"}, ""},    {"4", {"."}, "4"},
        {"4", {"00"}, "4"},
    };
    for (const auto& c : cases) {
        QString text = c.start;
        // The result of one key is the input of the next: pressKey keeps no state of its own and
        // needs no widget.
        for (const QString& key : c.keys)
            text = DeskNumKeyBoardWidget::pressKey(text, key);
        EXPECT_EQ(text, c.expected) << c.start.toStdString() << " + " << c.keys.join(',').toStdString();
    }
    EXPECT_EQ(DeskNumKeyBoardWidget::refusal(""), "str_desk_dinner_number_null_hint");
    EXPECT_EQ(DeskNumKeyBoardWidget::refusal("0"), "str_desk_dinner_number_is_zero_hint");
    EXPECT_EQ(DeskNumKeyBoardWidget::refusal("4"), "");
}

// Walks through the keypad from its preset to the saved count: two refused entries, one accepted,
// then a confirm without a change.
TEST_F(DeskShopCartPageTest, ANewTableAsksForItsDinersAndSavesTheCount)
{
    single(table(101, "A01")); // status 2, no diners, capacity 4
    open();
    auto* keypad = child<DeskNumKeyBoardWidget>("dinerKeypad");
    ASSERT_NE(keypad, nullptr);
    // The table has no diners yet, so the preset is its capacity.
    EXPECT_EQ(keypad->dinerText(), "4");
    EXPECT_TRUE(cart->isShowDinerKeyBoard());
    // Its order is read all the same: a table the map shows as just opened may hold one.
    EXPECT_EQ(count("OrderPre/find"), 1);
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join(u'|').toStdString();

    // Emptied, then typed: the keypad takes two digits; 0 and empty are refused.
    click(keypadKey("DEL"));
    // One DEL has emptied the preset 4, so this confirm meets an empty field. After the 0 is
    // refused it still stands there, which is why DEL is pressed again before the 4.
    click(child("dinerKeyConfirm"));
    EXPECT_EQ(toasts.last(), text("str_desk_dinner_number_null_hint"));
    click(keypadKey("0"));
    click(child("dinerKeyConfirm"));
    EXPECT_EQ(toasts.last(), text("str_desk_dinner_number_is_zero_hint"));
    click(keypadKey("DEL"));
    click(keypadKey("4"));
    EXPECT_EQ(labelText("dinerKeypadText"), "4");
    click(child("dinerKeyConfirm"));
    ASSERT_TRUE(testutil::waitUntil([this] { return count("EsShopDesk/editStatus") == 1; }));
    // The whole body is compared, so an additional field would fail the test too. The status goes
    // out as the 2 the table already had; saving diners does not move it.
    EXPECT_EQ(stub.requests("EsShopDesk/editStatus").last().json(),
              (Json{{"id", 101}, {"status", 2}, {"dinersNum", 4}}));
    EXPECT_FALSE(cart->isShowDinerKeyBoard());
    ASSERT_TRUE(testutil::waitUntil([this] { return labelText("tableDinerCount") == "4位"; }));
    // Still the one read made on opening: saving the count does not fetch the order again.
    EXPECT_EQ(count("OrderPre/find"), 1);

    // The same count again closes the keypad and sends nothing.
    click(child("tableDinerBlock"));
    ASSERT_NE(child<DeskNumKeyBoardWidget>("dinerKeypad"), nullptr);
    click(child("dinerKeyConfirm"));
    ASSERT_TRUE(testutil::deliverPosted(2));
    // A request that must not come cannot be waited for, so the count is watched for a while
    // instead. It stays at the 1 left by the first save.
    EXPECT_TRUE(testutil::holdsFor([this] { return count("EsShopDesk/editStatus") == 1; }, 100));
    EXPECT_FALSE(cart->isShowDinerKeyBoard());
}

// The table already names member 5001, so the page logs that member in without telling the back
// office to bind it again.
TEST_F(DeskShopCartPageTest, ATableWithDinersReadsItsOrderAndLogsItsMemberInWithoutABind)
{
    DeskModel desk = table(101, "A01");
    desk.dinersNum = 4;
    desk.memberId = 5001;
    desk.memberPhone = QStringLiteral("13900139000");
    single(desk);
    open();
    EXPECT_EQ(child<DeskNumKeyBoardWidget>("dinerKeypad"), nullptr);
    ASSERT_TRUE(testutil::waitUntil([this] { return member->isMemberLogin(); }));
    EXPECT_EQ(count("OrderPre/find"), 1);
    ASSERT_TRUE(testutil::deliverPosted(2));
    // The login finished above and its posted events were delivered, so a bind caused by it would
    // show up during this span.
    EXPECT_TRUE(testutil::holdsFor([this] { return count("EsShopDesk/bindMember") == 0; }, 100));

    // Leaving logs the member out and ends batch mode.
    cart->isBatch = true;
    pane->pop(1);
    ASSERT_TRUE(testutil::waitUntil([this] { return !page; }));
    EXPECT_FALSE(member->isMemberLogin());
    EXPECT_FALSE(cart->isBatch);
    ASSERT_TRUE(testutil::deliverPosted(2));
    // The logout caused by leaving must not reach the back office, or the table would lose its
    // member as soon as the cashier steps out. Logging out while the page stays open does send
    // clearMember, as the binding test shows.
    EXPECT_TRUE(testutil::holdsFor([this] { return count("EsShopDesk/clearMember") == 0; }, 100));
}

// A single table without diners would bring up the keypad here. The virtual table of a joint group
// has no count to ask for and goes straight to its orders.
TEST_F(DeskShopCartPageTest, AJointGroupWithoutDinersReadsAtOnce)
{
    jointGroup({{}, {}});
    open();
    EXPECT_EQ(child<DeskNumKeyBoardWidget>("dinerKeypad"), nullptr);
    ASSERT_TRUE(testutil::waitUntil([this] { return count("OrderPre/find") >= 1; }));
}

TEST_F(DeskShopCartPageTest, OnlyAMemberLoggedInOnTheRestaurantTabIsBound)
{
    DeskModel desk = table(101, "A01");
    desk.dinersNum = 2;
    single(desk);
    open();
    // The table page stays open underneath while another tab is current, so this login concerns a
    // different part of the program and must not touch the table.
    global.setCurrentMenuTabIndex(1);
    member->login(QStringLiteral("13900139000"));
    ASSERT_TRUE(testutil::waitUntil([this] { return member->isMemberLogin(); }));
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_TRUE(testutil::holdsFor([this] { return count("EsShopDesk/bindMember") == 0; }, 100));

    // Logged out while still on the other tab, so that the second login with the same phone starts
    // from a clean state and counts as a new one.
    member->logout();
    global.setCurrentMenuTabIndex(0);
    member->login(QStringLiteral("13900139000"));
    ASSERT_TRUE(testutil::waitUntil([this] { return count("EsShopDesk/bindMember") == 1; }));
    const auto bind = stub.requests("EsShopDesk/bindMember").last();
    // The ids travel in the query of the PUT, not in its body.
    EXPECT_EQ(bind.query.queryItemValue("id"), "101");
    EXPECT_EQ(bind.query.queryItemValue("memberId"), "5001");
    member->logout();
    ASSERT_TRUE(testutil::waitUntil([this] { return count("EsShopDesk/clearMember") == 1; }));
}

// Two conditions must hold together: the restaurant tab is current and the home page is resumed.
// The steps take away one at a time, and the field comes on again when both are back.
TEST_F(DeskShopCartPageTest, TheScannerFieldListensOnlyOnTheRestaurantTab)
{
    DeskModel desk = table(101, "A01");
    desk.dinersNum = 2;
    single(desk);
    open();
    EXPECT_TRUE(page->scanFieldController()->enabled);
    global.setCurrentMenuTabIndex(1);
    EXPECT_FALSE(page->scanFieldController()->enabled);
    // Resuming on another tab must not switch the field on, or two pages could take the same scan.
    home.onResume();
    EXPECT_FALSE(page->scanFieldController()->enabled);
    global.setCurrentMenuTabIndex(0);
    // Now the tab is right but the home page is paused, so the field stays off until onResume.
    home.onPause();
    EXPECT_FALSE(page->scanFieldController()->enabled);
    home.onResume();
    EXPECT_TRUE(page->scanFieldController()->enabled);
}

// A table rings no code: one scanned on its page with no editor open is answered by one notice
// that stays until it is closed, however many codes come meanwhile, never dropped unseen.
TEST_F(DeskShopCartPageTest, AScanAtATableIsAnsweredByANoticeThatStays)
{
    DeskModel desk = table(101, "A01");
    desk.dinersNum = 2;
    single(desk);
    open();
    auto* field = page->findChild<QWidget*>(QStringLiteral("tableScanField"));
    ASSERT_NE(field, nullptr);
    // The second scan starts 2000 after the time returned here, so its keys form a code of their
    // own and do not run on from the first.
    const qint64 at = timedkeys::scan(field, QStringLiteral("6901234560077"), 1000);
    CommonToastDialog* told = nullptr;
    // The predicate also stores the dialog it finds. The search starts at the navigator because
    // the notice is not necessarily a child of the page.
    ASSERT_TRUE(testutil::waitUntil([&] { return (told = nav.findChild<CommonToastDialog*>()) != nullptr; }));
    QStringList said;
    for (const CommonTextLabel* label : told->findChildren<CommonTextLabel*>())
        said << label->text();
    EXPECT_TRUE(said.contains(Messages::text(QStringLiteral("str_scan_not_at_table")))) << said.join('|').toStdString();
    timedkeys::scan(field, QStringLiteral("6901234560077"), at + 2000);
    EXPECT_TRUE(testutil::holdsFor([&] { return nav.findChildren<CommonToastDialog*>().size() == 1; }, 20));
    // Closing may destroy the dialog. The guarded pointer turns null then, so the last wait
    // accepts both a deleted and a hidden notice without touching a dead object.
    QPointer<CommonToastDialog> notice(told);
    // The buttons are looked up only after the dialog reports that it is built.
    ASSERT_TRUE(testutil::waitUntil([&] { return told->isBuildFinish(); }));
    QTest::mouseClick(told->buttons().value(0), Qt::LeftButton);
    ASSERT_TRUE(testutil::waitUntil([&] { return !notice || !notice->isVisible(); }));
}

TEST_F(DeskShopCartPageTest, TheGridOfAJointGroupSwitchesTables)
{
    // The heights fit 16 plus 73 for each started row of four tiles: no tile gives 16, four give
    // 16 + 73 = 89, and a fifth opens a second row for 162.
    EXPECT_EQ(DeskGrideWidget::gridDesignHeight(0), 16);
    EXPECT_EQ(DeskGrideWidget::gridDesignHeight(4), 89);
    EXPECT_EQ(DeskGrideWidget::gridDesignHeight(5), 162);

    // Four members and the virtual table make five tiles, which is the two-row height of 162
    // checked below.
    jointGroup({{dish(1, 10)}, {dish(2, 5)}, {}, {}});
    open();
    auto* name = child("tableNameButton");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->findChild<QLabel*>("tableName")->text(), "T05+T06");
    click(name);
    auto* grid = child<DeskGrideWidget>("deskGrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->findChild<QWidget*>("deskGridBlock")->height(), SizeAdapter::w(162));
    // The open grid raises the same flag as the diner keypad, so code that reads it cannot tell
    // the two panels apart.
    EXPECT_TRUE(cart->isShowDinerKeyBoard());

    // The current tile: same index, still an update; the panel closes.
    const int version = cart->version();
    click(grid->findChild<QWidget*>("deskGridTile_0"));
    ASSERT_TRUE(testutil::waitUntil([this] { return child<DeskGrideWidget>("deskGrid") == nullptr; }));
    EXPECT_EQ(cart->curDeskIndex(), 0);
    EXPECT_GT(cart->version(), version);
    EXPECT_FALSE(cart->isShowDinerKeyBoard());

    click(child("tableNameButton"));
    // Tile numbers are indexes into deskList: 0 is the virtual table, so tile 2 is the second
    // member, T06.
    click(child<DeskGrideWidget>("deskGrid")->findChild<QWidget*>("deskGridTile_2"));
    ASSERT_TRUE(testutil::waitUntil([this] { return cart->curDeskIndex() == 2; }));
    ASSERT_TRUE(testutil::waitUntil([this] { return labelText("tableName") == "T06"; }));

    // The name button closes the open panel; so does the area below the grid.
    click(child("tableNameButton"));
    ASSERT_NE(child<DeskGrideWidget>("deskGrid"), nullptr);
    click(child("tableNameButton"));
    ASSERT_TRUE(testutil::waitUntil([this] { return child<DeskGrideWidget>("deskGrid") == nullptr; }));
    click(child("tableNameButton"));
    // The former grid was removed on closing, so its pointer must be fetched anew. The panel
    // reaches further down than its block of tiles, and a point 5 px above its lower edge lies
    // outside them.
    grid = child<DeskGrideWidget>("deskGrid");
    click(grid, QPoint(grid->width() / 2, grid->height() - 5));
    ASSERT_TRUE(testutil::waitUntil([this] { return child<DeskGrideWidget>("deskGrid") == nullptr; }));
    EXPECT_FALSE(cart->isShowDinerKeyBoard());
    // Closing the panel without a choice leaves the table picked earlier, index 2, as the current
    // one.
    EXPECT_EQ(cart->curDeskIndex(), 2);
}

TEST_F(DeskShopCartPageTest, BlockTitlesAndHiddenBlocks)
{
    // The block is tested on its own, without page or cart; setGroup() and setDesk() can be called
    // on the same widget again and again, each replacing what it showed.
    OrderGroupItemWidget block;
    block.resize(560, 400);
    block.show();
    const auto title = [&block] { return block.findChild<QLabel*>("orderGroupTitle")->text(); };

    // Neither of the two lines is to be shown, so the block hides itself altogether and leaves no
    // bare title behind. The next group has one line left to show, which is enough to bring it
    // back.
    DeskOrderType gone = group(0, {line(1, 10, 1, 2), line(2, 10, 1, 3)});
    block.setGroup(gone, 0, false);
    EXPECT_FALSE(block.isVisible());

    DeskOrderType ordered = group(0, {line(1, 10, 1), line(2, 10, 1, 3)});
    block.setGroup(ordered, 0, false);
    EXPECT_TRUE(block.isVisible());
    EXPECT_EQ(title(), text("str_yixiadan"));
    EXPECT_TRUE(block.rows()[0]->isVisibleTo(&block));
    EXPECT_FALSE(block.rows()[1]->isVisibleTo(&block)); // a returned line keeps its place, unseen

    // A checked-out group in batch mode: no check box, the title 48 in.
    DeskOrderType paid = group(1, {line(1, 10, 1)});
    block.setGroup(paid, 0, true);
    EXPECT_EQ(title(), text("str_yijiezhang"));
    EXPECT_FALSE(block.findChild<QWidget*>("orderGroupCheck")->isVisibleTo(&block));
    EXPECT_EQ(block.findChild<QWidget*>("orderGroupCheck")->parentWidget()->layout()->itemAt(0)->widget()->width(),
              SizeAdapter::w(48));
    // A group not yet ordered can be ticked in batch mode, unlike the checked-out one above.
    DeskOrderType fresh = group(-1, {line(1, 10, 1)});
    block.setGroup(fresh, 0, true);
    EXPECT_EQ(title(), text("str_weixiadan"));
    EXPECT_TRUE(block.findChild<QWidget*>("orderGroupCheck")->isVisibleTo(&block));

    // Table view: every group's lines; an add-on counts for every portion of its line.
    DeskModel seat = table(205, "T05");
    // Worked out: two portions of 10 with an add-on of 1 each make 2 x 11 = 22, and two lines of 1
    // bring it to 24.00. The 3 in the title counts lines, not the four portions.
    seat.orderGroups = std::vector<DeskOrderType>{group(0, {withAddOn(line(1, 10, 2), 9, 1, 1)}),
                                                  group(-1, {line(2, 1, 1), line(3, 1, 1)})};
    block.setDesk(seat, 1, false);
    EXPECT_EQ(title(), Messages::text("str_xiangyuan", {"T05", "3", "24.00"}));
    EXPECT_EQ(OrderGroupItemWidget::amountText(12), "12.00");
    EXPECT_EQ(OrderGroupItemWidget::amountText(38.5), "38.50");
    EXPECT_EQ(OrderGroupItemWidget::getPaidAmount({}).count, 0);
    // Bananas 5.80 x 0.175 kg are charged 1.02, and the header says so.
    DeskModel weighed = table(206, "T06");
    weighed.orderGroups = std::vector<DeskOrderType>{group(-1, {line(1, 5.8, 0.175)})};
    block.setDesk(weighed, 1, false);
    EXPECT_EQ(title(), Messages::text("str_xiangyuan", {"T06", "1", "1.02"}));
    // The nearest double to 1.015 lies slightly below it, so rounding the binary value as it
    // stands would give 1.01. The text has to follow the decimal value.
    EXPECT_EQ(OrderGroupItemWidget::amountText(1.015), "1.02");
}

TEST_F(DeskShopCartPageTest, RowsShowQuantitiesMarksAndTheirForms)
{
    // A quantity of type 2 keeps three decimals while its line has status -1, so 0.5 reads 0.500;
    // at status 1 the trailing zeros go and it reads 0.5. Whole numbers of type 1 show no
    // decimals.
    const struct {
        double number;
        qint64 type;
        qint64 status;
        const char* shown;
    } quantities[] = {{0.5, 2, -1, "0.500"}, {0.5, 2, 1, "0.5"}, {2, 1, 0, "2"}, {1.25, 2, 1, "1.25"}};
    for (const auto& q : quantities) {
        GoodsBean g = dish(1, 10, q.number, q.type);
        g.orderStatus = q.status;
        EXPECT_EQ(RestaurantGoodsItemWidget::quantityText(g), q.shown) << q.number << " " << q.status;
    }

    RestaurantGoodsItemWidget row;
    row.resize(560, 120);
    row.show();
    // Visibility is asked relative to the row, so the answer does not depend on whether the row
    // itself has reached the screen.
    const auto visible = [&row](const char* name) { return row.findChild<QWidget*>(name)->isVisibleTo(&row); };
    const auto struck = [&row] { return row.findChild<QLabel*>("tableRowName")->font().strikeOut(); };
    // The same line is shown with two values of alreadyCount: 1 gives the cross mark and strikes
    // the name out, -1 gives the mark alone. The check box and the state text appear with both
    // flags of setLine() on.
    GoodsBean served = dish(1, 10, 2);
    served.orderStatus = 0;
    served.alreadyCount = 1;
    row.setLine(served, false, false);
    EXPECT_TRUE(visible("tableRowCrossMark"));
    EXPECT_TRUE(struck());
    EXPECT_FALSE(visible("tableRowState"));
    served.alreadyCount = -1;
    row.setLine(served, true, true);
    EXPECT_TRUE(visible("tableRowCrossMark"));
    EXPECT_FALSE(struck());
    EXPECT_TRUE(visible("tableRowCheck"));
    EXPECT_TRUE(visible("tableRowState"));

    // Checked out: no check box, no mark, no swipe.
    GoodsBean paid = served;
    paid.orderStatus = 1;
    paid.alreadyCount = 1;
    row.setLine(paid, true, false);
    EXPECT_FALSE(visible("tableRowCheck"));
    EXPECT_FALSE(visible("tableRowCrossMark"));
    // The same drag opens the action of an ordered line in the swipe test below; here the status 1
    // of the line blocks it.
    drag(&row, -300);
    EXPECT_FALSE(row.isPaneOpen());
}

// Rows stay with their lines: a new dish on a table of 500 lines builds at most one row, a
// changed quantity none, and after removals every row reads the line at its place.
TEST_F(DeskShopCartPageTest, RowsStayWithTheirLinesThroughAddsChangesAndRemovals)
{
    DeskModel desk = table(101, "A01");
    desk.dinersNum = 2;
    desk.status = 3;
    std::vector<GoodsBean> ordered;
    std::vector<GoodsBean> fresh;
    for (int i = 0; i < 250; ++i) {
        // Quantities alternate between 1 and 2, so a row that slipped by one place would be
        // noticed by its quantity as well as by its name.
        ordered.push_back(dish(1000 + i, 5.0 + i % 4, 1.0 + i % 2));
        fresh.push_back(dish(2000 + i, 3.0 + i % 5));
    }
    single(desk, {group(0, ordered), group(-1, fresh)});
    open();
    // Compares screen and cart line by line: the lines in the order of the groups, the visible
    // rows from top to bottom. It returns an AssertionResult, so the first row that differs can be
    // named in the failure message.
    const auto rowsReadTheirLines = [this] {
        std::vector<const GoodsBean*> lines;
        for (const DeskOrderType& g : *cart->deskList[0].orderGroups)
            for (const GoodsBean& l : *g.goods)
                lines.push_back(&l);
        std::vector<RestaurantGoodsItemWidget*> rows;
        for (OrderGroupItemWidget* block : shownBlocks())
            for (RestaurantGoodsItemWidget* row : block->rows())
                if (row->isVisibleTo(block))
                    rows.push_back(row);
        // The object tree lists rows in the order they were attached, which need not be their
        // place on screen. Mapping to the navigator gives rows of different blocks one common
        // scale to sort by.
        std::sort(rows.begin(), rows.end(), [this](QWidget* x, QWidget* y) {
            return x->mapTo(&nav, QPoint()).y() < y->mapTo(&nav, QPoint()).y();
        });
        if (rows.size() != lines.size())
            return ::testing::AssertionFailure() << rows.size() << " rows for " << lines.size() << " lines";
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const QString shown = rows[k]->findChild<QLabel*>("tableRowName")->text() + "|"
                + rows[k]->findChild<QLabel*>("tableRowQuantity")->text();
            const QString wanted
                = CartRowTexts::retail(*lines[k]).name + "|" + RestaurantGoodsItemWidget::quantityText(*lines[k]);
            // Two lines can look alike, so the id is compared as well: a row with the right text
            // but tied to another line would act on the wrong dish.
            if (shown != wanted || rows[k]->goodsBean().addMaterialId != lines[k]->addMaterialId)
                return ::testing::AssertionFailure()
                    << "row " << k << " shows " << shown.toStdString() << ", not " << wanted.toStdString();
        }
        return ::testing::AssertionSuccess();
    };
    // Hidden rows are counted too, since the point is how many widgets were built, not how many
    // can be seen.
    const auto rowCount = [this] { return nav.findChildren<RestaurantGoodsItemWidget*>().size(); };
    ASSERT_TRUE(rowsReadTheirLines());
    const auto built = rowCount();

    // The views follow the cart with a delay, so each change is followed by a wait for the rows to
    // match again. The explicit bool is needed because AssertionResult does not convert by itself
    // for the return value.
    const auto rowsCatchUp = [&] { return testutil::waitUntil([&] { return bool(rowsReadTheirLines()); }); };
    add(dish(3000, 8.0));
    EXPECT_TRUE(rowsCatchUp()) << rowsReadTheirLines().message();
    EXPECT_LE(rowCount(), built + 1);

    const auto afterAdd = rowCount();
    // Works on a copy of the fourth new line, which carries the line's addMaterialId along. The
    // cart finds the original by its local id, so the copy must not be given a new one.
    GoodsBean changed = (*(*cart->deskList[0].orderGroups)[1].goods)[3];
    changed.number = 6;
    cart->updateOneByLocalId(changed);
    EXPECT_TRUE(rowsCatchUp()) << rowsReadTheirLines().message();
    EXPECT_EQ(rowCount(), afterAdd);

    // Removals in the middle and at the end: the rows below move up with their own lines.
    cart->removeOneByLocalId(*(*(*cart->deskList[0].orderGroups)[1].goods)[1].addMaterialId);
    EXPECT_TRUE(rowsCatchUp()) << rowsReadTheirLines().message();
    cart->removeOneByLocalId(*(*cart->deskList[0].orderGroups)[1].goods->back().addMaterialId);
    EXPECT_TRUE(rowsCatchUp()) << rowsReadTheirLines().message();
    // Two lines are gone, yet the number of row widgets is unchanged: rows no longer needed are
    // hidden and kept, not destroyed.
    EXPECT_EQ(rowCount(), afterAdd);
}

TEST_F(DeskShopCartPageTest, SwipingARowOffersItsActionOneAtATime)
{
    DeskModel desk = table(101, "A01");
    desk.dinersNum = 2;
    desk.status = 3;
    single(desk, {group(0, {dish(1, 10)}), group(-1, {dish(2, 6), dish(3, 4)})});
    open();
    std::vector<RestaurantGoodsItemWidget*> rows;
    for (auto* r : nav.findChildren<RestaurantGoodsItemWidget*>())
        if (r->isVisible())
            rows.push_back(r);
    // Sorted by height on screen, so that rows[0] is the ordered line and rows[1] and rows[2] are
    // the two new ones below it.
    std::sort(rows.begin(), rows.end(),
              [this](QWidget* x, QWidget* y) { return x->mapTo(&nav, QPoint()).y() < y->mapTo(&nav, QPoint()).y(); });
    ASSERT_EQ(rows.size(), 3u);
    drag(rows[0], -300);
    EXPECT_TRUE(rows[0]->isPaneOpen());
    EXPECT_EQ(rows[0]->findChild<QPushButton*>("tableRowAction")->text(), text("str_tuicai"));
    drag(rows[1], -300);
    // Both rows belong to the same block, so opening the second closes the first. The row dragged
    // before them sits in the other block.
    drag(rows[2], -300);
    EXPECT_TRUE(rows[2]->isPaneOpen());
    EXPECT_FALSE(rows[1]->isPaneOpen()); // one open action per block
    EXPECT_EQ(rows[2]->findChild<QPushButton*>("tableRowAction")->text(), text("str_shanchu"));

    // Deleting a line never saved takes it out of the cart.
    rows[2]->findChild<QPushButton*>("tableRowAction")->click();
    ASSERT_TRUE(testutil::waitUntil([this] { return cart->lines().size() == 2; }));

    // A tap ticks the line (highlighted outside batch mode).
    click(rows[1]);
    // The row used here shows the line above the deleted one, so its pointer still stands for dish
    // 2 after the removal.
    ASSERT_TRUE(testutil::waitUntil([this] { return cart->selectedLines().size() == 1; }));
    EXPECT_EQ(cart->selectedLines().front().id, 2);
}

TEST_F(DeskShopCartPageTest, ThePaneShowsNamesDinersAndTotals)
{
    // Merged tables: the switch button reads "merged"; the diners fall back on the capacity.
    DeskModel a = table(303, "Room 3", 2);
    a.status = 3;
    a.capacity = 10;
    // One line of 4.8 x 2.5 gives the amount 12.00, while the piece count shows the 2.5 as 3. With
    // no list price above the price, the discount stays at 0.00.
    a.orderGroups = std::vector<DeskOrderType>{group(0, {dish(1, 4.8, 2.5)}, 303)};
    DeskModel b = table(304, "Room 4", 2);
    cart->deskList = {a, b};
    cart->setCurDeskIndex(0);
    open();
    EXPECT_EQ(child("tableNameButton")->findChild<QLabel*>("tableName")->text(), text("str_bintai"));
    EXPECT_EQ(labelText("tableDinerCount"), "10位");
    EXPECT_EQ(labelText("tablePieces"), "3件");
    EXPECT_EQ(labelText("tableAmount"), "12.00");
    EXPECT_EQ(labelText("tableDiscount"), text("str_youhuii") + "0.00");

    // A change is counted before the views hear of it.
    const double before = cart->goodsNumber;
    // A value the count cannot take. Should the signal never come, it stays here and the
    // comparison with goodsNumber at the end fails.
    double heard = -1;
    const auto watch = QObject::connect(cart, &DeskShopCartController::changed, [&] { heard = cart->goodsNumber; });
    // Written straight into the list, so the cart learns of the line through update() alone. That
    // call has to recount first and emit changed afterwards, or the listener would hear the old
    // number.
    cart->deskList[0].orderGroups->front().goods->push_back(dish(2, 1, 4));
    cart->update();
    // The lambda refers to local variables, so the connection must not outlive them; later updates
    // in this test would still call it.
    QObject::disconnect(watch);
    EXPECT_NE(heard, before);
    EXPECT_EQ(heard, cart->goodsNumber);

    // A single table: name over area, no button.
    pane->pop(0);
    DeskModel single1 = table(101, "A01");
    single1.dinersNum = 3;
    single(single1);
    open();
    EXPECT_EQ(child("tableNameButton"), nullptr);
    EXPECT_EQ(labelText("tableArea"), "Main hall");
    EXPECT_EQ(labelText("tableDinerCount"), "3位");

    // The virtual table of a joint group: no diner block, one block per table with lines.
    pane->pop(0);
    jointGroup({{dish(1, 10)}, {dish(2, 5), dish(3, 5)}});
    open();
    // The diner block is built here but hidden, whereas the name button of a single table, checked
    // above, is not built at all.
    EXPECT_FALSE(child("tableDinerBlock")->isVisible());
    ASSERT_EQ(shownBlocks().size(), 2u);
    EXPECT_TRUE(shownBlocks()[1]->findChild<QLabel*>("orderGroupTitle")->text().startsWith("T06"));
}

// The discounts of the rows add up to the footer's to the cent: each row shows its line's part
// of it, the list amount less the charged amount, each in cents (three weighed lines of 0.1 kg
// at 10.06 in place of 11.24 are 0.11 off each, not 0.118 rounded; a dish with a discounted
// add-on 3.25, not 3.255 rounded).
TEST_F(DeskShopCartPageTest, TheRowsDiscountsAddUpToTheFooter)
{
    std::vector<GoodsBean> lines;
    for (qint64 id : {1, 2, 3}) {
        // List amount 11.24 x 0.1 = 1.124, in cents 1.12; charged 10.06 x 0.1 = 1.006, in cents
        // 1.01. The row shows the difference of the two rounded amounts, 0.11.
        GoodsBean weighed = dish(id, 10.06, 0.1, 2);
        weighed.originalSellPrice = 11.24;
        weighed.addMaterialId = QStringLiteral("weighed-%1").arg(id);
        lines.push_back(weighed);
    }
    GoodsBean topped = dish(4, 9.0, 3);
    topped.originalSellPrice = 10.0;
    // Half an add-on goes with each of the three portions. List: 3 x (10 + 0.5 x 1.50) = 32.25.
    // Charged: 3 x (9 + 0.5 x 1.33) = 28.995, in cents 29.00. The discount is 3.25.
    topped = withAddOn(topped, 5, 1.33, 0.5);
    topped.chargings->front().originalSellPrice = 1.5;
    topped.addMaterialId = QStringLiteral("topped");
    lines.push_back(topped);
    DeskModel desk = table(101, "A01");
    desk.dinersNum = 2;
    single(desk, {group(0, lines, 101)});
    open();
    const QRegularExpression figure(QStringLiteral("(\\d+)\\.(\\d\\d)$"));
    // Reads the amount at the end of a label as whole cents, so the sum is exact: a text ending in
    // 3.25 gives 325. A label without a figure gives -1, which spoils the sum and so the test.
    const auto cents = [&figure](const QString& text) {
        const QRegularExpressionMatch m = figure.match(text);
        return m.hasMatch() ? m.captured(1).toLongLong() * 100 + m.captured(2).toLongLong() : -1;
    };
    QStringList rows;
    qint64 sum = 0;
    for (auto* l : nav.findChildren<QLabel*>(QStringLiteral("tableRowDiscount")))
        if (l->isVisible()) {
            rows << l->text();
            sum += cents(l->text());
        }
    ASSERT_EQ(rows.size(), 4) << rows.join('|').toStdString();
    EXPECT_EQ(rows.filter(QRegularExpression(QStringLiteral("0\\.11$"))).size(), 3) << rows.join('|').toStdString();
    EXPECT_EQ(rows.filter(QRegularExpression(QStringLiteral("3\\.25$"))).size(), 1) << rows.join('|').toStdString();
    // Three times 0.11 and 3.25 make 3.58. Adding the unrounded parts would give 0.354 + 3.255 =
    // 3.609 and no longer match the rows.
    EXPECT_EQ(labelText("tableDiscount"), text("str_youhuii") + "3.58");
    EXPECT_EQ(sum, cents(labelText("tableDiscount")));
    EXPECT_EQ(NumberUtil::money(cart->getDiscountAmount()), QStringLiteral("3.58"));
}

// One state of the cart and the buttons it decides. A button that a case does not list is not
// checked there.
struct ButtonCase {
    const char* name;
    std::function<void()> arrange;
    std::vector<std::pair<const char*, bool>> enabled;
};

TEST_F(DeskShopCartPageTest, ButtonsFollowTheCartAndTheTable)
{
    // Fills the cart with tables numbered from 101, all of one relation and status; the groups go
    // to the first alone. It does not notify anyone, so the caller follows it with open() or
    // update().
    const auto set = [](DeskShopCartController* c, qint64 relation, qint64 status, std::vector<DeskOrderType> groups,
                        int tables = 1) {
        c->deskList.clear();
        for (int i = 0; i < tables; ++i) {
            DeskModel d = table(101 + i, "A01", relation);
            d.status = status;
            d.dinersNum = 2;
            if (i == 0)
                d.orderGroups = groups;
            c->deskList.push_back(d);
        }
        c->setCurDeskIndex(0);
    };
    const std::vector<ButtonCase> cases = {
        {"empty cart",
         [&] { set(cart, 0, 1, {}); },
         {{"tileBatch", false},
          {"tilePreCheckout", false},
          {"tilePlaceOrder", true},
          {"tileSettle", true},
          {"tileChangeTable", true},
          {"tileMergeTable", true},
          {"tileJoinTable", true}}},
        {"ordered",
         [&] { set(cart, 0, 3, {group(0, {dish(1, 10)})}); },
         {{"tileBatch", true},
          {"tilePreCheckout", true},
          {"tileChangeTable", true},
          {"tileMergeTable", false},
          {"tileJoinTable", true},
          {"tileCancelOrder", true}}},
        {"checked out 4",
         [&] { set(cart, 0, 4, {}); },
         {{"tileChangeTable", false}, {"tileMergeTable", false}, {"tileJoinTable", false}}},
        {"checked out 5",
         [&] { set(cart, 0, 5, {}); },
         {{"tileChangeTable", false}, {"tileMergeTable", false}, {"tileJoinTable", false}}},
        {"merged",
         [&] { set(cart, 2, 3, {group(0, {dish(1, 10)})}, 2); },
         {{"tileChangeTable", false}, {"tileMergeTable", false}, {"tileJoinTable", false}}},
        {"joint group",
         [&] {
             // The buttons for changing and merging are off here, but the join button stays on,
             // since in a joint group it serves to undo the join; its changed text is checked
             // after the loop.
             jointGroup({{dish(1, 10)}, {}});
         },
         {{"tileChangeTable", false}, {"tileMergeTable", false}, {"tileJoinTable", true}, {"tileCancelOrder", false}}},
    };
    // The first state is set before open() because the page needs a current table, and open() puts
    // back whatever was arranged.
    cases.front().arrange();
    open();
    for (const ButtonCase& c : cases) {
        c.arrange();
        cart->update();
        // The tiles follow the cart with a delay. The wait ends when all listed tiles stand as
        // wanted at the same moment; one that cannot be found yet counts as not ready.
        ASSERT_TRUE(testutil::waitUntil([&] {
            for (const auto& [name, on] : c.enabled)
                if (!shown(name) || shown(name)->isEnabled() != on)
                    return false;
            return true;
        })) << c.name;
        for (const auto& [name, on] : c.enabled) {
            QWidget* tile = shown(name);
            ASSERT_NE(tile, nullptr) << c.name << " " << name;
            EXPECT_EQ(tile->isEnabled(), on) << c.name << " " << name;
        }
    }
    // This relies on the joint group being the last of the cases, as the page still shows that
    // state.
    EXPECT_EQ(shown("tileJoinTable")->findChild<CommonTextLabel*>("operationText")->text(), text("str_quxiaoliantai"));
    EXPECT_EQ(shown("tileSalesman"), nullptr); // the shop's salesman function is off

    // An empty cart still answers its settle button.
    set(cart, 0, 1, {});
    cart->update();
    ASSERT_TRUE(testutil::deliverPosted(2));
    tap("tileSettle");
    ASSERT_TRUE(testutil::waitUntil([this] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last(), text("str_qxtjsp"));

    // Batch mode with an ordered and a new line ticked: neither delete nor return.
    set(cart, 0, 3, {group(0, {dish(1, 10)}), group(-1, {dish(2, 5)})});
    cart->update();
    tap("tileBatch");
    ASSERT_TRUE(testutil::waitUntil([this] { return cart->isBatch; }));
    // The first two arguments are the places of the group and of the line in it. With one ordered
    // and one new line ticked, neither action fits the whole selection, so both buttons go off.
    cart->selectGoods(0, 0, (*(*cart->deskList[0].orderGroups)[0].goods)[0], true, true);
    cart->selectGoods(1, 0, (*(*cart->deskList[0].orderGroups)[1].goods)[0], true, true);
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_FALSE(shown("tileDelete")->isEnabled());
    EXPECT_FALSE(shown("tileReturn")->isEnabled());
    // The same button ends batch mode, and the ticks go with it.
    tap("tileBatch");
    ASSERT_TRUE(testutil::waitUntil([this] { return !cart->isBatch; }));
    EXPECT_TRUE(cart->selectedLines().empty());

    // Pre-checkout prints the ordered table's tickets and stays.
    tap("tilePreCheckout");
    // Checked without a wait: the print callback is called within the tap itself. The page hands
    // back no result, so the table stays open.
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].handleType, 8);
    EXPECT_FALSE(popped.isValid());
}

TEST_F(DeskShopCartPageTest, ATableWithAnUnknownPaymentIsMarkedAndLeftOnlyWhenTheCashierSaysSo)
{
    // The attempts are kept outside the fixture, so leftovers are cleared at the start. The guard
    // clears them again on every way out, a failed ASSERT included.
    postattempts::forgetAll();
    const auto forget = qScopeGuard([] { postattempts::forgetAll(); });
    DeskModel a = table(101, "A01");
    a.status = 3;
    DeskOrderType ordered = group(0, {dish(1, 10)}, 101);
    ordered.id = 7001;
    single(a, {ordered});
    open();
    auto* mark = page->findChild<QLabel*>(QStringLiteral("tableUnknownCartMark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isVisible());
    // Leaving a table without an unknown payment asks nothing.
    tap("tileLeave");
    ASSERT_TRUE(testutil::waitUntil([this] { return popped.isValid(); }));

    // The party's payment went out and its answer was lost.
    popped = QVariant();
    single(a, {ordered});
    open();
    mark = page->findChild<QLabel*>(QStringLiteral("tableUnknownCartMark"));
    ASSERT_NE(mark, nullptr);
    postattempts::Attempt paid;
    paid.kind = postattempts::Kind::sale;
    // The key must be the one of the cart on show, since that is how the page knows that the
    // attempt belongs to this table. The attempt is held first and marked by its id afterwards.
    paid.saleKey = cart->saleKey();
    ASSERT_FALSE(paid.saleKey.isEmpty());
    paid.place = QStringLiteral("A01");
    paid.id = postattempts::idOf(paid.kind, QStringLiteral("2026-12-15 09:10:00"), paid.saleKey);
    postattempts::hold(paid);
    postattempts::markUnknown(paid.id);
    // The mark appears on the page already open, so it follows the attempts and not just the state
    // found on opening.
    ASSERT_TRUE(testutil::waitUntil([&] { return mark->isVisible(); }));

    // Leaving asks first: cancel stays, confirm leaves; the payment stays listed.
    tap("tileLeave");
    EXPECT_EQ(answerQuestion(0).value(0), text("str_unknown_attempts_ask_leave_table"));
    // Gives a leave that was wrongly under way the chance to finish, so the check that nothing was
    // popped means something.
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_FALSE(popped.isValid());
    tap("tileLeave");
    EXPECT_EQ(answerQuestion(1).value(0), text("str_unknown_attempts_ask_leave_table"));
    ASSERT_TRUE(testutil::waitUntil([this] { return popped.isValid(); }));
    // Leaving does not settle the question: the attempt must still be listed so that the payment
    // can be cleared up later.
    ASSERT_EQ(postattempts::unknownHere().size(), 1u);
    EXPECT_EQ(postattempts::unknownHere()[0].id, paid.id);
}

TEST_F(DeskShopCartPageTest, PreCheckoutOfAJointGroupPrintsEachMemberTable)
{
    jointGroup({{dish(1, 10)}, {dish(2, 5)}});
    open();
    tap("tilePreCheckout");
    // The cart holds three tables, but the virtual one at index 0 is not printed. Tickets come out
    // for 205 and 206, in the order of the list.
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0].tableId, 205);
    EXPECT_EQ(printed[1].tableId, 206);
    EXPECT_EQ(printed[1].handleType, 8);
}

TEST_F(DeskShopCartPageTest, ScreenshotsOfASingleTableAndAJointGroup)
{
    const struct {
        QLocale locale;
        const char* suffix;
    } languages[]
        = {{QLocale(QLocale::Chinese, QLocale::China), "zh"}, {QLocale(QLocale::English, QLocale::UnitedStates), "en"}};
    for (const auto& language : languages) {
        // Set before the page is built, so that its texts are in this language from the start.
        Messages::setLocale(language.locale);
        DeskModel desk = table(103, "A03");
        desk.status = 3;
        desk.dinersNum = 4;
        GoodsBean tea = withAddOn(dish(2001, 12, 1), 2101, 2, 1);
        // The tag in the name lets the picture show whether a label prints it as typed or takes it
        // for markup.
        tea.name = QStringLiteral("Milk tea <b>");
        GoodsBean apples = dish(5001, 9.8, 0.482, 2);
        apples.name = QStringLiteral("Apples");
        single(desk, {group(0, {dish(1001, 18, 2), tea}), group(-1, {apples})});
        open();
        saveArtifact(QStringLiteral("table_cart_single_%1.png").arg(QLatin1String(language.suffix)));
        pane->pop(0);
        jointGroup({{dish(1011, 22, 2)}, {dish(3002, 8, 2)}});
        open();
        saveArtifact(QStringLiteral("table_cart_joint_%1.png").arg(QLatin1String(language.suffix)));
        pane->pop(0);
        // The next round opens a new page under the same pointer, so the old one has to be gone
        // first.
        ASSERT_TRUE(testutil::waitUntil([this] { return !page; }));
    }
    EXPECT_TRUE(QFile::exists(QStringLiteral(KORVANE_ARTIFACTS_DIR "/table_cart_joint_en.png")));
}

TEST_F(DeskShopCartPageTest, TheFirstDigitReplacesTheDefaultCount)
{
    single(table(101, "A01")); // status 2, no diners, capacity 4
    open();
    ASSERT_NE(child<DeskNumKeyBoardWidget>("dinerKeypad"), nullptr);
    // A digit typed onto the preset 4 replaces it, so the count becomes 2 and not 42. Once
    // something has been typed, further digits are appended up to two.
    click(keypadKey("2"));
    EXPECT_EQ(labelText("dinerKeypadText"), "2");
    // A second call while the keypad is up keeps what was typed.
    page->showInputDinerPop();
    EXPECT_EQ(labelText("dinerKeypadText"), "2");
    click(child("dinerKeyConfirm"));
    ASSERT_TRUE(testutil::waitUntil([this] { return count("EsShopDesk/editStatus") == 1; }));
    EXPECT_EQ(stub.requests("EsShopDesk/editStatus").last().json()["dinersNum"], 2);
}

TEST_F(DeskShopCartPageTest, PlacingAndCancellingTheOrderLeaveNoOverlayWhateverTheAnswers)
{
    // Kept as a local of the test so that it spans all rounds of the loops below.
    const overlayanswers::ShortTimeOut shortLimit;
    const struct {
        bool cancel; // else the order is placed
        const char* method;
        const char* path;
        bool leavesAnyway; // the page leaves whatever this step answers
    } steps[] = {
        {false, "GET", "OrderPre/find", false}, // placing reads the table's orders first
        {false, "POST", "OrderPre/save", false},      {false, "PUT", "EsShopDesk/editStatus", false},
        {true, "PATCH", "OrderPre/delete/*", false}, // cancelling removes the order, then frees the table
        {true, "PUT", "EsShopDesk/editStatus", true}, // the order is gone: a failure is only toasted
    };
    for (const auto& step : steps) {
        // Each step meets each kind of answer in turn, with a freshly opened table every time.
        for (const auto& [name, reply] : overlayanswers::all(Json::array())) {
            SCOPED_TRACE(std::string(step.path) + " " + name);
            // The round before may have left one of these paths with a failing answer, so all four
            // go back to success. In each round just the step under test then differs.
            ok("PATCH", QStringLiteral("OrderPre/delete/*"), nullptr);
            ok("PUT", QStringLiteral("EsShopDesk/editStatus"), nullptr);
            ok("POST", QStringLiteral("OrderPre/save"), nullptr);
            ok("GET", QStringLiteral("OrderPre/find"), Json::array());
            DeskModel desk = table(101, "A01");
            // Cancelling needs an order that was placed, so status 3 with an ordered group;
            // placing needs a new line on a table still at status 2.
            desk.status = step.cancel ? 3 : 2;
            desk.dinersNum = 2;
            single(desk, {group(step.cancel ? 0 : -1, {dish(1, 5.0)}, 101)});
            open();
            // A lambda cannot capture a structured binding in C++17, hence the named copy. The
            // answer is registered after open(), whose own read of the orders has to succeed.
            const Reply answer = reply;
            stub.on(step.method, QString::fromLatin1(step.path),
                    [answer](const BackOfficeStub::Request&) { return answer; });
            // Drops the requests made by open(). Otherwise its read of OrderPre/find would already
            // count as asked in the first step.
            stub.clear();
            if (step.cancel) {
                cart->cancelOrder();
                // Cancelling asks for a reason first; the order is deleted after that has been
                // given.
                answerReason(QStringLiteral("guest left"));
            } else {
                cart->placeOrder();
            }
            ASSERT_TRUE(
                testutil::waitUntil([&] { return overlayanswers::asked(stub, QString::fromLatin1(step.path)); }));
            EXPECT_TRUE(overlayanswers::overlayStaysDown(&nav, &stub));
            // Every step answered: the page leaves by itself; else it stays and is left here.
            if (!step.leavesAnyway && std::string_view(name) != "success") {
                // After a failed step the page must still be there once pending events have run.
                // It is then popped by hand so that the next round finds the navigator as this one
                // did.
                ASSERT_TRUE(testutil::deliverPosted(2));
                ASSERT_NE(page, nullptr);
                pane->pop();
            }
            ASSERT_TRUE(testutil::waitUntil([&] { return !page; }));
        }
    }
}

TEST_F(DeskShopCartPageTest, RowsShowTheTaxTheTotalCharges)
{
    // A dish listed at 22.00 with 6 % VAT, at its member price of 20.00; its average price still
    // that of the list price, as the order was read before the member came. Row and total both
    // take the tax on what is charged: 1.20, for 21.20.
    CashierConfigurationService& config = *global.cashierConfigurationService();
    // Switches tax on, without which the amount would carry none. The tax is 6 % of the charged
    // 20.00, so 1.20; taken from the average price of 22.00 it would be 1.32.
    config.isRate = true;
    GoodsBean taxed = dish(1, 20.0, 1);
    taxed.originalSellPrice = 22.0;
    taxed.averagePrice = 22.0;
    TaxBean vat;
    vat.rate = 6.0;
    taxed.taxList = std::vector<TaxBean>{vat};
    DeskModel desk = table(101, "A01");
    desk.dinersNum = 2;
    single(desk, {group(0, {taxed}, 101)});
    open();
    EXPECT_EQ(labelText("tableAmount"), "21.20");
    QLabel* tax = nullptr;
    // Rows may hold a tax label that is hidden, so the visible one is picked out. Its text has a
    // caption before the figure, hence the comparison at the end.
    for (auto* l : nav.findChildren<QLabel*>(QStringLiteral("tableRowTax")))
        if (l->isVisible())
            tax = l;
    ASSERT_NE(tax, nullptr);
    EXPECT_TRUE(tax->text().endsWith(QStringLiteral("1.20"))) << tax->text().toStdString();
    config.isRate = false;
}

} // namespace
