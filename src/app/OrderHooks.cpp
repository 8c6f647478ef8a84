#include "app/OrderHooks.h"

#include "routes/order/page/OrderPage.h"

void installOrderHooks()
{
    OrderPage::install();
}
