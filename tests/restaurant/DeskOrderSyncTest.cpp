// The table order against the stub back office: save bodies, read-back, failures, member
// binding and re-pricing.
#include "RestaurantFixture.h"

#include "routes/base/PaneNavigator.h"
#include "routes/cashier/goods/GoodsEditAfterService.h"
#include "routes/cashier/restaurant/RefundOrderDialog.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Builds one line of an OrderPre/find answer. A commodityType of 2, the add-on kind, gets type 8,
// and other lines get type 1. The price fields stay at 5.0 whatever the count, so only ids, counts
// and localId tell the lines apart.
Json detail(qint64 id, const char* localId, double count = 1, qint64 type = 1)
{
    return Json{{"commodityId", id},         {"name", "Dish"}, {"totalPrice", 5.0},     {"price", 5.0},
                {"discountAfterPrice", 5.0}, {"count", count}, {"commodityType", type}, {"type", type == 2 ? 8 : 1},
                {"addMaterialId", localId},  {"updateType", 1}};
}

// Wraps lines into one pre-order. The state travels in isDelete: 0 stands for ordered and -1 for
// not ordered, the same values the cart's own groups carry.
Json preOrder(qint64 id, qint64 tableId, qint64 state, Json details)
{
    return Json{{"id", id}, {"tableId", tableId}, {"isDelete", state}, {"details", std::move(details)}};
}

// By default each test starts with a back office that accepts saves and finds no orders. A test
// changes that by registering another answer for the same path, and the latest registration is the
// one that counts.
class DeskOrderSyncTest : public RestaurantTest {
protected:
    void SetUp() override
    {
        RestaurantTest::SetUp();
        ok("POST", QStringLiteral("OrderPre/save"), nullptr);
        answerFind(Json::array());
    }
    void answerFind(const Json& orders) { ok("GET", QStringLiteral("OrderPre/find"), orders); }
    // Replaces the whole desk list with table 101, so references taken from groups() before the
    // call no longer hold. With no groups passed, orderGroups stays as table() left it.
    void single(std::vector<DeskOrderType> groups = {})
    {
        DeskModel desk = table(101, "A01");
        if (!groups.empty())
            desk.orderGroups = std::move(groups);
        cart->deskList = {desk};
        cart->setCurDeskIndex(0);
    }
    // Dereferences the optional of the first table without a check, so the cart needs a table with
    // groups first. It returns the cart's own data, which lets a test alter lines in place.
    std::vector<DeskOrderType>& groups() { return *cart->deskList[0].orderGroups; }
};

TEST_F(DeskOrderSyncTest, ASingleTableWithoutOrderedGroupSendsOneEmptyNotOrderedBody)
{
    single();
    // await hands a completion callback to the controller and returns the success flag passed to
    // it, so requests made before the callback are already recorded here.
    EXPECT_TRUE(await([&](auto done) { cart->makeUnOrder(cart->deskList, done); }));
    const Json bodies = lastSave();
    ASSERT_EQ(bodies.size(), 1u);
    // A table with nothing on it still sends a body: -1 with an empty details array and a zero
    // total, rather than no request at all.
    EXPECT_EQ(bodies[0]["isDelete"], -1);
    EXPECT_EQ(bodies[0]["details"], Json::array());
    EXPECT_EQ(bodies[0]["totalPrice"], 0);
    EXPECT_EQ(bodies[0]["tableId"], 101);
    EXPECT_EQ(bodies[0]["peopleNum"], 4); // capacity while no diners are set
    EXPECT_EQ(bodies[0]["shopId"], kShopId);
    // The save reads the table first and reads it back afterwards.
    const auto finds = stub.requests(QStringLiteral("OrderPre/find"));
    ASSERT_EQ(finds.size(), 2);
    EXPECT_EQ(finds[0].query.queryItemValue("isFictitious"), QStringLiteral("false"));
}

