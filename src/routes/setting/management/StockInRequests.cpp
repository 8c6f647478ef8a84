/*
 * Turns the raw HTTP post of a stock-in body into a RequestOutcome.
 */
#include "routes/setting/management/StockInRequests.h"

namespace stockin {

QCoro::Task<RequestOutcome> saveRecord(Json body)
{
    return requestOutcome(HttpCall::post(QStringLiteral("CommInventoryRecord/save"), std::move(body)));
}

} // namespace stockin
