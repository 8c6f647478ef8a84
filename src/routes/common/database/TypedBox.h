#pragma once
// A box seen through one entity type. A box that is not open (the store failed to start)
// reads as empty and refuses writes.
#include "routes/common/database/StoreBox.h"

#include <any>
#include <optional>
#include <vector>

template <class E>
class TypedBox {
public:
    TypedBox() = default;
    explicit TypedBox(StoreBox* box) : _box(box) { }

    bool isOpen() const { return _box != nullptr; }
    StoreBox* raw() const { return _box; }

    // Adds the record and sets its key; nothing on failure.
    std::optional<qint64> add(E& record)
    {
        if (!_box)
            return std::nullopt;
        auto key = _box->addRecord(E::kTypeId, std::any(record));
        if (key)
            record.key = *key;
        return key;
    }

    // Records in key order, each with its key.
    std::vector<E> values() const
    {
        std::vector<E> out;
        if (!_box)
            return out;
        for (auto& [key, any] : _box->readAll(E::kTypeId)) {
            E e = std::any_cast<E>(std::move(any));
            e.key = key;
            out.push_back(std::move(e));
        }
        return out;
    }

    std::optional<E> get(qint64 key) const
    {
        if (!_box)
            return std::nullopt;
        auto any = _box->read(key, E::kTypeId);
        if (!any)
            return std::nullopt;
        E e = std::any_cast<E>(std::move(*any));
        e.key = key;
        return e;
    }

    int length() const { return _box ? _box->length() : 0; }
    bool isEmpty() const { return length() == 0; }
    bool remove(qint64 key) { return _box && _box->remove(key); }
    bool removeAll(const QList<qint64>& keys) { return _box && _box->removeAll(keys); }

private:
    StoreBox* _box = nullptr;
};