TEST_F(DeskOrderSyncTest, ACommitCarriesTheOrderedAndNewLinesAndAddOnsCountOnce)
{
    single({group(0, {dish(1, 5.0)}, 101), group(-1, {dish(2, 6.0), withAddOn(dish(3, 12.5, 2), 4, 3.0, 1)}, 101)});
    // The call does two things: it returns the body and it writes handleType and makeOrderGoods
    // into the table passed in. The checks on deskList[0] below therefore depend on it having run.
    const MakeDeskOrderParam body = cart->createMakeOrderParams(cart->deskList[0], 1, 0);
    EXPECT_EQ(body.isDelete, 0);
    ASSERT_TRUE(body.details);
    ASSERT_EQ(body.details->size(), 4u); // 1 ordered, 2 new, the add-on as a line of its own
    // An add-on follows its dish: index 2 is the 12.5 dish, index 3 its add-on. The dish carries a
    // sunId once its add-on is split off into a separate line.
    EXPECT_EQ((*body.details)[3].commodityType, 2);
    EXPECT_EQ((*body.details)[3].type, 8);
    EXPECT_TRUE((*body.details)[2].sunId.has_value());
    // Handle type 2 goes with a table that already has an ordered group. The second half of the
    // test drops that group and gets 1 from the same call.
    EXPECT_EQ(cart->deskList[0].handleType, 2);
    // makeOrderGoods leaves out what was ordered before: of the 4 body lines, the 5.0 dish of
    // group 0 is missing, which leaves 3.
    ASSERT_EQ(cart->deskList[0].makeOrderGoods->size(), 3u); // the 2 new lines and the add-on line
    // 5 + 6 + 12.5 x 2 + 3 x 1 x 2: the add-on once.
    EXPECT_EQ(body.totalPrice, 42.0);

    single({group(-1, {dish(2, 6.0)}, 101)});
    cart->createMakeOrderParams(cart->deskList[0], 1, 0);
    EXPECT_EQ(cart->deskList[0].handleType, 1);
}

TEST_F(DeskOrderSyncTest, AReadBackMergesPreOrdersOfOneStateAndAnEmptyAnswerKeepsLocalGroups)
{
    // The stub's default answer is an empty array. The read counts as successful, yet the unsaved
    // local line must survive it, or opening a table would wipe what was just entered.
    single({group(-1, {dish(2, 6.0)}, 101)});
    EXPECT_TRUE(await([&](auto done) { cart->getDeskOrder(cart->getCurDesk(), done); }));
    ASSERT_EQ(groups().size(), 1u);
    EXPECT_EQ(groups()[0].goods->size(), 1u);

    answerFind(Json::array({preOrder(1, 101, 0, Json::array({detail(1, "a")})),
                            preOrder(2, 101, 0, Json::array({detail(2, "b"), detail(3, "c")}))}));
    EXPECT_TRUE(await([&](auto done) { cart->getDeskOrder(cart->getCurDesk(), done); }));
    // Both pre-orders have state 0, so their 1 + 2 lines end up in a single group. The local
    // not-ordered group is gone, because a non-empty answer replaces the local groups.
    ASSERT_EQ(groups().size(), 1u);
    EXPECT_EQ(groups()[0].isDelete, 0);
    ASSERT_EQ(groups()[0].goods->size(), 3u);
    // This line came from pre-order 2 and still gets id 1.
    EXPECT_EQ((*groups()[0].goods)[2].deskOrderId, 1); // the group stands for the first pre-order
    EXPECT_EQ((*groups()[0].goods)[2].orderStatus, 0);

    // An answer that cannot be read is a failed read: the groups stay.
    answerFind(Json::array({Json{{"id", "x"}, {"details", "no"}}}));
    // The id and the details are strings where a number and an array are needed. The read reports
    // failure through the callback and a toast, and the three lines read before remain.
    EXPECT_FALSE(await([&](auto done) { cart->getDeskOrder(cart->getCurDesk(), done); }));
    EXPECT_EQ(groups()[0].goods->size(), 3u);
    EXPECT_FALSE(toasts.isEmpty());
}

