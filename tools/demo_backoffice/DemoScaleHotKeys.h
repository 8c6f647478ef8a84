#pragma once
// The scale hot keys of a demo shop ("CommShopPlucode/list/<shop>").
#include "DemoReply.h"

namespace demo {

// Keys 1 to 6 call the first six weighed goods by their four-digit codes, key 7 has no PLU,
// key 8 the five-digit code "12345" (a code no DaHua slot holds); at most `size` of them. An
// unknown shop has none.
Json scaleHotKeys(const Json& data, qint64 shopId, qint64 size);

} // namespace demo
