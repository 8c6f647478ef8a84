/*
 * Keeps one named SQLite connection and the StoreBox objects that work over it. open sets up the
 * file and the store_boxes table, openBox then adds a table and a next_key row for a box, and
 * close drops the boxes before the connection. Calls to transaction share one depth counter and
 * one failure flag, so nested calls commit or roll back together.
 */
#include "routes/common/database/RecordStore.h"

#include "routes/common/database/StoreBox.h"
#include "utils/MLog.h"

#include <QAtomicInt>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {
QAtomicInt s_connectionCounter;
}

// Qt finds connections by name across the whole process, so the counter gives each store its own
// name and two stores can be open at once.
RecordStore::RecordStore(store::TypeRegistry registry)
    : _registry(std::move(registry))
    , _connection(QStringLiteral("korvane_record_store_%1").arg(s_connectionCounter.fetchAndAddRelaxed(1)))
{
}

RecordStore::~RecordStore()
{
    close();
}

bool RecordStore::open(const QString& filePath)
{
    close();
    _filePath = filePath;
    _error.clear();
    {
        // The scope around this ends the QSqlDatabase and QSqlQuery handles before removeDatabase,
        // which needs the connection to be out of use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _connection);
        db.setDatabaseName(filePath);
        if (!db.open()) {
            _error = QStringLiteral("Cannot open the record store %1: %2").arg(filePath, db.lastError().text());
        } else {
            QSqlQuery q(db);
            // SQLite opens lazily; the first statement tells whether the file is a database.
            if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))
                || !q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS store_boxes ("
                                          "name TEXT PRIMARY KEY, next_key INTEGER NOT NULL)"))) {
                _error = QStringLiteral("Cannot use the record store %1: %2").arg(filePath, q.lastError().text());
            }
        }
        if (!_error.isEmpty())
            db.close();
    }
    if (!_error.isEmpty()) {
        QSqlDatabase::removeDatabase(_connection);
        MLog::d(QStringLiteral("RecordStore"), QStringLiteral("open"), _error);
        return false;
    }
    QFile::setPermissions(filePath, QFile::ReadOwner | QFile::WriteOwner);
    _open = true;
    return true;
}

void RecordStore::close()
{
    // Boxes go first, while their connection is still registered; this ends every StoreBox pointer
    // handed out by openBox and box.
    _boxes.clear();
    if (!_open)
        return;
    _open = false;
    {
        QSqlDatabase db = QSqlDatabase::database(_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(_connection);
}

StoreBox* RecordStore::openBox(const QString& name)
{
    if (!_open) {
        _error = QStringLiteral("The record store is not open.");
        return nullptr;
    }
    if (auto it = _boxes.find(name); it != _boxes.end())
        return it->second.get();
    // Box names become table names, so only plain identifiers are accepted.
    static const QRegularExpression valid(QStringLiteral("^[a-z0-9_]{1,64}$"));
    if (!valid.match(name).hasMatch()) {
        _error = QStringLiteral("Invalid box name.");
        return nullptr;
    }
    // Both statements share one transaction, so a failure leaves neither a new table without its
    // row nor a row without its table.
    bool ok = transaction([&] {
        QSqlQuery q(QSqlDatabase::database(_connection, false));
        if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS \"box_%1\" ("
                                   "key INTEGER PRIMARY KEY, value BLOB NOT NULL)")
                        .arg(name))) {
            _error = q.lastError().text();
            return false;
        }
        // OR IGNORE leaves the row of an existing box alone, so its next_key is not set back to 0
        // at each start.
        q.prepare(QStringLiteral("INSERT OR IGNORE INTO store_boxes (name, next_key) VALUES (?, 0)"));
        q.addBindValue(name);
        if (!q.exec()) {
            _error = q.lastError().text();
            return false;
        }
        return true;
    });
    if (!ok) {
        _error = QStringLiteral("Cannot open the box %1: %2").arg(name, _error);
        MLog::d(QStringLiteral("RecordStore"), QStringLiteral("openBox"), _error);
        return nullptr;
    }
    // Registered only after the commit, so box() does not find a box whose table could not be
    // created.
    auto box = std::make_unique<StoreBox>(this, name);
    StoreBox* raw = box.get();
    _boxes.emplace(name, std::move(box));
    return raw;
}

StoreBox* RecordStore::box(const QString& name) const
{
    auto it = _boxes.find(name);
    return it == _boxes.end() ? nullptr : it->second.get();
}

bool RecordStore::transaction(const std::function<bool()>& fn)
{
    if (!_open)
        return false;
    QSqlDatabase db = QSqlDatabase::database(_connection, false);
    if (_txDepth == 0) {
        if (!db.transaction()) {
            _error = db.lastError().text();
            return false;
        }
        _txFailed = false;
    }
    ++_txDepth;
    bool ok = false;
    // A std::exception from fn becomes a plain failure, so the depth is still counted down and the
    // outermost call can roll back.
    try {
        ok = fn();
    } catch (const std::exception& e) {
        _error = QString::fromUtf8(e.what());
        ok = false;
    }
    --_txDepth;
    // The flag sticks until the outermost call ends: if a call at depth 2 fails and the outer fn
    // returns true anyway, everything is rolled back and the outer call returns false.
    if (!ok)
        _txFailed = true;
    // For a joined call, true means only that its own part went well; the commit is still to come
    // and may fail.
    if (_txDepth > 0)
        return ok;
    if (_txFailed) {
        db.rollback();
        MLog::d(QStringLiteral("RecordStore"), QStringLiteral("rollback"), _error);
        return false;
    }
    if (!db.commit()) {
        _error = db.lastError().text();
        db.rollback();
        MLog::d(QStringLiteral("RecordStore"), QStringLiteral("commit"), _error);
        return false;
    }
    return true;
}
