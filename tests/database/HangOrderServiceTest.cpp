// Parking, listing and deleting retail orders on a real store file.
#include "routes/common/database/DataBaseManager.h"
#include "routes/common/database/RecordLayout.h"
#include "routes/common/database/hangorder/service/HangOrderService.h"
#include "utils/SpUtil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test starts with an empty store in its own folder, with cashier 11 and shop 101 as the
// current ones. The service reads both from SpUtil when it parks or counts, so a test changes
// cashier or shop by writing those keys. The database manager is a single shared instance, which
// is why a test reaches the same boxes as the service does.
class HangOrderServiceTest : public ::testing::Test {
protected:
    static constexpr qint64 kShop = 101;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(DataBaseManager::getInstance().initStore(dir.path()));
        ASSERT_TRUE(SpUtil::init());
        SpUtil::putInt(QStringLiteral("userId"), 11);
        SpUtil::putInt(QStringLiteral("shopId"), kShop);
    }

    // Closes the store and opens it again from the same folder, so that what is read next has been
    // through the file. The current user and shop in SpUtil are left as they are.
    void restart()
    {
        DataBaseManager::getInstance().closeStore();
        ASSERT_TRUE(DataBaseManager::getInstance().initStore(dir.path()));
    }

    // The folder is deleted together with this member, so it lasts for the whole test and across
    // restart().
    QTemporaryDir dir;
};

// A null id stands for goods without a code, and number may be a fraction for goods sold by
// weight. localId is the key by which add-ons are tied to their line.
GoodsBean line(std::optional<qint64> id, const char* name, double number, const char* localId)
{
    GoodsBean g;
    g.id = id;
    g.name = QString::fromUtf8(name);
    g.number = number;
    g.sellPrice = 2.5;
    g.addMaterialId = QString::fromLatin1(localId);
    return g;
}

HangOrderCart cartOf(std::vector<GoodsBean> lines)
{
    HangOrderCart cart;
    cart.lines = std::move(lines);
    return cart;
}

// An order of user 11 as versions before the shop field wrote it: its record has eight fields.
void parkWithoutShop(const char* name)
{
    HangOrderGoodsEntity goods;
    goods.commodityName = name;
    goods.commodityExtraType = 1;
    // The goods record goes in first because the order refers to it by the key that add() returns.
    const std::optional<qint64> key = DataBaseManager::getInstance().hangOrderGoodsBox().add(goods);
    ASSERT_TRUE(key);
    HangOrderEntity order;
    order.orderId = name;
    order.cashierId = 11;
    order.createTime = 1;
    order.detailIds = std::vector<int64_t>{*key};
    store::BinaryWriter w;
    w.writeByte(32 + HangOrderEntity::kTypeId);
    // This byte says how many fields follow, so it must match the filter below: fields() visits
    // every field, and just those numbered 0 to 7 are written.
    w.writeByte(8);
    HangOrderEntity::fields(order, [&w](uint8_t no, const char* field, const auto& value) {
        if (no < 8)
            store::detail::FieldWriter{w}(no, field, value);
    });
    const std::vector<uint8_t> bytes = w.takeBytes();
    // raw() takes the bytes as they are; adding the entity itself would write the present layout,
    // with the shop field.
    ASSERT_TRUE(DataBaseManager::getInstance().hangOrderBox().raw()->add(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()))));
}

// Names each order by its first line. An order without lines makes at(0) throw, so use this just
// where every order has one.
QStringList namesOf(const std::vector<HangOrderInfo>& orders)
{
    QStringList names;
    for (const HangOrderInfo& o : orders)
        names << o.detail->at(0).commodityName.value_or(QString());
    return names;
}

// Parks one plain line; a quick way to have an order of the current user.
void parkOne(const char* name)
{
    ASSERT_TRUE(HangOrderService().hangOrder(cartOf({line(1, name, 1, "m")})));
}

} // namespace

