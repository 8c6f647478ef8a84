#pragma once
// Typed values as the record store encodes them, and the errors of reading them back.
// Plain C++ on purpose: the record readers are fuzzed without Qt.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace store {

// Tag bytes of the typed-value encoding.
enum class ValueTag : uint8_t {
    Null = 0,
    Int = 1,
    Double = 2,
    Bool = 3,
    String = 4,
    IntList = 6,
    StringList = 9,
};

// A stored record value is written as this base plus the record's type id.
constexpr uint8_t kRecordTagBase = 32;

using StoreValue
    = std::variant<std::monostate, int64_t, double, bool, std::string, std::vector<int64_t>, std::vector<std::string>>;

class RecordReadError : public std::runtime_error {
public:
    enum class Kind { Range, Type };
    RecordReadError(Kind kind, const std::string& message) : std::runtime_error(message), _kind(kind) { }
    Kind kind() const { return _kind; }

    static RecordReadError notEnoughBytes() { return RecordReadError(Kind::Range, "Not enough bytes available."); }

private:
    Kind _kind;
};

} // namespace store
