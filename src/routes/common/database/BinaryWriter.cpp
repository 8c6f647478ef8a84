/*
 * Appends values to a growing byte buffer in the form BinaryReader reads back. The tagged writers
 * put a kind byte first and the raw value after it, and an empty optional leaves only the null
 * tag. List elements carry no tags of their own, since the list's tag already fixes their kind.
 */
#include "routes/common/database/BinaryWriter.h"

#include <cstring>
#include <limits>

namespace store {

void BinaryWriter::writeUint32(uint32_t v)
{
    // Shifting gives the same order on any host: 298 goes out as 2A 01 00 00.
    for (int i = 0; i < 4; ++i)
        _bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void BinaryWriter::writeDouble(double v)
{
    uint64_t bits = 0;
    static_assert(sizeof bits == sizeof v);
    // Copies the bit pattern instead of converting the number, so fractions and -0.0 come back
    // unchanged.
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i)
        _bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void BinaryWriter::writeNull()
{
    writeByte(static_cast<uint8_t>(ValueTag::Null));
}

void BinaryWriter::writeInt(const std::optional<int64_t>& v)
{
    if (!v)
        return writeNull();
    writeByte(static_cast<uint8_t>(ValueTag::Int));
    // Integers travel as doubles: exact up to 2^53, which keys and epoch times never reach.
    writeDouble(static_cast<double>(*v));
}

void BinaryWriter::writeDoubleValue(const std::optional<double>& v)
{
    if (!v)
        return writeNull();
    writeByte(static_cast<uint8_t>(ValueTag::Double));
    writeDouble(*v);
}

void BinaryWriter::writeBool(const std::optional<bool>& v)
{
    if (!v)
        return writeNull();
    writeByte(static_cast<uint8_t>(ValueTag::Bool));
    writeByte(*v ? 1 : 0);
}

void BinaryWriter::writeRawString(const std::string& s)
{
    // The length field has 32 bits; a cut length would make the reader take the rest of the text
    // for the next values.
    if (s.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("text too long for the record store");
    writeUint32(static_cast<uint32_t>(s.size()));
    _bytes.insert(_bytes.end(), s.begin(), s.end());
}

void BinaryWriter::writeString(const std::optional<std::string>& v)
{
    if (!v)
        return writeNull();
    writeByte(static_cast<uint8_t>(ValueTag::String));
    writeRawString(*v);
}

void BinaryWriter::writeIntList(const std::optional<std::vector<int64_t>>& v)
{
    if (!v)
        return writeNull();
    // Two integers take 21 bytes: the tag, a 4-byte count and 8 bytes each. An empty list still
    // writes tag and count, which keeps it apart from null.
    writeByte(static_cast<uint8_t>(ValueTag::IntList));
    writeUint32(static_cast<uint32_t>(v->size()));
    for (int64_t x : *v)
        writeDouble(static_cast<double>(x));
}

void BinaryWriter::writeStringList(const std::optional<std::vector<std::string>>& v)
{
    if (!v)
        return writeNull();
    writeByte(static_cast<uint8_t>(ValueTag::StringList));
    writeUint32(static_cast<uint32_t>(v->size()));
    for (const auto& s : *v)
        writeRawString(s);
}

void BinaryWriter::writeValue(const StoreValue& v)
{
    std::visit(
        [this](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            // Types are compared exactly, so a bool is not taken for an integer. The last branch
            // takes what is left, the list of texts; a new alternative in StoreValue needs its own
            // branch before it.
            if constexpr (std::is_same_v<T, std::monostate>)
                writeNull();
            else if constexpr (std::is_same_v<T, int64_t>)
                writeInt(x);
            else if constexpr (std::is_same_v<T, double>)
                writeDoubleValue(x);
            else if constexpr (std::is_same_v<T, bool>)
                writeBool(x);
            else if constexpr (std::is_same_v<T, std::string>)
                writeString(x);
            else if constexpr (std::is_same_v<T, std::vector<int64_t>>)
                writeIntList(x);
            else
                writeStringList(x);
        },
        v);
}

} // namespace store
