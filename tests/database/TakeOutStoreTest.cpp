// The two online-order stores: dedupe per shop, read marks and the 24-hour purge.
#include "routes/common/database/DataBaseManager.h"
#include "routes/common/database/takeout/service/TakeOutNewOrderService.h"
#include "routes/common/database/takeout/service/TakeOutWaitReceiptOrderService.h"
#include "utils/SpUtil.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so each starts with its own folder and a clock at
// t0. The shop setting is written again in SetUp because some tests change or remove it.
class TakeOutStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(DataBaseManager::getInstance().initStore(dir.path()));
        ASSERT_TRUE(SpUtil::init());
        SpUtil::putInt(QStringLiteral("shopId"), 7);
    }

    // A whole second, as the saved time keeps no milliseconds.
    const qint64 t0 = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)).toMSecsSinceEpoch();
    // Must be declared after t0, as members are initialised in declaration order.
    qint64 now = t0;
    // Captures the fixture, not the value, so a test that assigns now moves the time for services
    // it has already built.
    takeoutstore::Clock clock = [this] { return now; };
    QTemporaryDir dir;
};

// Writes past the services, so a test can choose any shop and a saved time that is old, missing or
// malformed.
template <class E>
void addRaw(const QString& box, const char* orderNo, std::optional<qint64> shopId, std::optional<std::string> saveTime)
{
    E e;
    e.orderNo = orderNo;
    e.shopId = shopId;
    e.saveTime = std::move(saveTime);
    ASSERT_TRUE(DataBaseManager::getInstance().typedBox<E>(box).add(e));
}

// Lists order numbers in box order, which is ascending by key; the purge and move tests compare
// the whole list to check what is left and where.
template <class E>
std::vector<std::string> orderNos(const QString& box)
{
    std::vector<std::string> out;
    for (const auto& e : DataBaseManager::getInstance().typedBox<E>(box).values())
        out.push_back(e.orderNo.value_or("null"));
    return out;
}

} // namespace

TEST_F(TakeOutStoreTest, SeenOrdersAreKnownPerShop)
{
    TakeOutWaitReceiptOrderService service(clock);
    EXPECT_FALSE(service.contain(QStringLiteral("N1")));
    ASSERT_TRUE(service.saveOrder(QStringLiteral("N1")));
    EXPECT_TRUE(service.contain(QStringLiteral("N1")));
    EXPECT_FALSE(service.contain(QStringLiteral("N2")));

    const auto stored = DataBaseManager::getInstance()
                            .typedBox<TakeOutWaitReceiptOrderEntity>(DataBaseManager::kTakeOutWaitReceiptOrderBox)
                            .values();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].saveTime, "2024-05-06 07:08:09");
    EXPECT_EQ(stored[0].shopId, 7);

    SpUtil::putInt(QStringLiteral("shopId"), 8);
    // The same number saved under shop 7 is unknown to shop 8, and also when no shop is set at
    // all.
    EXPECT_FALSE(TakeOutWaitReceiptOrderService(clock).contain(QStringLiteral("N1")));
    SpUtil::remove(QStringLiteral("shopId"));
    EXPECT_FALSE(TakeOutWaitReceiptOrderService(clock).contain(QStringLiteral("N1")));
}

// Two calls one millisecond apart pin the limit: a record aged exactly kExpiryMs stays, one
// millisecond more removes it.
TEST_F(TakeOutStoreTest, ExpiryPurgeKeepsExactly24HoursAndOtherShops)
{
    const QString box = DataBaseManager::kTakeOutWaitReceiptOrderBox;
    using E = TakeOutWaitReceiptOrderEntity;
    addRaw<E>(box, "own", 7, "2024-05-06 07:08:09");
    // The form with a T between date and time is read like the one with a space.
    addRaw<E>(box, "own-T", 7, "2024-05-06T07:08:09");
    addRaw<E>(box, "other-shop", 8, "2024-05-06 07:08:09");
    addRaw<E>(box, "empty-time", 8, "");
    addRaw<E>(box, "no-time", 8, std::nullopt);
    addRaw<E>(box, "bad-time", 8, "yesterday");

    TakeOutWaitReceiptOrderService service(clock);
    now = t0 + takeoutstore::kExpiryMs;
    ASSERT_TRUE(service.deleteExpiredOrder(7));
    // The three records whose time is empty, missing or unreadable are gone although they belong
    // to shop 8 and the call names shop 7. The shop protects a record only when its time can be
    // read.
    EXPECT_EQ(orderNos<E>(box), (std::vector<std::string>{"own", "own-T", "other-shop"}));

    now = t0 + takeoutstore::kExpiryMs + 1;
    ASSERT_TRUE(service.deleteExpiredOrder(7));
    EXPECT_EQ(orderNos<E>(box), (std::vector<std::string>{"other-shop"}));
}

