#include "app/TakeOutHooks.h"

#include "routes/takeout/TakeOutOrderPage.h"

void installTakeOutHooks()
{
    TakeOutOrderPage::install();
}