TEST_F(HangOrderServiceTest, ParksEachLineWithItsAddOnsWithConsecutiveKeysAndFindsThemAfterARestart)
{
    GoodsBean tea = line(101, "tea", 3, "L1");
    tea.tastes = std::vector<qint64>{4, 5};
    tea.remark = QStringLiteral("less ice");
    ChargingRelationItem link;
    link.commodityId = 301;
    // The same "A1" stands on the add-on itself, and that is how the relation and the add-on find
    // each other.
    link.addMaterialId = QStringLiteral("A1");
    link.commodityNum = 2;
    tea.chargingRelationItems = std::vector<ChargingRelationItem>{link};
    GoodsBean pearls = line(301, "pearls", 2, "A1"); // per cup
    pearls.commodityExtraType = 2;
    tea.chargings = std::vector<GoodsBean>{pearls};
    GoodsBean noCode = line(std::nullopt, "no code", 0.456, "L2");
    noCode.type = 2;

    // Two cart lines become three records, since the pearls inside the tea get a record of their
    // own.
    HangOrderCart cart = cartOf({tea, noCode});
    cart.waiterId = 9;
    cart.waiterName = QStringLiteral("Ana");
    cart.numberCard = QStringLiteral("12");
    cart.memberId = 77;
    cart.memberPhone = QStringLiteral("13800000000");
    ASSERT_TRUE(HangOrderService().hangOrder(cart));

    restart();
    const auto orders = HangOrderService().queryOrdersByUserId(11, kShop);
    ASSERT_EQ(orders.size(), 1u);
    const HangOrderInfo& o = orders[0];
    EXPECT_EQ(o.cashierId, 11);
    EXPECT_EQ(o.waiterId, 9);
    EXPECT_EQ(o.waiterName, QStringLiteral("Ana"));
    EXPECT_EQ(o.numberCard, QStringLiteral("12"));
    // The member by id; the phone kept masked, as the member bar shows it.
    EXPECT_EQ(o.memberPhone, QStringLiteral("138****0000"));
    EXPECT_EQ(o.memberId, 77);
    ASSERT_TRUE(o.createTime);
    ASSERT_TRUE(o.orderId && !o.orderId->isEmpty());

    const auto stored = DataBaseManager::getInstance().hangOrderBox().values();
    ASSERT_EQ(stored.size(), 1u);
    // Keys start at 0 in a new box. The tea takes 0, its pearls 1 and the line without a code 2,
    // so an add-on directly follows the line it belongs to.
    EXPECT_EQ(stored[0].detailIds, (std::vector<int64_t>{0, 1, 2}));
    // Checked in the record as well as in the listing: the full number is not what the order
    // keeps.
    EXPECT_EQ(stored[0].memberPhone, std::optional<std::string>("138****0000"));

    ASSERT_EQ(o.detail->size(), 3u);
    const auto& d = *o.detail;
    EXPECT_EQ(d[0].commodityName, QStringLiteral("tea"));
    EXPECT_EQ(d[1].commodityName, QStringLiteral("pearls"));
    EXPECT_EQ(d[2].commodityName, QStringLiteral("no code"));
    for (const auto& g : d) {
        EXPECT_EQ(g.orderId, o.orderId);
        EXPECT_EQ(g.updateType, 1);
        EXPECT_FALSE(g.salesmanId);
        EXPECT_FALSE(g.salesman);
    }
    EXPECT_EQ(d[0].commodityId, QStringLiteral("101"));
    // A missing id stays null and does not turn into "0" or an empty text; the same goes for
    // tastes.
    EXPECT_FALSE(d[2].commodityId);
    EXPECT_EQ(d[0].tastes, QStringLiteral("4,5"));
    EXPECT_FALSE(d[2].tastes);
    EXPECT_EQ(d[0].note, QStringLiteral("less ice"));
    EXPECT_EQ(d[2].commodityNumber, 0.456);
    EXPECT_EQ(d[2].commodityType, 2);
    // The add-on is stored as sold: 2 per cup for 3 cups.
    EXPECT_EQ(d[1].commodityNumber, 6.0);
    EXPECT_EQ(d[1].commodityExtraType, 2);
    EXPECT_EQ(d[1].addMaterialId, QStringLiteral("A1"));
    // Only the main line carries sunId, the text form of its add-on relations;
    // chargingItemsFromText turns it back into items.
    EXPECT_FALSE(d[1].sunId);
    ASSERT_TRUE(d[0].sunId);
    auto links = chargingItemsFromText(*d[0].sunId);
    ASSERT_TRUE(links && links->size() == 1u);
    EXPECT_EQ((*links)[0].addMaterialId, QStringLiteral("A1"));
}