TEST_F(DeskOrderSyncTest, AFailedSaveKeepsTheCartAndSaysWhy)
{
    single({group(-1, {dish(2, 6.0)}, 101)});
    fail("POST", QStringLiteral("OrderPre/save"), 500, QStringLiteral("table locked"));
    EXPECT_FALSE(await([&](auto done) { cart->makeUnOrder(cart->deskList, done); }));
    EXPECT_TRUE(toasts.contains(QStringLiteral("table locked")));
    EXPECT_EQ(groups()[0].goods->size(), 1u);

    // Leaving the table page with a save: a failure stays on the page, a success leaves it.
    auto* pane = new PaneNavigator(DeskShopCartController::kRestaurantNavigatorId);
    // The pane gets two pages so that canPop() shows whether the cart page is still there: true
    // with both pages, false once only the first is left.
    nav.push(pane);
    pane->push(new QWidget);
    auto* cartPage = new QWidget;
    pane->push(cartPage);
    // The controller leaves the page through its dialogContext, so the context has to lie inside
    // the pane for the pop to reach it.
    cart->dialogContext = cartPage;
    // The last argument asks to leave the page after the save. With the save still refused, the
    // page must stay.
    EXPECT_FALSE(await([&](auto done) { cart->makeUnOrder(cart->deskList, done, true); }));
    EXPECT_TRUE(pane->canPop());
    ok("POST", QStringLiteral("OrderPre/save"), nullptr);
    EXPECT_TRUE(await([&](auto done) { cart->makeUnOrder(cart->deskList, done, true); }));
    // Polled rather than checked at once, since the pop need not be finished when the callback
    // reports success.
    EXPECT_TRUE(testutil::waitUntil([&] { return !pane->canPop(); }));
    // The cart page has just been popped, so the context must move back to the navigator before
    // anything else uses it.
    cart->dialogContext = &nav;
    fail("POST", QStringLiteral("OrderPre/save"), 500, QStringLiteral("table locked"));

    // A deleted line that was saved goes only once the server took the change.
    GoodsBean saved = (*groups()[0].goods)[0];
    // A deskOrderId marks the line as known to the server. The changed copy is written back so
    // that the cart's line and the one passed to removeGoods agree.
    saved.deskOrderId = 7001;
    (*groups()[0].goods)[0] = saved;
    // Everything comes in as parameters instead of captures: a coroutine keeps copies of its
    // parameters in its frame, while captures live in the closure object and not in the frame.
    auto remove = [](DeskShopCartController* c, GoodsBean line, bool* finished) -> QCoro::Task<> {
        co_await c->removeGoods(std::move(line));
        *finished = true;
    };
    bool done = false;
    startDetached(remove(cart, saved, &done), &nav, QStringLiteral("remove"));
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    EXPECT_EQ(groups()[0].goods->size(), 1u);
    ok("POST", QStringLiteral("OrderPre/save"), nullptr);
    done = false;
    startDetached(remove(cart, saved, &done), &nav, QStringLiteral("remove"));
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    // The emptied group itself stays in the list. The save that removed its last line sent an
    // empty details array, which is how the server learns that nothing is left.
    EXPECT_TRUE(groups()[0].goods->empty());
    EXPECT_EQ(lastSave()[0]["details"], Json::array());
}

// Removing a line of an ordered group is a return: it asks for a reason, saves the line as
// returned and keeps it in the cart, where the not-ordered line of the test before disappears.
TEST_F(DeskOrderSyncTest, AReturnedDishIsSavedWithItsReasonAndTheCartFollowsOnlyAfterTheSave)
{
    single({group(0, {withAddOn(dish(1, 5.0), 9, 1.0, 1)}, 101)});
    const GoodsBean line = (*groups()[0].goods)[0];
    std::vector<std::pair<qint64, QString>> printed;
    // Takes the place of the printing and records the handle type with the reason. A missing
    // handle type would show up as 0 and fail the comparison below.
    cart->singleDeskMakeOrderPrint = [&](const DeskModel& desk, std::optional<QString> reason, bool) {
        printed.emplace_back(desk.handleType.value_or(0), reason.value_or(QString()));
    };
    auto remove = [](DeskShopCartController* c, GoodsBean l, bool* finished) -> QCoro::Task<> {
        co_await c->removeGoods(std::move(l));
        *finished = true;
    };
    bool done = false;
    startDetached(remove(cart, line, &done), &nav, QStringLiteral("return"));
    // removeGoods is suspended until this dialog closes, so the test must run it detached and
    // drive the dialog from outside.
    auto* dialog = waitForDialog<RefundOrderDialog>();
    ASSERT_NE(dialog, nullptr);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("refundOrderReason"));
    // Typed key by key so that the field's length limit applies as it does for a user. The text
    // has 32 characters, and those beyond kMaxReasonLength are dropped.
    QTest::keyClicks(field, QStringLiteral("cold soup and too much salt here"));
    EXPECT_EQ(field->text().size(), RefundOrderDialog::kMaxReasonLength);
    field->setText(QStringLiteral("cold"));
    dialog->findChild<QPushButton*>(QStringLiteral("refundOrderButton"))->click();
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    const Json bodies = lastSave();
    ASSERT_EQ(bodies.size(), 2u); // the ordered body and the empty not-ordered one
    EXPECT_EQ(bodies[0]["isDelete"], 0);
    // The returned dish is not left out of the body; it is sent with update type 3 and the reason,
    // so the server can tell a return from a line that is merely absent.
    EXPECT_EQ(bodies[0]["details"][0]["updateType"], 3);
    EXPECT_EQ(bodies[0]["details"][0]["reason"], "cold");
    EXPECT_EQ(bodies[0]["details"][1]["updateType"], 3); // its add-on too
    EXPECT_EQ((*groups()[0].goods)[0].updateType, 3);
    ASSERT_EQ(printed.size(), 1u);
    // One print for the whole return, add-on included, with handle type 3.
    EXPECT_EQ(printed[0], std::make_pair(qint64(3), QStringLiteral("cold")));

    // Closing the dialog without its button changes nothing.
    single({group(0, {dish(1, 5.0)}, 101)});
    // Counted beforehand because the stub's log still holds the save from the first half.
    const int saves = count(QStringLiteral("OrderPre/save"));
    done = false;
    startDetached(remove(cart, (*groups()[0].goods)[0], &done), &nav, QStringLiteral("return"));
    dialog = waitForDialog<RefundOrderDialog>();
    ASSERT_NE(dialog, nullptr);
    // Closing without a result must still let removeGoods finish; otherwise done would never turn
    // true.
    dialog->closeWith();
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    EXPECT_EQ(count(QStringLiteral("OrderPre/save")), saves);
    EXPECT_EQ((*groups()[0].goods)[0].updateType, 1);
}

