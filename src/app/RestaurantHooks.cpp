#include "app/RestaurantHooks.h"

#include "common/DetachedTask.h"
#include "routes/cashier/restaurant/DeskSelectPage.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/restaurant/DeskShopCartPage.h"
#include "routes/cashier/restaurant/RestaurantTablePage.h"
#include "routes/cashier/restaurant/TableOperationPage.h"

void installRestaurantHooks()
{
    RestaurantTablePage::setTableOperationOpener(&TableOperationPage::open);
    DeskShopCartPage::setTableSelectionOpener([](QWidget* context, int mode) {
        startDetached(DeskSelectPage::openForCart(context, mode), context, QStringLiteral("tableSelection"));
    });
}
