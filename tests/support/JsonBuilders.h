#pragma once
// JSON builders shared by the tests.
#include "utils/Json.h"

#include <nlohmann/json.hpp>

namespace testutil {

// A JSON value from its text.
inline Json j(const char* text)
{
    return Json::parse(text);
}

// One page of a paged answer holding `items`.
inline Json page(const Json& items)
{
    return Json{{"totalSizes", items.size()}, {"totalPages", 1}, {"content", items}};
}

} // namespace testutil
