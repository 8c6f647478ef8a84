// Edits put back into the retail cart and into an in-memory table cart whose save and kitchen
// printing are recorded.
#include "EditorFixture.h"
#include "routes/cashier/common/ShopCartSeam.h"
#include "routes/cashier/goods/GoodsEditAfterService.h"
#include "utils/UidGenerator.h"

#include <QTimer>

namespace {

// Both prices get the same value, so a line starts undiscounted. localId is stored even when it is
// "", so a caller that needs a line with no local id at all must reset addMaterialId itself.
GoodsBean line(qint64 id, const char* localId, double number = 1, double price = 10)
{
    GoodsBean g;
    g.id = id;
    g.name = QStringLiteral("Goods %1").arg(id);
    g.addMaterialId = QString::fromLatin1(localId);
    g.number = number;
    g.sellPrice = price;
    g.originalSellPrice = price;
    return g;
}

// A retail cart as the real one keeps it: added goods get a new local id and go first.
class MemoryRetailCart : public ShopCartSeam {
public:
    MemoryRetailCart() { registerCart(kRetailNavigatorId, this); }
    QCoro::Task<> add(GoodsBean goods) override
    {
        goods.addMaterialId = UidGenerator::getInstance().generateUid();
        goodsList.insert(goodsList.begin(), std::move(goods));
        update();
        co_return;
    }
    std::vector<GoodsBean> lines() const override { return goodsList; }
    std::vector<GoodsBean> findSettleGoodsList() const override { return goodsList; }
    std::optional<ShopSaleManBean> salesman() const override { return std::nullopt; }
    QString numberPlate() const override { return {}; }
    void removeOneByLocalId(const QString& id) override
    {
        // Unlike add and updateOneByLocalId, this leaves version alone.
        std::erase_if(goodsList, [&](const GoodsBean& g) { return g.addMaterialId == id; });
    }
    void updateOneByLocalId(const GoodsBean& changed) override
    {
        // The loop does not stop at the first match. Two lines without an id compare equal too,
        // since the ids are optionals, and version rises even when nothing matched.
        for (GoodsBean& g : goodsList)
            if (g.addMaterialId == changed.addMaterialId)
                g = changed;
        update();
    }
    void update() override { ++version; }

    std::vector<GoodsBean> goodsList;
    int version = 0;
};

// One table (id 5) with an ordered group (state 0) and a group not yet ordered (state -1).
class MemoryTableCart : public ShopCartSeam {
public:
    MemoryTableCart()
    {
        // put, group and findSettleGoodsList read desks[0], its groups and their goods without a
        // check, so all of them must be set here, the empty goods vectors included.
        registerCart(kTableNavigatorId, this);
        DeskModel desk;
        desk.id = 5;
        desk.deskName = QStringLiteral("A5");
        DeskOrderType ordered;
        ordered.id = 900;
        ordered.isDelete = 0;
        ordered.goods = std::vector<GoodsBean>{};
        DeskOrderType fresh;
        fresh.isDelete = -1;
        fresh.goods = std::vector<GoodsBean>{};
        desk.orderGroups = std::vector<DeskOrderType>{ordered, fresh};
        desks.push_back(desk);
    }
    // Puts a line in the group of its state.
    void put(GoodsBean g)
    {
        // A line whose orderStatus is unset, or is neither 0 nor -1, lands in no group and is
        // dropped without a word, so the status must be set before the call.
        g.tableId = 5;
        for (DeskOrderType& group : *desks[0].orderGroups)
            if (group.isDelete == g.orderStatus)
                group.goods->push_back(g);
    }
    // Hands out the live vector inside the desk, so a reference shows what the service did to the
    // lines. A state without a group throws.
    std::vector<GoodsBean>& group(qint64 state)
    {
        for (DeskOrderType& group : *desks[0].orderGroups)
            if (group.isDelete == state)
                return *group.goods;
        throw std::logic_error("no group");
    }

    QCoro::Task<> add(GoodsBean goods) override
    {
        goods.orderStatus = -1;
        goods.addMaterialId = UidGenerator::getInstance().generateUid();
        put(std::move(goods));
        update();
        co_return;
    }
    std::vector<GoodsBean> lines() const override { return findSettleGoodsList(); }
    std::vector<GoodsBean> findSettleGoodsList() const override
    {
        // Lines with updateType 2 or 3 are left out. After an ordered line goes from 1 to 3 pieces
        // the group holds the old line (updateType 2) and the new one (updateType 1), and only the
        // 3 counts.
        std::vector<GoodsBean> out;
        for (const DeskOrderType& group : *desks[0].orderGroups)
            for (const GoodsBean& g : *group.goods)
                if (group.isDelete != 1 && g.updateType != 2 && g.updateType != 3)
                    out.push_back(g);
        return out;
    }
    std::optional<ShopSaleManBean> salesman() const override { return std::nullopt; }
    QString numberPlate() const override { return {}; }
    // Removing or updating by local id has no effect here, so the groups change only through add
    // or through the desks pointer the hooks hand out.
    void removeOneByLocalId(const QString&) override { }
    void updateOneByLocalId(const GoodsBean&) override { }
    void update() override { ++version; }

