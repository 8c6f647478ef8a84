#pragma once
// Converter between one entity class and its record body, registered under a type id.
#include "routes/common/database/RecordLayout.h"

#include <any>
#include <string>
#include <typeinfo>

namespace store {

class TypeAdapterBase {
public:
    virtual ~TypeAdapterBase() = default;
    virtual int typeId() const = 0;
    virtual void write(BinaryWriter& w, const std::any& record) const = 0;
    virtual std::any read(BinaryReader& r) const = 0;
    virtual std::string describe(const std::any& record) const = 0;

    // Two converters are equal when they are of the same class; the hash is the type id.
    bool operator==(const TypeAdapterBase& other) const { return typeid(*this) == typeid(other); }
    size_t hash() const { return static_cast<size_t>(typeId()); }
};

template <class E>
class TypeAdapter : public TypeAdapterBase {
public:
    using Entity = E;
    int typeId() const override { return E::kTypeId; }
    void write(BinaryWriter& w, const std::any& record) const override
    {
        writeRecord(w, std::any_cast<const E&>(record));
    }
    std::any read(BinaryReader& r) const override { return readRecord<E>(r); }
    std::string describe(const std::any& record) const override { return std::any_cast<const E&>(record).toString(); }
};

} // namespace store
