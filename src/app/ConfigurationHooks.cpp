#include "app/ConfigurationHooks.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "routes/cashier/common/PettyCashDialog.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/restaurant/KeptDeskLines.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/common/GlobalController.h"
#include "routes/common/PettyCashService.h"
#include "routes/common/TokenExpiredHandler.h"
#include "printing/ticket/OpenMoneyBoxService.h"
#include "printing/ticket/TicketTemplateConfigurationService.h"

#include <memory>

namespace {

// Takes the service by value so it outlives the load even when the controller goes first.
QCoro::Task<> queryTicketTemplates(std::shared_ptr<TicketTemplateConfigurationService> service)
{
    co_await service->doQuery();
}

} // namespace

void installConfigurationHooks()
{
    // Each login's controller gets a fresh template service, the one the templates read.
    GlobalController::setTicketTemplateServiceFactory([] {
        auto service = std::make_shared<TicketTemplateConfigurationService>();
        TicketTemplateConfigurationService::setCurrent(service);
        return GlobalController::Load([service] { return queryTicketTemplates(service); });
    });

    PettyCashDialog::install();
    // Nobody waits for the drawer; the pulse goes through the print queue.
    PettyCashService::getInstance().setCashDrawerOpener(
        [] { startDetached(OpenMoneyBoxService::open(), nullptr, QStringLiteral("openCashDrawer")); });

    // The sale in progress survives the expiry: parked beside the orders parked before, it
    // waits under pickup. One that cannot be parked is said before the login page comes.
    TokenExpiredHandler::setCartKeeper([] {
        ShopCartForRetailController* cart = ShopCartForRetailController::current();
        const bool parked = !cart || cart->isEmpty() || cart->park();
        // A table's lines the server never got wait on this terminal until the table is read again.
        if (DeskShopCartController* table = DeskShopCartController::current())
            KeptDeskLines::keep(table->deskList, Global::getUserId(), Global::getShopId());
        return parked;
    });

    // The shopping-guide switch has no receiver until the retail cart exists; the
    // configuration service keeps the value meanwhile.
}
