#pragma once
// An online order announced as new, with its read mark (0 unread, 1 opened).
#include "routes/common/database/RecordLayout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TakeOutNewOrderEntity {
    static constexpr int kTypeId = 5;
    static constexpr int kFieldCount = 4;

    std::optional<std::string> orderNo;
    std::optional<int64_t> shopId;
    std::optional<std::string> saveTime;
    std::optional<int64_t> readStatus;

    // Store key, set once the record is added to or read from its box; not a field.
    std::optional<int64_t> key;

    template <class Self, class V>
    static void fields(Self& s, V&& v)
    {
        v(0, "orderNo", s.orderNo);
        v(1, "shopId", s.shopId);
        v(2, "saveTime", s.saveTime);
        v(3, "readStatus", s.readStatus);
    }

    std::string toString() const;
};
