#pragma once
// An online order the takeout poll has already handled, per shop.
#include "routes/common/database/RecordLayout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TakeOutWaitReceiptOrderEntity {
    static constexpr int kTypeId = 4;
    static constexpr int kFieldCount = 3;

    std::optional<std::string> orderNo;
    std::optional<int64_t> shopId;
    std::optional<std::string> saveTime;

    // Store key, set once the record is added to or read from its box; not a field.
    std::optional<int64_t> key;

    template <class Self, class V>
    static void fields(Self& s, V&& v)
    {
        v(0, "orderNo", s.orderNo);
        v(1, "shopId", s.shopId);
        v(2, "saveTime", s.saveTime);
    }

    std::string toString() const;
};
