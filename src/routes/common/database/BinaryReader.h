#pragma once
// Input buffer of the record store. Every read checks the bytes left first, so
// short or hostile data fails with RecordReadError instead of reading past the end.
#include "routes/common/database/StoreValue.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace store {

class BinaryReader {
public:
    BinaryReader(const uint8_t* data, size_t size) : _data(data), _size(size) { }

    size_t availableBytes() const { return _size - _pos; }
    size_t position() const { return _pos; }

    uint8_t readByte();
    uint32_t readUint32();
    double readDouble();
    // A stored integer: the double converted to an integer (fraction dropped).
    int64_t readIntFromDouble();
    std::string readRawString();

    // One tagged value; an unknown tag fails with a type error.
    StoreValue readValue();

private:
    void require(size_t n) const;

    const uint8_t* _data;
    size_t _size;
    size_t _pos = 0;
};

} // namespace store
