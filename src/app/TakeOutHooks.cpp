/*
 * Installs the take-out page and links the pages behind it: the list builds a details page from an
 * order row, and details open the refund page.
 */
#include "app/TakeOutHooks.h"

#include "routes/takeout/TakeOutOrderDetailsPage.h"
#include "routes/takeout/TakeOutOrderListPage.h"
#include "routes/takeout/TakeOutOrderPage.h"
#include "routes/takeout/TakeOutOrderRefundPage.h"

void installTakeOutHooks()
{
    TakeOutOrderPage::install();
    TakeOutOrderListPage::setDetailsFactory(
        [](const TakeOutOrderModel& row) { return new TakeOutOrderDetailsPage(row); });
    TakeOutOrderDetailsPage::setRefundRoad(&TakeOutOrderRefundPage::open);
}
