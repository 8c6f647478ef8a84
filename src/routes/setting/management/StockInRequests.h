#pragma once
// The stock-in record request.
#include "routes/common/RequestOutcome.h"

#include <QCoroTask>

namespace stockin {

// POST "CommInventoryRecord/save" with a ready body.
QCoro::Task<RequestOutcome> saveRecord(Json body);

} // namespace stockin
