#pragma once
// Golden fixtures for the record families: a fixture file holds one JSON object per record
// name; each is read with the record's reader and must be written back identically, the same
// keys in the same order with the same number kinds (3 stays 3, 3.0 stays 3.0).
#include "models/RecordKit.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

namespace golden {

inline Json loadFixture(const std::string& file)
{
    std::ifstream in(testutil::fixturePath("models/" + file));
    EXPECT_TRUE(in.good()) << "missing fixture " << file;
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = rk::parse(text.str());
    EXPECT_TRUE(parsed.has_value()) << "fixture is not JSON: " << file;
    return parsed.value_or(Json::object());
}

// Reads the fixture entry `name` as T and checks it writes back unchanged; returns the record.
template <class T>
std::optional<T> roundTrip(const Json& fixture, const std::string& name)
{
    if (!fixture.contains(name)) {
        ADD_FAILURE() << "fixture entry missing: " << name;
        return std::nullopt;
    }
    const Json& source = fixture.at(name);
    ReadError err;
    auto record = fromJson<T>(source, &err);
    if (!record) {
        ADD_FAILURE() << name << " not read: " << err.key << " " << err.reason;
        return std::nullopt;
    }
    const Json written = toJson(*record);
    EXPECT_EQ(rk::dump(written), rk::dump(source)) << name << " does not write back as read";
    EXPECT_EQ(rk::dump(toJson(copyOf(*record))), rk::dump(source)) << name << " copy differs";
    return record;
}

// Checks that a written-only record gives exactly the fixture entry `name`.
template <class T>
void expectWrites(const Json& fixture, const std::string& name, const T& record)
{
    ASSERT_TRUE(fixture.contains(name)) << "fixture entry missing: " << name;
    EXPECT_EQ(rk::dump(toJson(record)), rk::dump(fixture.at(name))) << name;
}

// The keys a record writes, in order.
template <class T>
std::vector<std::string> keysOf(const T& record)
{
    std::vector<std::string> keys;
    const Json written = toJson(record);
    for (auto it = written.begin(); it != written.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

} // namespace golden
