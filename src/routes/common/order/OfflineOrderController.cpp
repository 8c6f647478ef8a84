/*
 * A single process-wide counter; the new value is stored before the signal goes out, so listeners
 * reading counter() already see it.
 */
#include "routes/common/order/OfflineOrderController.h"

OfflineOrderController& OfflineOrderController::instance()
{
    static OfflineOrderController controller;
    return controller;
}

void OfflineOrderController::increment()
{
    ++_counter;
    emit counterChanged(_counter);
}

#include "moc_OfflineOrderController.cpp"
