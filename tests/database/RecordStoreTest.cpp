// The box store on a real SQLite file: first start, restart, keys, order, bad records.
#include "routes/common/database/DataBaseManager.h"
#include "routes/common/database/takeout/entity/TakeOutNewOrderEntity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Makes a record with two fields set. orderId always holds a value here, so tests may dereference
// it after reading back.
HangOrderEntity order(const std::string& id)
{
    HangOrderEntity e;
    e.orderId = id;
    e.cashierId = 1;
    return e;
}

// Runs SQL on the store file through a second connection, as another program would.
void rawExec(const QString& file, const QString& sql, const QByteArray& blob = {})
{
    {
        // The inner block ends the lives of the query and the connection object before
        // removeDatabase runs; Qt warns about a connection still in use otherwise.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(sql));
        // Tells a missing argument from an empty blob: the default is a null QByteArray, and SQL
        // without a placeholder then gets no bound value.
        if (!blob.isNull())
            q.addBindValue(blob);
        ASSERT_TRUE(q.exec());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

// Returns the stored blob as SQLite holds it, or an empty array when the key has no row. EXPECT is
// used inside because the ASSERT macros need a function that returns void.
QByteArray rawValue(const QString& file, const QString& table, qint64 key)
{
    QByteArray out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        // A table name cannot be a bound parameter, so it goes into the SQL text, quoted and with
        // the "box_" prefix; the key is bound.
        q.prepare(QStringLiteral("SELECT value FROM \"box_%1\" WHERE key = ?").arg(table));
        q.addBindValue(key);
        if (q.exec() && q.next())
            out = q.value(0).toByteArray();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return out;
}

} // namespace

// Uses the default data folder instead of a temporary one. The empty boxes and the first key 0
// hold only if no store with records is there from an earlier run.
TEST(RecordStore, FirstStartCreatesEmptyBoxesInTheDataFolderAndARestartFindsThem)
{
    auto& db = DataBaseManager::getInstance();
    ASSERT_TRUE(db.initStore()) << db.errorString().toStdString();
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString file = QDir(dir).filePath(DataBaseManager::kFileName);
    EXPECT_TRUE(QFileInfo::exists(file));
    // Owner-only folder.
    const auto perms = QFileInfo(dir).permissions();
    EXPECT_TRUE(perms.testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // No group or other bit may be set, while the owner check above asks for all three of its
    // bits.
    EXPECT_FALSE(perms
                 & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                    | QFile::ExeOther));
    for (const QString& name :
         {DataBaseManager::kTestBox, DataBaseManager::kHangOrderBox, DataBaseManager::kHangOrderGoodsBox,
          DataBaseManager::kTakeOutWaitReceiptOrderBox, DataBaseManager::kTakeOutNewOrderBox}) {
        // Stops the test on a missing box, since the next line dereferences the pointer.
        ASSERT_NE(db.box(name), nullptr) << name.toStdString();
        EXPECT_TRUE(db.box(name)->isEmpty());
    }

    auto a = order("A");
    auto b = order("B");
    // Keys start at 0, so a valid key can be zero. It is expected both as the result of add and in
    // the record passed in.
    EXPECT_EQ(db.hangOrderBox().add(a), 0);
    EXPECT_EQ(a.key, 0);
    EXPECT_EQ(db.hangOrderBox().add(b), 1);

    // The blob is the tagged record: 32 + type id, then the body.
    const QByteArray blob = rawValue(file, DataBaseManager::kHangOrderBox, 1);
    ASSERT_FALSE(blob.isEmpty());
    EXPECT_EQ(uint8_t(blob[0]), 33);
    EXPECT_EQ(uint8_t(blob[1]), HangOrderEntity::kFieldCount);

    db.closeStore();
    // Closing the store closes its boxes too; initStore then opens the same folder again.
    EXPECT_FALSE(db.hangOrderBox().isOpen());
    ASSERT_TRUE(db.initStore());
    const auto values = db.hangOrderBox().values();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].orderId, "A");
    EXPECT_EQ(values[0].key, 0);
    EXPECT_EQ(values[1].orderId, "B");
    EXPECT_EQ(values[1].key, 1);
}

