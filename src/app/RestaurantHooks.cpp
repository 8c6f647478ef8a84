/*
 * Fills three static hooks: the table map's operations opener, the table cart's selection opener
 * and the finisher for Place order posts.
 */
#include "app/RestaurantHooks.h"

#include "common/DetachedTask.h"
#include "routes/cashier/restaurant/DeskSelectPage.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/restaurant/DeskShopCartPage.h"
#include "routes/cashier/restaurant/RestaurantTablePage.h"
#include "routes/cashier/restaurant/TableOperationPage.h"
#include "routes/common/PostAttempts.h"

void installRestaurantHooks()
{
    RestaurantTablePage::setTableOperationOpener(&TableOperationPage::open);
    DeskShopCartPage::setTableSelectionOpener([](QWidget* context, int mode) {
        // The opener gives the cart nothing to wait on, so the selection runs as a detached task,
        // started with the context and a name for the task.
        startDetached(DeskSelectPage::openForCart(context, mode), context, QStringLiteral("tableSelection"));
    });
    // A Place order found saved from the list of unknown posts prints its kitchen tickets.
    postattempts::setFinisher(postattempts::Kind::placeOrder, &DeskShopCartController::finishFoundPlace);
}
