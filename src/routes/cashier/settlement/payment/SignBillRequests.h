#pragma once
// The sign-bill payment's request: the people who may sign for the shop.
#include "utils/Json.h"

#include <QCoroTask>

namespace signbill {

// GET "EsCreditUser/list" {"shopId", "page": 1, "size": 9999}, read as the awaited client
// reads it (code 0 only); throws HttpError.
QCoro::Task<Json> queryPersons();

} // namespace signbill