// A, B and C take keys 0, 1 and 2. Removing 2 deletes the highest key, so a rule of "highest row
// plus one" would hand out 2 again, where 3 is expected.
TEST(RecordStore, KeysAscendAndAreNeverHandedOutTwice)
{
    QTemporaryDir dir;
    auto& db = DataBaseManager::getInstance();
    ASSERT_TRUE(db.initStore(dir.path()));
    auto box = db.hangOrderBox();
    for (const char* id : {"A", "B", "C"}) {
        auto e = order(id);
        box.add(e);
    }
    EXPECT_TRUE(box.remove(2));
    EXPECT_TRUE(box.remove(2)); // absent key: nothing happens
    auto d = order("D");
    EXPECT_EQ(box.add(d), 3);

    // Still greater than every key used before, across a restart.
    ASSERT_TRUE(box.removeAll({3}));
    db.closeStore();
    ASSERT_TRUE(db.initStore(dir.path()));
    // The box is fetched again because the store was closed and reopened in between.
    box = db.hangOrderBox();
    auto e = order("E");
    // The highest row left is B with key 1, so the 4 can only come from a key counter that was
    // saved with the store.
    EXPECT_EQ(box.add(e), 4);

    std::vector<std::string> ids;
    for (const auto& v : box.values())
        ids.push_back(*v.orderId);
    EXPECT_EQ(ids, (std::vector<std::string>{"A", "B", "E"}));
    EXPECT_EQ(box.get(1)->orderId, "B");
    EXPECT_FALSE(box.get(2));
    EXPECT_EQ(box.length(), 3);
}

TEST(RecordStore, AnUnreadableRecordIsSkippedNotFatal)
{
    QTemporaryDir dir;
    auto& db = DataBaseManager::getInstance();
    ASSERT_TRUE(db.initStore(dir.path()));
    auto box = db.hangOrderBox();
    auto a = order("A");
    box.add(a);
    const QString file = dir.filePath(DataBaseManager::kFileName);
    // The store is closed before the raw connection writes, and the reopening below has to cope
    // with rows it did not write itself.
    db.closeStore();

    // A cut record, a record of another type and a value of the wrong kind.
    rawExec(file, QStringLiteral("INSERT INTO \"box_hang_order_box\" (key, value) VALUES (5, ?)"),
            QByteArray::fromHex("2108000004"));
    rawExec(file, QStringLiteral("INSERT INTO \"box_hang_order_box\" (key, value) VALUES (6, ?)"),
            QByteArray::fromHex("2500"));
    rawExec(file, QStringLiteral("INSERT INTO \"box_hang_order_box\" (key, value) VALUES (7, ?)"),
            QByteArray::fromHex("2101010401000000"
                                "31"));
    ASSERT_TRUE(db.initStore(dir.path()));
    box = db.hangOrderBox();
    auto b = order("B");
    // The highest key in the table is now 7, put there by raw SQL, and the next key has to lie
    // above it.
    EXPECT_EQ(box.add(b), 8);

    const auto values = box.values();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].orderId, "A");
    EXPECT_EQ(values[1].orderId, "B");
    EXPECT_FALSE(box.get(7));
    // length counts rows, not readable records: keys 0, 5, 6, 7 and 8 make five, while values
    // returns two.
    EXPECT_EQ(box.length(), 5);
}

TEST(RecordStore, AFileThatIsNotADatabaseIsReportedAndLeavesBoxesClosed)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(DataBaseManager::kFileName));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Plain text lacks the header that SQLite expects at the start of a database file, so opening
    // has to fail.
    f.write(QByteArray(4096, 'x'));
    f.close();

    auto& db = DataBaseManager::getInstance();
    EXPECT_FALSE(db.initStore(dir.path()));
    EXPECT_FALSE(db.errorString().isEmpty());
    EXPECT_FALSE(db.isReady());
    // A box can still be asked for after a failed start. It reports itself closed, add returns an
    // empty optional and values an empty list, so callers need not catch anything here.
    auto box = db.hangOrderBox();
    EXPECT_FALSE(box.isOpen());
    auto a = order("A");
    EXPECT_FALSE(box.add(a));
    EXPECT_TRUE(box.values().empty());
}

TEST(RecordStore, ATransactionLandsWholeOrNotAtAll)
{
    QTemporaryDir dir;
    auto& db = DataBaseManager::getInstance();
    ASSERT_TRUE(db.initStore(dir.path()));
    auto orders = db.hangOrderBox();
    auto news = db.typedBox<TakeOutNewOrderEntity>(DataBaseManager::kTakeOutNewOrderBox);

    // The callback's result decides: false rolls back both inserts, although they go to different
    // boxes.
    const bool ok = db.store()->transaction([&] {
        auto a = order("A");
        TakeOutNewOrderEntity n;
        n.orderNo = "N";
        // add returns an optional, which tests true for key 0 as well. Both inserts therefore run
        // before the final false; with a plain integer, key 0 would have cut the chain short.
        return orders.add(a) && news.add(n) && false; // the last step fails
    });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(orders.isEmpty());
    EXPECT_TRUE(news.isEmpty());

    // Keys handed out inside the rolled-back transaction are free again.
    auto b = order("B");
    // The key counter is rolled back with the rows. This does not clash with keys not being
    // reused, as key 0 was never committed.
    EXPECT_EQ(orders.add(b), 0);
}
