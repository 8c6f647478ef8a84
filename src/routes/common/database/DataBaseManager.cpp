/*
 * Owns the application's one RecordStore and hands out its boxes. initStore prepares the folder,
 * opens the file and then the boxes in a fixed order, stopping at the first failure. Before that
 * call and after closeStore, box lookups give null.
 */
#include "routes/common/database/DataBaseManager.h"

#include "utils/MLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

DataBaseManager& DataBaseManager::getInstance()
{
    // Never destroyed: the store is closed when the application object goes, while
    // Qt Sql still stands (a static destructor would run after it).
    static DataBaseManager* instance = [] {
        auto* m = new DataBaseManager();
        // Runs when the application object is destroyed, not while the static is being set, so the
        // getInstance call inside it finds the instance ready.
        qAddPostRoutine([] { DataBaseManager::getInstance().closeStore(); });
        return m;
    }();
    return *instance;
}

bool DataBaseManager::initStore(const QString& folder)
{
    // A repeated call starts afresh: the old store and its boxes are destroyed, so StoreBox
    // pointers taken earlier must not be used again.
    closeStore();
    _error.clear();
    QString dir = folder;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty() || !QDir().mkpath(dir)) {
        _error = QStringLiteral("Cannot create the data folder %1").arg(dir);
        MLog::d(QStringLiteral("DataBaseManager"), QStringLiteral("initStore"), _error);
        return false;
    }
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Registration order: test (3), then 1, 2, 4, 5.
    _store = std::make_unique<RecordStore>(store::TypeRegistry::withApplicationTypes());
    if (!_store->open(QDir(dir).filePath(kFileName))) {
        _error = _store->errorString();
        return false;
    }
    for (const QString& name :
         {kTestBox, kHangOrderBox, kHangOrderGoodsBox, kTakeOutWaitReceiptOrderBox, kTakeOutNewOrderBox}) {
        if (!_store->openBox(name)) {
            _error = _store->errorString();
            return false;
        }
    }
    MLog::d(QStringLiteral("DataBaseManager"), QStringLiteral("initStore"), _store->filePath());
    return true;
}

bool DataBaseManager::isReady() const
{
    // initStore opens this box last and stops at the first failure, so finding it means that all
    // five are open.
    return _store && _store->box(kTakeOutNewOrderBox) != nullptr;
}

void DataBaseManager::closeStore()
{
    _store.reset();
}

StoreBox* DataBaseManager::box(const QString& name) const
{
    return _store ? _store->box(name) : nullptr;
}

TypedBox<HangOrderEntity> DataBaseManager::hangOrderBox() const
{
    return typedBox<HangOrderEntity>(kHangOrderBox);
}

TypedBox<HangOrderGoodsEntity> DataBaseManager::hangOrderGoodsBox() const
{
    return typedBox<HangOrderGoodsEntity>(kHangOrderGoodsBox);
}
