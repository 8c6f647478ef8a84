#pragma once
// This terminal's receive-order settings on the server: which kinds of online-order notice
// it gets (type 0: mall and scan-to-order reminders; types 1 and 2 are kept as they are).
#include "models/setting/ReceiveOrderConfigModel.h"
#include "routes/common/RequestOutcome.h"
#include "utils/Json.h"

#include <QList>

#include <array>
#include <QCoroTask>

#include <optional>

namespace receiveorder {

using Types = std::array<bool, 3>;

struct Listed {
    Types types{false, false, false};
    bool empty = true;
};

// GET "EsShopMacPush/findPosSetting" {"macNo"}.
QCoro::Task<RequestOutcome> findPosSetting();
// The types listed, or none when the answer was no list (or an entry could not be read).
std::optional<Listed> readListed(const Json& data);
// {"macNo", "list": [{"type": 0, "status": 0|1}, {"type": 1, ...}, {"type": 2, ...}]}
Json addBody(const Types& types);
// "EsShopMacPush/add" with all three types.
QCoro::Task<RequestOutcome> add(const Types& types);

} // namespace receiveorder