    std::vector<DeskModel> desks;
    int version = 0;
};

class GoodsEditAfterTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        GoodsEditAfterService::RestaurantHooks hooks;
        hooks.desks = [this] { return &table.desks; };
        // The outcome is copied when the save is asked for, so changing saveSucceeds afterwards
        // does not alter an answer already under way.
        hooks.submitUnOrder = [this](std::function<void(bool)> done) {
            ++saves;
            // Answers later, as the server would.
            QTimer::singleShot(0, [done, ok = saveSucceeds] { done(ok); });
        };
        hooks.singleDeskMakeOrderPrint = [this](const DeskModel& desk, std::optional<QString> text, bool isEdit) {
            EXPECT_FALSE(text.has_value());
            EXPECT_TRUE(isEdit);
            printed.push_back(desk);
        };
        GoodsEditAfterService::installRestaurantHooks(std::move(hooks));
    }
    void TearDown() override
    {
        // The hooks hold this fixture and are installed for the class, not for one service, so
        // they must be dropped before the fixture goes; otherwise a later edit could call into a
        // destroyed object.
        GoodsEditAfterService::installRestaurantHooks({});
        EditorTest::TearDown();
    }

    // Waits for a flag set after the task, which gives a save answered from a timer the time to
    // arrive. A timeout ends only this helper; the calling test goes on to its next check.
    void run(QCoro::Task<> task)
    {
        bool done = false;
        auto wrap = [](QCoro::Task<> t, bool* d) -> QCoro::Task<> {
            co_await std::move(t);
            *d = true;
        };
        (void)wrap(std::move(task), &done);
        ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    }

    MemoryTableCart table;
    int saves = 0;
    bool saveSucceeds = true;
    std::vector<DeskModel> printed;
};

TEST_F(GoodsEditAfterTest, ARetailLineIsUpdatedInPlaceOrReplacedByAnotherSpecification)
{
    MemoryRetailCart cart;
    cart.goodsList = {line(1002, "b"), line(2001, "m", 2), line(1001, "a")};
    GoodsEditAfterService service(&nav);

    // Remark only: same place, same local id, one more version.
    GoodsBean edited = cart.goodsList[1];
    edited.remark = QStringLiteral("less ice");
    run(service.doEditAfter(edited));
    ASSERT_EQ(cart.goodsList.size(), 3u);
    EXPECT_EQ(cart.goodsList[1].addMaterialId, QStringLiteral("m"));
    EXPECT_EQ(cart.goodsList[1].remark, QStringLiteral("less ice"));
    EXPECT_EQ(cart.version, 1);

    // Another size: the old line goes, the new goods is the newest line with its own id.
    GoodsBean large = line(2002, "");
    large.addMaterialId.reset();
    // The new goods has no local id of its own; this field names the line it replaces.
    large.beforeEditSpecMaterialId = QStringLiteral("m");
    large.number = 2;
    run(service.doEditAfter(large));
    ASSERT_EQ(cart.goodsList.size(), 3u);
    EXPECT_EQ(cart.goodsList[0].id, 2002);
    EXPECT_TRUE(cart.goodsList[0].addMaterialId && !cart.goodsList[0].addMaterialId->isEmpty());
    EXPECT_NE(cart.goodsList[0].addMaterialId, QStringLiteral("m"));
    EXPECT_EQ(cart.goodsList[1].id, 1002);
    EXPECT_EQ(cart.goodsList[2].id, 1001);

    // A line that is gone meanwhile.
    GoodsBean lost = line(1001, "zz");
    run(service.doEditAfter(lost));
    EXPECT_TRUE(testutil::waitUntil([&] { return toasts.value(0) == text("str_xgspfsyc"); }))
        << toasts.value(0).toStdString();
}