TEST_F(TakeOutStoreTest, ReadMarkGoesFromUnreadToOpenedAndMovesTheRecordLast)
{
    TakeOutNewOrderService service(clock);
    EXPECT_FALSE(service.queryOrderReadStatus(7, QStringLiteral("N1")));
    ASSERT_TRUE(service.saveOrder(QStringLiteral("N1")));
    ASSERT_TRUE(service.saveOrder(QStringLiteral("N2")));
    // 0 means stored but unread, whereas an unknown pair of shop and number gives an empty
    // optional.
    EXPECT_EQ(service.queryOrderReadStatus(7, QStringLiteral("N1")), 0);
    EXPECT_FALSE(service.queryOrderReadStatus(8, QStringLiteral("N1")));

    // No record for the pair: nothing changes.
    ASSERT_TRUE(service.modifyReadStatus(7, QStringLiteral("N9")));
    const QString box = DataBaseManager::kTakeOutNewOrderBox;
    EXPECT_EQ(orderNos<TakeOutNewOrderEntity>(box), (std::vector<std::string>{"N1", "N2"}));

    ASSERT_TRUE(service.modifyReadStatus(7, QStringLiteral("N1")));
    // Marking an already opened order is repeated on purpose, to see that it succeeds and leaves
    // one record.
    ASSERT_TRUE(service.modifyReadStatus(7, QStringLiteral("N1")));
    EXPECT_EQ(service.queryOrderReadStatus(7, QStringLiteral("N1")), 1);
    const auto records = DataBaseManager::getInstance().typedBox<TakeOutNewOrderEntity>(box).values();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].orderNo, "N2");
    EXPECT_EQ(records[1].orderNo, "N1");
    // N1 and N2 were stored under 0 and 1. Each mark removes N1 and adds it again under a new key,
    // 2 and then 3, which is why it now comes after N2.
    EXPECT_EQ(records[1].key, 3);
    EXPECT_EQ(records[1].readStatus, 1);

    // The mark survives a restart.
    DataBaseManager::getInstance().closeStore();
    ASSERT_TRUE(DataBaseManager::getInstance().initStore(dir.path()));
    EXPECT_EQ(TakeOutNewOrderService(clock).queryOrderReadStatus(7, QStringLiteral("N1")), 1);
}

TEST_F(TakeOutStoreTest, DuplicateOrderNumbersReportAndMarkTheOlderRecord)
{
    TakeOutNewOrderService service(clock);
    service.saveOrder(QStringLiteral("N1"));
    // saveOrder does not check for duplicates, so this adds a second record with key 1; callers
    // ask contain or queryOrderReadStatus first if they want one.
    service.saveOrder(QStringLiteral("N1"));
    ASSERT_TRUE(service.modifyReadStatus(7, QStringLiteral("N1")));
    // The older record was marked and moved last; the other one is now first and unread.
    EXPECT_EQ(service.queryOrderReadStatus(7, QStringLiteral("N1")), 0);
    const auto records
        = DataBaseManager::getInstance().typedBox<TakeOutNewOrderEntity>(DataBaseManager::kTakeOutNewOrderBox).values();
    ASSERT_EQ(records.size(), 2u);
    // The mark moved the record with key 0 to key 2, which leaves key 1 in front. Lookups take the
    // first match, hence the unread answer above.
    EXPECT_EQ(records[0].key, 1);
    EXPECT_EQ(records[1].readStatus, 1);
}

TEST_F(TakeOutStoreTest, OpenedRecordsArePurgedPerShopAndOldOnesExpire)
{
    TakeOutNewOrderService service(clock);
    service.saveOrder(QStringLiteral("read-7"));
    service.saveOrder(QStringLiteral("unread-7"));
    SpUtil::putInt(QStringLiteral("shopId"), 8);
    // The service was built while shop 7 was set, yet this order is stored for shop 8: the setting
    // is read at each save.
    service.saveOrder(QStringLiteral("read-8"));
    service.modifyReadStatus(7, QStringLiteral("read-7"));
    service.modifyReadStatus(8, QStringLiteral("read-8"));

    ASSERT_TRUE(service.deleteHasReadOrder(7));
    const QString box = DataBaseManager::kTakeOutNewOrderBox;
    // read-8 is opened as well but belongs to another shop, and unread-7 has not been opened.
    EXPECT_EQ(orderNos<TakeOutNewOrderEntity>(box), (std::vector<std::string>{"unread-7", "read-8"}));

    now = t0 + takeoutstore::kExpiryMs + 1;
    ASSERT_TRUE(service.deleteExpiredOrder(7));
    // Age alone counts here, so unread-7 goes without having been opened, while read-8 is just as
    // old and stays because of its shop.
    EXPECT_EQ(orderNos<TakeOutNewOrderEntity>(box), (std::vector<std::string>{"read-8"}));
}