TEST_F(DeskOrderSyncTest, AnEditedOrderedDishIsSavedWithoutReadBackAndPrintedOnlyOnceSaved)
{
    struct Case {
        const char* what;
        bool saves;
        std::vector<std::pair<qint64, bool>> printed; // handle type, edit flag
    };
    const Case cases[] = {
        {"saved", true, {{7, true}}},
        {"refused", false, {}},
    };
    for (const Case& c : cases) {
        // A line of its own per case: a saved line the stub's empty read lacks counts as removed elsewhere.
        GoodsBean ordered = dish(1, 5.0);
        ordered.addMaterialId = QString::fromLatin1(c.what);
        single({group(0, {ordered}, 101)});
        if (c.saves)
            ok("POST", QStringLiteral("OrderPre/save"), nullptr);
        else
            fail("POST", QStringLiteral("OrderPre/save"), 500, QStringLiteral("table locked"));
        std::vector<std::pair<qint64, bool>> printed;
        cart->singleDeskMakeOrderPrint = [&](const DeskModel& desk, std::optional<QString>, bool isEdit) {
            printed.emplace_back(desk.handleType.value_or(0), isEdit);
        };
        // A copy that keeps the addMaterialId of the cart's line, so the edit can be matched to
        // the line it supersedes.
        GoodsBean edited = (*groups()[0].goods)[0];
        edited.number = 3.0;
        const int finds = count(QStringLiteral("OrderPre/find"));
        bool done = false;
        auto edit = [](GoodsBean line, bool* finished) -> QCoro::Task<> {
            // The service lives in the coroutine's frame and so outlasts the awaited call.
            GoodsEditAfterService service;
            co_await service.doEditAfterRestaurant(std::move(line));
            *finished = true;
        };
        startDetached(edit(edited, &done), &nav, QStringLiteral("edit"));
        ASSERT_TRUE(testutil::waitUntil([&] { return done; })) << c.what;
        // The ordered body carries the superseded line and the edit.
        const Json details = lastSave()[0]["details"];
        ASSERT_EQ(details.size(), 2u) << c.what;
        // An edit is sent as a pair: the old line with update type 2, followed by the new one with
        // count 3.0. Both are sent in the refused case too, since the refusal is only the answer
        // to this body.
        EXPECT_EQ(details[0]["updateType"], 2) << c.what;
        EXPECT_EQ(details[1]["count"], 3.0) << c.what;
        EXPECT_EQ(count(QStringLiteral("OrderPre/find")), finds + 1) << c.what; // the check before the save only
        EXPECT_EQ(printed, c.printed) << c.what;
    }
    // The callback refers to the printed vector of the last loop pass, which no longer exists
    // here, so it is taken out of the cart.
    cart->singleDeskMakeOrderPrint = {};
}

