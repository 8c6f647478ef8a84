#pragma once
// The member goods deposit requests: the deposits of a member, and a deposit or pick-up.
#include "routes/common/RequestOutcome.h"

#include <QCoroTask>

namespace goodsstorage {

// POST "CommSpDeposit/save" with the array of deposit or pick-up records as a JSON text.
QCoro::Task<RequestOutcome> save(QString recordsText);
// GET "CommSpDeposit/getList": the member's deposited goods, all on one page. Throws HttpError.
QCoro::Task<Json> depositList(qint64 memberId);

} // namespace goodsstorage