TEST_F(GoodsEditAfterTest, TableLinesFollowTheirOrderState)
{
    // In these cases an unordered line is changed in place without a save. An ordered one stays,
    // marked updateType 2, and the edited copy follows it with updateType 1, so the group grows
    // from 1 to 2 lines and is saved. Only a changed quantity is printed, and only once the save
    // succeeded.
    struct Case {
        const char* what;
        qint64 state;
        double number;
        double price;
        bool saveOk;
        int saves;
        int prints;
        std::size_t linesInGroup;
    } cases[] = {
        {"unchanged", 0, 1, 10, true, 0, 0, 1},
        {"price only, ordered", 0, 1, 8, true, 1, 0, 2},
        {"quantity, unordered", -1, 3, 10, true, 0, 0, 1},
        {"quantity, ordered", 0, 3, 10, true, 1, 1, 2},
        {"quantity, ordered, save failed", 0, 3, 10, false, 1, 0, 2},
    };
    for (const Case& c : cases) {
        table.group(0).clear();
        table.group(-1).clear();
        GoodsBean dish = line(1001, "dish");
        dish.orderStatus = c.state;
        table.put(dish);
        saves = 0;
        printed.clear();
        saveSucceeds = c.saveOk;
        // The table is shared by all cases and its version keeps counting, so only the difference
        // from here on says anything.
        const int version = table.version;

        GoodsBean edited = table.group(c.state)[0];
        edited.number = c.number;
        edited.sellPrice = c.price;
        GoodsEditAfterService service(&nav);
        run(service.doEditAfterRestaurant(edited));
        EXPECT_EQ(saves, c.saves) << c.what;
        EXPECT_EQ(printed.size(), std::size_t(c.prints)) << c.what;
        const auto& group = table.group(c.state);
        ASSERT_EQ(group.size(), c.linesInGroup) << c.what;
        // The last line is the edited one in both outcomes: the only line when changed in place,
        // the added copy otherwise.
        EXPECT_EQ(group.back().number, c.number) << c.what;
        // The case's name decides here, so renaming "unchanged" changes the expectation. A failed
        // save still counts one version.
        EXPECT_EQ(table.version, version + (std::string(c.what) == "unchanged" ? 0 : 1)) << c.what;
        if (c.state == 0 && c.linesInGroup == 2) {
            EXPECT_EQ(group[0].updateType, 2) << c.what;
            EXPECT_EQ(group[1].updateType, 1) << c.what;
            EXPECT_EQ(group[1].orderStatus, 0) << c.what;
        }
        if (c.prints) {
            const DeskModel& ticket = printed[0];
            EXPECT_EQ(ticket.handleType, 7);
            ASSERT_EQ(ticket.makeOrderGoods->size(), 2u);
            EXPECT_EQ(ticket.modifyBeforeGood->number, 1.0);
            EXPECT_EQ(ticket.modifyAfterGood->number, 3.0);
            ASSERT_TRUE(ticket.orderGroups.has_value());
            EXPECT_EQ(ticket.orderGroups->size(), 2u);
        }
    }
}

TEST_F(GoodsEditAfterTest, ATableLineChangedToAnotherSizeGivesWayToIt)
{
    for (const qint64 state : {qint64(-1), qint64(0)}) {
        table.group(0).clear();
        table.group(-1).clear();
        GoodsBean medium = line(2001, "medium", 2, 15);
        medium.orderStatus = state;
        table.put(medium);
        // A second line behind the edited one tells the outcomes apart: an unordered replacement
        // takes index 0, while an ordered one is appended at index 2, after the old line and this
        // one.
        table.put([state] {
            GoodsBean other = line(1001, "other");
            other.orderStatus = state;
            return other;
        }());
        saves = 0;
        printed.clear();

        GoodsBean large = line(2002, "", 2, 18);
        large.addMaterialId.reset();
        large.beforeEditSpecMaterialId = QStringLiteral("medium");
        GoodsEditAfterService service(&nav);
        run(service.doEditAfterRestaurant(large));
        const auto& group = table.group(state);
        if (state == -1) {
            ASSERT_EQ(group.size(), 2u);
            EXPECT_EQ(group[0].id, 2002); // in the old line's place
            EXPECT_TRUE(group[0].addMaterialId.has_value());
            EXPECT_EQ(group[0].tableId, 5);
            EXPECT_EQ(saves, 0);
        } else {
            ASSERT_EQ(group.size(), 3u);
            EXPECT_EQ(group[0].updateType, 2);
            EXPECT_EQ(group[2].id, 2002);
            EXPECT_EQ(group[2].orderStatus, 0);
            EXPECT_EQ(saves, 1);
            // The ticket depends on the save succeeding, which is the fixture's default.
            ASSERT_EQ(printed.size(), 1u);
            EXPECT_EQ(printed[0].modifyBeforeGood->id, 2001);
            EXPECT_EQ(printed[0].modifyAfterGood->id, 2002);
        }
    }
}

} // namespace
