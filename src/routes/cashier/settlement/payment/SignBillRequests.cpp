/*
 * Asks for all sign-bill customers in a single page, and sends shop id 0 when no shop is known.
 */
#include "routes/cashier/settlement/payment/SignBillRequests.h"

#include "common/Global.h"
#include "http/HttpManager.h"

namespace signbill {

QCoro::Task<Json> queryPersons()
{
    const Json params{{"shopId", Global::getShopId().value_or(0)}, {"page", 1}, {"size", 9999}};
    return HttpManager::instance().getAsync(QStringLiteral("EsCreditUser/list"), params);
}

} // namespace signbill