TEST_F(HangOrderServiceTest, AnOrderParkedWithAddOnsPerUnitReadsAsSold)
{
    // As parked by earlier versions: the add-on at its quantity per cup.
    GoodsBean tea = line(101, "tea", 3, "L1");
    ChargingRelationItem link;
    link.commodityId = 301;
    link.commodityNum = 2;
    link.addMaterialId = QStringLiteral("A1");
    tea.chargingRelationItems = std::vector<ChargingRelationItem>{link};
    GoodsBean pearls = line(301, "pearls", 2, "A1");
    pearls.commodityExtraType = 2;
    tea.chargings = std::vector<GoodsBean>{pearls};
    std::vector<HangOrderGoodsEntity> records = HangOrderService::goodsRecords(cartOf({tea}));
    ASSERT_EQ(records.size(), 2u);
    // goodsRecords already multiplies, giving 2 x 3 = 6; setting 2 again gives the record its
    // older form.
    records[1].commodityNumber = 2.0;
    HangOrderEntity order;
    order.orderId = "old-1";
    order.cashierId = 11;
    order.createTime = 1;
    std::vector<int64_t> keys;
    for (HangOrderGoodsEntity& r : records) {
        // goodsRecords knows no order, so the id is filled in by hand, and the returned keys are
        // collected for detailIds in the same sequence.
        r.orderId = order.orderId;
        keys.push_back(*DataBaseManager::getInstance().hangOrderGoodsBox().add(r));
    }
    order.detailIds = keys;
    ASSERT_TRUE(DataBaseManager::getInstance().hangOrderBox().add(order).has_value());
    // And one parked now, for the same cart.
    ASSERT_TRUE(HangOrderService().hangOrder(cartOf({tea})));

    restart();
    const auto orders = HangOrderService().queryOrdersByUserId(11, kShop);
    ASSERT_EQ(orders.size(), 2u);
    for (const HangOrderInfo& o : orders) {
        ASSERT_EQ(o.detail->size(), 2u);
        EXPECT_EQ((*o.detail)[0].commodityNumber, 3.0);
        // The older record is multiplied on reading, 2 x 3 = 6. The newer one already holds 6 and
        // must stay so, not become 18.
        EXPECT_EQ((*o.detail)[1].commodityNumber, 6.0) << o.orderId->toStdString();
    }
}

TEST_F(HangOrderServiceTest, AnEmptyCartStoresNothing)
{
    HangOrderService service;
    // Nothing to park counts as success, so true does not prove that an order was written.
    EXPECT_TRUE(service.hangOrder(cartOf({})));
    EXPECT_EQ(service.getHangOrderCountWithCurrentUser(), 0);
    EXPECT_TRUE(DataBaseManager::getInstance().hangOrderGoodsBox().isEmpty());

    // Without a member or salesman those fields stay null.
    ASSERT_TRUE(service.hangOrder(cartOf({line(1, "a", 1, "m")})));
    const auto o = service.queryOrdersByUserId(11, kShop).at(0);
    EXPECT_FALSE(o.memberPhone);
    EXPECT_FALSE(o.waiterId);
    EXPECT_FALSE(o.waiterName);
}

