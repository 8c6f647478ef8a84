#pragma once
// This terminal's receive-order settings on the server: which kinds of online-order notice
// it gets (type 0: mall and scan-to-order reminders; types 1 and 2 are kept as they are).
#include "http/HttpError.h"
#include "models/setting/ReceiveOrderConfigModel.h"
#include "utils/Json.h"

#include <QList>

#include <array>
#include <functional>
#include <optional>

namespace receiveorder {

using Types = std::array<bool, 3>;

struct Listed {
    Types types{false, false, false};
    bool empty = true;
};

// "EsShopMacPush/findPosSetting": onListed gets the types listed, or none when the answer
// was no list (or an entry could not be read).
void findPosSetting(std::function<void(const HttpError&)> onError, std::function<void(std::optional<Listed>)> onListed);
// {"macNo", "list": [{"type": 0, "status": 0|1}, {"type": 1, ...}, {"type": 2, ...}]}
Json addBody(const Types& types);
// "EsShopMacPush/add" with all three types.
void add(const Types& types, std::function<void(const HttpError&)> onError, std::function<void()> onDone);

} // namespace receiveorder
