/*
 * Installs the order page and hands the details page two functions for refunds: one opens the
 * refund page, one refunds the whole order.
 */
#include "app/OrderHooks.h"

#include "routes/order/page/OrderDetailsPage.h"
#include "routes/order/page/OrderPage.h"
#include "routes/order/page/OrderRefundPage.h"
#include "routes/order/service/WholeOrderRefundService.h"

void installOrderHooks()
{
    OrderPage::install();
    OrderDetailsPage::setRefundOpener(&OrderRefundPage::open);
    OrderDetailsPage::setWholeOrderRefund(&WholeOrderRefundService::wholeOrderRefund);
}
