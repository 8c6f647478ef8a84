#pragma once
// One parked retail order; detailIds are the keys of its goods records, in cart order. Field 8
// is the shop it was parked in; orders parked before field 8 existed read it as null. The
// member is kept by id (field 9) with the phone masked; orders parked before read null there
// and may hold the phone whole.
#include "routes/common/database/RecordLayout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct HangOrderEntity {
    static constexpr int kTypeId = 1;
    static constexpr int kFieldCount = 10;

    std::optional<std::string> orderId;
    std::optional<int64_t> cashierId;
    std::optional<int64_t> createTime;
    std::optional<int64_t> waiterId;
    std::optional<std::string> waiterName;
    std::optional<std::string> numberCard;
    std::optional<std::string> memberPhone;
    std::optional<std::vector<int64_t>> detailIds;
    std::optional<int64_t> shopId;
    std::optional<int64_t> memberId;

    // Store key, set once the record is added to or read from its box; not a field.
    std::optional<int64_t> key;

    template <class Self, class V>
    static void fields(Self& s, V&& v)
    {
        v(0, "orderId", s.orderId);
        v(1, "cashierId", s.cashierId);
        v(2, "createTime", s.createTime);
        v(3, "waiterId", s.waiterId);
        v(4, "waiterName", s.waiterName);
        v(5, "numberCard", s.numberCard);
        v(6, "memberPhone", s.memberPhone);
        v(7, "detailIds", s.detailIds);
        v(8, "shopId", s.shopId);
        v(9, "memberId", s.memberId);
    }

    std::string toString() const;
};
