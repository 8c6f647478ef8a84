#pragma once
// Output buffer of the record store: little-endian numbers, tagged values.
#include "routes/common/database/StoreValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace store {

class BinaryWriter {
public:
    void writeByte(uint8_t b) { _bytes.push_back(b); }
    void writeUint32(uint32_t v);
    void writeDouble(double v);

    // Tagged values; a null optional is written as the null kind.
    void writeNull();
    void writeInt(const std::optional<int64_t>& v);
    void writeDoubleValue(const std::optional<double>& v);
    void writeBool(const std::optional<bool>& v);
    void writeString(const std::optional<std::string>& v);
    void writeIntList(const std::optional<std::vector<int64_t>>& v);
    void writeStringList(const std::optional<std::vector<std::string>>& v);
    void writeValue(const StoreValue& v);

    const std::vector<uint8_t>& bytes() const { return _bytes; }
    std::vector<uint8_t> takeBytes() { return std::move(_bytes); }

private:
    void writeRawString(const std::string& s);
    std::vector<uint8_t> _bytes;
};

} // namespace store
