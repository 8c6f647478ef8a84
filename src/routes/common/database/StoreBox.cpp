/*
 * Stores one box's records as rows of its own SQL table, each an integer key and a byte value.
 * Writes run inside the store's transaction and report errors through the store, while reads query
 * directly and give an empty result on failure. Typed access sits on top of the byte access:
 * addRecord encodes and then calls add, and read and readAll fetch bytes and pass them to decode,
 * which drops what does not fit the wanted type.
 */
#include "routes/common/database/StoreBox.h"

#include "routes/common/database/RecordStore.h"
#include "utils/MLog.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

StoreBox::StoreBox(RecordStore* store, const QString& name) : _store(store), _name(name) { }

// The name was checked to be a plain identifier when the box was opened.
QString StoreBox::table() const
{
    // The name becomes part of the SQL text because a table name cannot be bound as a parameter. A
    // box named orders uses the table "box_orders".
    return QStringLiteral("\"box_%1\"").arg(_name);
}

// Picks the next key, inserts the row and moves the counter on in one transaction, so that no key
// is used without being counted.
std::optional<qint64> StoreBox::add(const QByteArray& value)
{
    std::optional<qint64> key;
    const bool ok = _store->transaction([&] {
        QSqlQuery q(QSqlDatabase::database(_store->connectionName(), false));
        // The larger of the saved counter and the highest stored key plus one. With keys 0 to 4
        // stored and the counter at 5, deleting key 4 makes the second value 4, but the counter
        // still gives 5, so key 4 is not handed out again.
        q.prepare(QStringLiteral("SELECT max((SELECT next_key FROM store_boxes WHERE name = ?), "
                                 "(SELECT coalesce(max(key) + 1, 0) FROM %1))")
                      .arg(table()));
        q.addBindValue(_name);
        if (!q.exec() || !q.next()) {
            _store->setError(q.lastError().text());
            return false;
        }
        const qint64 next = q.value(0).toLongLong();
        q.prepare(QStringLiteral("INSERT INTO %1 (key, value) VALUES (?, ?)").arg(table()));
        q.addBindValue(next);
        q.addBindValue(value);
        if (!q.exec()) {
            _store->setError(q.lastError().text());
            return false;
        }
        q.prepare(QStringLiteral("UPDATE store_boxes SET next_key = ? WHERE name = ?"));
        q.addBindValue(next + 1);
        q.addBindValue(_name);
        if (!q.exec()) {
            _store->setError(q.lastError().text());
            return false;
        }
        key = next;
        return true;
    });
    // The transaction's result decides, not key: the lambda may have set key before the
    // transaction as a whole failed.
    if (!ok)
        return std::nullopt;
    return key;
}

QList<StoreBox::Entry> StoreBox::entries() const
{
    QList<Entry> out;
    if (!_store->isOpen())
        return out;
    QSqlQuery q(QSqlDatabase::database(_store->connectionName(), false));
    // Rows are read once from first to last, so Qt need not cache them. This has to be set before
    // exec.
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT key, value FROM %1 ORDER BY key").arg(table()))) {
        MLog::d(QStringLiteral("StoreBox"), QStringLiteral("entries ") + _name, q.lastError().text());
        return out;
    }
    while (q.next())
        out.push_back(Entry{q.value(0).toLongLong(), q.value(1).toByteArray()});
    return out;
}

std::optional<QByteArray> StoreBox::get(qint64 key) const
{
    if (!_store->isOpen())
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(_store->connectionName(), false));
    q.prepare(QStringLiteral("SELECT value FROM %1 WHERE key = ?").arg(table()));
    q.addBindValue(key);
    // A failed query and an absent key look the same to the caller.
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toByteArray();
}

// Counts rows without decoding them, so it can be larger than the number of records readAll
// returns.
int StoreBox::length() const
{
    if (!_store->isOpen())
        return 0;
    QSqlQuery q(QSqlDatabase::database(_store->connectionName(), false));
    if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(table())) || !q.next())
        return 0;
    return q.value(0).toInt();
}

bool StoreBox::remove(qint64 key)
{
    return removeAll({key});
}

bool StoreBox::removeAll(const QList<qint64>& keys)
{
    // Nothing to delete, so no transaction is started; the result only says whether the store is
    // open.
    if (keys.isEmpty())
        return _store->isOpen();
    return _store->transaction([&] {
        QSqlQuery q(QSqlDatabase::database(_store->connectionName(), false));
        q.prepare(QStringLiteral("DELETE FROM %1 WHERE key = ?").arg(table()));
        for (qint64 key : keys) {
            // The statement is prepared once and only its key changes. A key without a row still
            // executes successfully, so only an SQL error ends the loop and fails the whole call.
            q.bindValue(0, key);
            if (!q.exec()) {
                _store->setError(q.lastError().text());
                return false;
            }
        }
        return true;
    });
}

std::optional<std::any> StoreBox::decode(qint64 key, const QByteArray& value, int typeId) const
{
    try {
        auto decoded = _store->registry().decode(reinterpret_cast<const uint8_t*>(value.constData()),
                                                 static_cast<size_t>(value.size()));
        // Callers such as TypedBox any_cast the record to the entity of typeId, which would throw
        // for a record of another type.
        if (decoded.typeId != typeId) {
            MLog::d(QStringLiteral("StoreBox"), QStringLiteral("skip record of another type in ") + _name,
                    QString::number(key));
            return std::nullopt;
        }
        // A member of a local is not moved implicitly on return; without std::move the record
        // would be copied.
        return std::move(decoded.record);
    } catch (const std::exception& e) {
        MLog::d(QStringLiteral("StoreBox"), QStringLiteral("skip unreadable record in ") + _name,
                QStringLiteral("%1: %2").arg(key).arg(QString::fromUtf8(e.what())));
        return std::nullopt;
    }
}

std::vector<std::pair<qint64, std::any>> StoreBox::readAll(int typeId) const
{
    std::vector<std::pair<qint64, std::any>> out;
    for (const Entry& entry : entries()) {
        if (auto record = decode(entry.key, entry.value, typeId))
            out.emplace_back(entry.key, std::move(*record));
    }
    return out;
}

std::optional<std::any> StoreBox::read(qint64 key, int typeId) const
{
    auto value = get(key);
    if (!value)
        return std::nullopt;
    return decode(key, *value, typeId);
}

std::optional<qint64> StoreBox::addRecord(int typeId, const std::any& record)
{
    std::vector<uint8_t> bytes;
    // Encoding throws for an unregistered type id, and any_cast throws when the record holds
    // another class. Both become a store error and an empty result.
    try {
        bytes = _store->registry().encode(typeId, record);
    } catch (const std::exception& e) {
        _store->setError(QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    // QByteArray copies the bytes here, so the value does not depend on the local vector.
    return add(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
}
