#pragma once
// The embedded record store: one SQLite file, one table per box, each record kept as
// its tagged bytes (32 + type id, then the record body) under an integer key.
#include "routes/common/database/TypeRegistry.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

class StoreBox;

class RecordStore {
public:
    explicit RecordStore(store::TypeRegistry registry);
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // Opens (or creates) the database file; false with errorString() when it cannot be used.
    bool open(const QString& filePath);
    void close();
    bool isOpen() const { return _open; }
    QString filePath() const { return _filePath; }
    QString errorString() const { return _error; }

    // Creates the box's table when missing; null on failure. Box names are [a-z0-9_]+.
    StoreBox* openBox(const QString& name);
    // A box opened before, or null.
    StoreBox* box(const QString& name) const;

    const store::TypeRegistry& registry() const { return _registry; }

    // Runs fn inside one transaction: all of its writes land, or none. A call made while
    // another transaction runs joins it; a failure anywhere rolls back the whole.
    bool transaction(const std::function<bool()>& fn);

    QString connectionName() const { return _connection; }
    void setError(const QString& error) { _error = error; }

private:
    store::TypeRegistry _registry;
    QString _connection;
    QString _filePath;
    QString _error;
    bool _open = false;
    int _txDepth = 0;
    bool _txFailed = false;
    std::map<QString, std::unique_ptr<StoreBox>> _boxes;
};
