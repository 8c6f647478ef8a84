#pragma once
// Golden checks shared by the record tests: a fixture file maps a record name to a list of
// objects in written form; each must read and write back to the same text (values and order).
#include "GoldenRecords.h"
#include "models/RecordKit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>

namespace golden {

using Check = std::function<void(const Json&)>;

template <class T>
Check roundTrip()
{
    return [](const Json& j) {
        ReadError err;
        auto r = fromJson<T>(j, &err);
        ASSERT_TRUE(r.has_value()) << err.key << ": " << err.reason;
        EXPECT_EQ(toJson(*r).dump(), j.dump());
        EXPECT_EQ(toJson(copyOf(*r)).dump(), j.dump());
    };
}

// Every record of the fixture must have a check, and every check a fixture entry.
inline void runFixture(const std::string& file, const std::map<std::string, Check>& checks)
{
    const Json fx = loadFixture(file);
    ASSERT_TRUE(fx.is_object()) << file;
    EXPECT_EQ(fx.size(), checks.size()) << file;
    for (const auto& [name, check] : checks) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fx.contains(name));
        for (const auto& item : fx[name])
            check(item);
    }
}

} // namespace golden