TEST_F(HangOrderServiceTest, ListAndCountBelongToTheCashier)
{
    parkOne("first");
    SpUtil::putInt(QStringLiteral("userId"), 12);
    parkOne("other cashier");
    SpUtil::putInt(QStringLiteral("userId"), 11);
    parkOne("second");

    HangOrderService service;
    EXPECT_EQ(service.getHangOrderCountWithCurrentUser(), 2);
    const auto mine = service.queryOrdersByUserId(11, kShop);
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].detail->at(0).commodityName, QStringLiteral("first"));
    EXPECT_EQ(mine[1].detail->at(0).commodityName, QStringLiteral("second"));
    // Without a user there is no owner to match, so the answer is an empty list and not everyone's
    // orders.
    EXPECT_TRUE(service.queryOrdersByUserId(std::nullopt, kShop).empty());

    // A missing goods record is skipped; an order without lines lists with an empty detail.
    DataBaseManager::getInstance().hangOrderGoodsBox().remove(0);
    HangOrderEntity bare;
    bare.orderId = "bare";
    bare.cashierId = 11;
    bare.detailIds = std::vector<int64_t>{};
    DataBaseManager::getInstance().hangOrderBox().add(bare);
    const auto again = service.queryOrdersByUserId(11, kShop);
    // Both kinds are listed: "first", which lost its only line, and "bare", which never had one.
    // Listing goes by key, so "bare" comes last.
    ASSERT_EQ(again.size(), 3u);
    EXPECT_TRUE(again[0].detail->empty());
    EXPECT_TRUE(again[2].detail->empty());

    SpUtil::remove(QStringLiteral("userId"));
    // With no user stored the count is 0, although orders remain in the box.
    EXPECT_EQ(service.getHangOrderCountWithCurrentUser(), 0);
}

TEST_F(HangOrderServiceTest, DeleteByIdTakesTheFirstMatchWithItsLines)
{
    parkOne("a");
    parkOne("b");
    // A handle to the shared box, not a snapshot: the deletions made by the service below show up
    // through it.
    auto orders = DataBaseManager::getInstance().hangOrderBox();
    // Give the second order the first one's id: only the lower key goes.
    auto second = orders.get(1).value();
    const QString id = QString::fromStdString(*orders.get(0)->orderId);
    second.orderId = id.toStdString();
    // Removing and adding again gives the order a new key, 2, as freed keys are not reused. The
    // box now holds keys 0 and 2 with the same order id.
    orders.remove(1);
    orders.add(second);

    HangOrderService service;
    EXPECT_TRUE(service.deleteOrderById(QStringLiteral("no such order")));
    // An unknown or null id deletes nothing and still returns true, so the result tells of no
    // failure, not of a deletion.
    EXPECT_TRUE(service.deleteOrderById(QString()));
    EXPECT_EQ(orders.length(), 2);
    EXPECT_EQ(DataBaseManager::getInstance().hangOrderGoodsBox().length(), 2);

    ASSERT_TRUE(service.deleteOrderById(id));
    const auto left = orders.values();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].key, 2);
    const auto goods = DataBaseManager::getInstance().hangOrderGoodsBox().values();
    ASSERT_EQ(goods.size(), 1u);
    // The line of "b" stays because the second order still points to it by key; lines are not
    // removed by the shared order id.
    EXPECT_EQ(goods[0].commodityName, "b");
}

TEST_F(HangOrderServiceTest, DeleteByUserLeavesOtherCashiersAlone)
{
    parkOne("mine 1");
    parkOne("mine 2");
    SpUtil::putInt(QStringLiteral("userId"), 12);
    parkOne("theirs");

    ASSERT_TRUE(HangOrderService().deleteOrderByUserId(11, kShop));
    EXPECT_TRUE(HangOrderService().queryOrdersByUserId(11, kShop).empty());
    const auto theirs = HangOrderService().queryOrdersByUserId(12, kShop);
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_EQ(theirs[0].detail->size(), 1u);
    // The goods of both deleted orders went with them, leaving the one line of "theirs".
    EXPECT_EQ(DataBaseManager::getInstance().hangOrderGoodsBox().length(), 1);
}