TEST_F(DeskOrderSyncTest, MemberBindingOnTheTableOrTheJointGroup)
{
    ok("PUT", QStringLiteral("EsShopDesk/bindMember"), nullptr);
    ok("PUT", QStringLiteral("EsShopDesk/clearMember"), nullptr);
    // No table: nothing is sent.
    EXPECT_FALSE(await([&](auto done) { cart->bindMember(done, 5001, QStringLiteral("13900139000")); }));
    EXPECT_EQ(count(QStringLiteral("EsShopDesk/bindMember")), 0);

    // The group record and one of its seats are both in the cart, and the seat is the current
    // table. Binding from the seat must go to record 900, not 205, and the member id is stored on
    // the group.
    DeskModel group = table(900, "Group", 1);
    group.isRelationDeskFlag = true;
    DeskModel seat = table(205, "T05", 1);
    cart->deskList = {group, seat};
    cart->setCurDeskIndex(1);
    EXPECT_TRUE(await([&](auto done) { cart->bindMember(done, 5001, QStringLiteral("13900139000")); }));
    const auto binds = stub.requests(QStringLiteral("EsShopDesk/bindMember"));
    ASSERT_EQ(binds.size(), 1);
    EXPECT_EQ(binds[0].query.queryItemValue("id"), QStringLiteral("900"));
    EXPECT_EQ(binds[0].query.queryItemValue("memberId"), QStringLiteral("5001"));
    EXPECT_EQ(cart->deskList[0].memberId, 5001);
    // The member already bound: nothing is sent.
    EXPECT_TRUE(await([&](auto done) { cart->bindMember(done, 5001, QStringLiteral("13900139000")); }));
    EXPECT_EQ(count(QStringLiteral("EsShopDesk/bindMember")), 1);
    EXPECT_TRUE(await([&](auto done) { cart->clearDeskMember(done); }));
    EXPECT_FALSE(cart->deskList[0].memberId.has_value());

    fail("PUT", QStringLiteral("EsShopDesk/editStatus"), 500, QStringLiteral("busy"));
    // The controller sends the number already set on the table, so it is assigned before the call.
    // The refusal comes back as false plus a toast.
    cart->deskList[1].dinersNum = 3;
    EXPECT_FALSE(await([&](auto done) { cart->editeDinerPep(cart->deskList[1], done); }));
    EXPECT_EQ(stub.requests(QStringLiteral("EsShopDesk/editStatus")).last().json()["dinersNum"], 3);
    EXPECT_TRUE(toasts.contains(QStringLiteral("busy")));
}

TEST_F(DeskOrderSyncTest, RePricingSkipsHandEditedPricesAndSignalsAnOpenSettlement)
{
    // Three lines for three outcomes: an ordinary one that takes the new price, one priced by
    // hand, and one added by scanning that stays out of the query.
    GoodsBean edited = dish(2, 9.0);
    edited.isPriceEdit = true;
    GoodsBean scanned = dish(3, 4.0);
    scanned.fromScanCodeAdd = true;
    single({group(-1, {dish(1, 10.0), edited, scanned}, 101)});
    stub.on("GET", QStringLiteral("CommSpCommodity/appList"), [](const BackOfficeStub::Request&) {
        const Json records
            = Json::array({Json{{"id", 1}, {"newPrice", 8.0}, {"activityId", 77}}, Json{{"id", 2}, {"newPrice", 7.0}}});
        // One page in total, so the query ends after this answer.
        return Reply::envelope(Json{{"totalSizes", 2}, {"totalPages", 1}, {"content", records}}, 0);
    });
    // With the settlement open, a price change must be signalled; goodsActivityChanged() at the
    // end checks this.
    cart->setSettlementOpen(true);
    bool finished = false;
    auto run = [](DeskShopCartController* c, bool* f) -> QCoro::Task<> {
        co_await c->updateGoodsInfoWithMemberLoginStatusChanged();
        *f = true;
    };
    startDetached(run(cart, &finished), &nav, QStringLiteral("reprice"));
    ASSERT_TRUE(testutil::waitUntil([&] { return finished; }));
    const auto query = stub.requests(QStringLiteral("CommSpCommodity/appList")).last().query;
    EXPECT_EQ(query.queryItemValue("size"), QStringLiteral("2")); // the scanned line is not asked for
    const auto& lines = *groups()[0].goods;
    EXPECT_EQ(lines[0].sellPrice, 8.0);
    EXPECT_EQ(lines[0].activityId, 77);
    EXPECT_EQ(lines[1].sellPrice, 9.0);
    EXPECT_EQ(lines[1].newPrice, 7.0);
    EXPECT_TRUE(cart->goodsActivityChanged());
}

} // namespace
