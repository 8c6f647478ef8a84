#pragma once
// A record type registered with the others and never stored; kept so its type id stays taken.
#include "routes/common/database/RecordLayout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TestEntity {
    static constexpr int kTypeId = 3;
    static constexpr int kFieldCount = 5;

    std::optional<std::string> userName;
    std::optional<int64_t> age;
    std::optional<bool> status;
    std::optional<double> balance;
    std::optional<std::vector<std::string>> tags;

    template <class Self, class V>
    static void fields(Self& s, V&& v)
    {
        v(0, "userName", s.userName);
        v(1, "age", s.age);
        v(2, "status", s.status);
        v(3, "balance", s.balance);
        v(4, "tags", s.tags);
    }

    std::string toString() const;
};