TEST_F(HangOrderServiceTest, AnOrderKeptAtAHandOverIsTheNextCashiersToFinish)
{
    parkOne("unconfirmed sale");
    parkOne("plain park");
    // Returns true for an order to keep. It looks the order up by id while the deletion is under
    // way, so an order must still be readable, lines included, when it is asked about.
    const auto keepUnconfirmed = [](const QString& id) {
        const auto mine = HangOrderService().findOrderById(id, kShop);
        return mine && mine->detail->at(0).commodityName == QStringLiteral("unconfirmed sale");
    };
    ASSERT_TRUE(HangOrderService().deleteOrderByUserId(11, kShop, keepUnconfirmed));

    // The next cashier sees it, counts it and may pick it up; another shop does not.
    SpUtil::putInt(QStringLiteral("userId"), 12);
    parkOne("theirs");
    // The kept order has the lower key and so comes before the one parked later by cashier 12.
    EXPECT_EQ(namesOf(HangOrderService().queryOrdersByUserId(12, kShop)),
              (QStringList{QStringLiteral("unconfirmed sale"), QStringLiteral("theirs")}));
    EXPECT_EQ(HangOrderService().getHangOrderCountWithCurrentUser(), 2);
    EXPECT_TRUE(HangOrderService().queryOrdersByUserId(12, kShop + 1).empty());

    // Kept again at their hand-over, it stays the till's; once it is not kept, it goes.
    ASSERT_TRUE(HangOrderService().deleteOrderByUserId(12, kShop, keepUnconfirmed));
    // Cashier 12's own order fails the test and is gone, while the kept one now shows up for
    // cashier 13, who parked nothing.
    EXPECT_EQ(namesOf(HangOrderService().queryOrdersByUserId(13, kShop)), QStringList{"unconfirmed sale"});
    // Without a test to keep orders everything the cashier can see is deleted, including orders
    // taken over from others.
    ASSERT_TRUE(HangOrderService().deleteOrderByUserId(13, kShop));
    EXPECT_TRUE(HangOrderService().queryOrdersByUserId(11, kShop).empty());
    EXPECT_EQ(DataBaseManager::getInstance().hangOrderGoodsBox().length(), 0);
}

TEST_F(HangOrderServiceTest, AStoreThatDidNotOpenRefusesToPark)
{
    DataBaseManager::getInstance().closeStore();
    HangOrderService service;
    // Parking has to say that it failed, or the cashier would lose the cart; counting and listing
    // simply answer as if there were no orders.
    EXPECT_FALSE(service.hangOrder(cartOf({line(1, "a", 1, "m")})));
    EXPECT_EQ(service.getHangOrderCountWithCurrentUser(), 0);
    EXPECT_TRUE(service.queryOrdersByUserId(11, kShop).empty());
}

TEST_F(HangOrderServiceTest, OrdersBelongToTheShopTheyWereParkedIn)
{
    parkOne("riverside tea");
    SpUtil::putInt(QStringLiteral("shopId"), kShop + 1);
    parkOne("station coffee");
    SpUtil::putInt(QStringLiteral("userId"), 12);
    parkOne("colleague's");
    // User 12 is current here, but the record itself names cashier 11, and that decides whose
    // order it is. The wrapper is needed because a failed ASSERT inside the helper leaves just the
    // helper, not this test.
    ASSERT_NO_FATAL_FAILURE(parkWithoutShop("parked before shops"));
    restart();

    // An order from before shops were kept goes to the first shop its cashier asks from; it
    // stays there after a restart.
    const struct {
        qint64 shop;
        QStringList names;
    } cases[] = {
        {kShop, {"riverside tea", "parked before shops"}},
        {kShop + 1, {"station coffee"}},
    };
    // The second round runs after a restart and shows that the shop given to the old order was
    // written to the file, not just worked out for one listing.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            EXPECT_EQ(namesOf(HangOrderService().queryOrdersByUserId(11, c.shop)), c.names) << c.shop;
            // The count takes user and shop from SpUtil, unlike the query above, which gets them
            // as arguments.
            SpUtil::putInt(QStringLiteral("userId"), 11);
            SpUtil::putInt(QStringLiteral("shopId"), c.shop);
            EXPECT_EQ(HangOrderService().getHangOrderCountWithCurrentUser(), c.names.size()) << c.shop;
        }
        restart();
    }

    // The end of a shift in one shop leaves the cashier's orders of the other, and colleagues'.
    ASSERT_TRUE(HangOrderService().deleteOrderByUserId(11, kShop + 1));
    EXPECT_TRUE(HangOrderService().queryOrdersByUserId(11, kShop + 1).empty());
    // Both orders of kShop remain, the adopted one included, so a deletion needs cashier and shop
    // to match.
    EXPECT_EQ(HangOrderService().queryOrdersByUserId(11, kShop).size(), 2u);
    EXPECT_EQ(namesOf(HangOrderService().queryOrdersByUserId(12, kShop + 1)), QStringList{"colleague's"});
}
