#pragma once
// The converters known to the store, by type id. A stored value starts with the tag
// 32 + type id, then the record body.
#include "routes/common/database/TypeAdapter.h"

#include <any>
#include <map>
#include <memory>
#include <vector>

namespace store {

class TypeRegistry {
public:
    // Refuses a second converter for a type id already taken.
    bool registerAdapter(std::shared_ptr<const TypeAdapterBase> adapter);
    const TypeAdapterBase* adapter(int typeId) const;
    const std::vector<int>& registrationOrder() const { return _order; }

    // Tag byte and body of a record; throws std::invalid_argument for an unregistered type.
    std::vector<uint8_t> encode(int typeId, const std::any& record) const;

    struct Decoded {
        int typeId = -1;
        std::any record;
    };
    // Reads a tagged record value; throws RecordReadError when the bytes do not hold one.
    Decoded decode(const uint8_t* data, size_t size) const;

    // The five converters of this application, in their registration order.
    static TypeRegistry withApplicationTypes();

private:
    std::map<int, std::shared_ptr<const TypeAdapterBase>> _adapters;
    std::vector<int> _order;
};

} // namespace store
