#pragma once
// The device, shop and user parameters most requests carry, built in one place so every
// request names them the same way and in the same order.
#include "utils/Json.h"

#include <QtGlobal>

#include <string>

namespace requestparams {

// This terminal's id as the server knows it (Base64 of the device id).
std::string macNo();
// {"macNo"}.
Json device();
// {"shopId"} of the stored shop; an empty object when there is none.
Json shop();
// {"shopId", "userId", "macNo"} of the stored shop and user; an absent id is left out.
Json shopUserDevice();
// {"shopId", "userId", "macNo"} for a given shop; an absent user is sent as null.
Json shopUserDevice(qint64 shopId);

} // namespace requestparams
