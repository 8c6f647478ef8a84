/*
 * Decodes the record store's bytes from front to back: each read checks what is left, builds its
 * value and moves one shared cursor on. Numbers are put together lowest byte first, so the host's
 * byte order does not matter. readValue picks the decoder from a tag byte, and its list branches
 * reuse the untagged readers for the elements.
 */
#include "routes/common/database/BinaryReader.h"

#include <cmath>
#include <cstring>

namespace store {

void BinaryReader::require(size_t n) const
{
    // _pos moves only past bytes checked here, so it never exceeds _size and the subtraction in
    // availableBytes cannot wrap.
    if (availableBytes() < n)
        throw RecordReadError::notEnoughBytes();
}

uint8_t BinaryReader::readByte()
{
    require(1);
    return _data[_pos++];
}

uint32_t BinaryReader::readUint32()
{
    require(4);
    // The bytes 2A 01 00 00 give 42 + 1 * 256 = 298.
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(_data[_pos + i]) << (8 * i);
    _pos += 4;
    return v;
}

double BinaryReader::readDouble()
{
    require(8);
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<uint64_t>(_data[_pos + i]) << (8 * i);
    _pos += 8;
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

int64_t BinaryReader::readIntFromDouble()
{
    const double d = readDouble();
    // Converting NaN, infinity or an out-of-range double is undefined; refuse it.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
        throw RecordReadError(RecordReadError::Kind::Type, "Stored integer is out of range.");
    // The upper bound above is excluded because 2^63 does not fit int64_t, while -2^63 does; -3.7
    // becomes -3.
    return static_cast<int64_t>(d);
}

std::string BinaryReader::readRawString()
{
    const uint32_t len = readUint32();
    require(len);
    std::string s(reinterpret_cast<const char*>(_data + _pos), len);
    _pos += len;
    return s;
}

StoreValue BinaryReader::readValue()
{
    const uint8_t tag = readByte();
    switch (static_cast<ValueTag>(tag)) {
    case ValueTag::Null: return std::monostate{};
    case ValueTag::Int: return readIntFromDouble();
    case ValueTag::Double: return readDouble();
    case ValueTag::Bool: return readByte() != 0;
    case ValueTag::String: return readRawString();
    case ValueTag::IntList: {
        const uint32_t n = readUint32();
        // Checked before reserve, so a corrupt count fails here instead of asking for a huge
        // block; 3 elements need 24 bytes.
        require(static_cast<size_t>(n) * 8);
        std::vector<int64_t> list;
        list.reserve(n);
        for (uint32_t i = 0; i < n; ++i)
            list.push_back(readIntFromDouble());
        return list;
    }
    case ValueTag::StringList: {
        const uint32_t n = readUint32();
        // Each text needs at least its 4-byte length: refuse counts the data cannot hold.
        require(static_cast<size_t>(n) * 4);
        std::vector<std::string> list;
        list.reserve(n);
        for (uint32_t i = 0; i < n; ++i)
            list.push_back(readRawString());
        return list;
    }
    }
    throw RecordReadError(RecordReadError::Kind::Type, "Unknown value tag " + std::to_string(tag) + ".");
}

} // namespace store
