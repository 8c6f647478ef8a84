#pragma once
// One box of the record store: records under ascending integer keys. A new key is greater
// than every key the box has ever handed out (the first is 0), so a deleted key never
// comes back to name another record.
#include <QByteArray>
#include <QList>
#include <QString>

#include <any>
#include <optional>
#include <vector>

class RecordStore;

class StoreBox {
public:
    StoreBox(RecordStore* store, const QString& name);

    QString name() const { return _name; }
    RecordStore* store() const { return _store; }

    // Adds a record value (tag byte and body) and returns its new key; nothing on failure.
    std::optional<qint64> add(const QByteArray& value);

    struct Entry {
        qint64 key = 0;
        QByteArray value;
    };
    // All records in key order.
    QList<Entry> entries() const;
    std::optional<QByteArray> get(qint64 key) const;
    int length() const;
    bool isEmpty() const { return length() == 0; }

    // Deleting an absent key does nothing and succeeds.
    bool remove(qint64 key);
    bool removeAll(const QList<qint64>& keys);

    // Decoded records of one type id, in key order. A record that cannot be read, or that
    // is of another type, is skipped with a log line instead of failing the whole box.
    std::vector<std::pair<qint64, std::any>> readAll(int typeId) const;
    std::optional<std::any> read(qint64 key, int typeId) const;
    // Encodes a record of a registered type and adds it.
    std::optional<qint64> addRecord(int typeId, const std::any& record);

private:
    std::optional<std::any> decode(qint64 key, const QByteArray& value, int typeId) const;
    QString table() const;

    RecordStore* _store;
    QString _name;
};
