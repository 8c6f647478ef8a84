#include "app/HandOverHooks.h"

#include "common/DetachedTask.h"
#include "routes/cashier/common/PettyCashDialog.h"
#include "routes/cashier/restaurant/RestaurantPage.h"
#include "routes/cashier/retail/RetailPage.h"
#include "printing/ticket/HandOverPrintTemplate.h"
#include "printing/ticket/OpenMoneyBoxService.h"
#include "printing/ticket/TicketPrinterServices.h"
#include "routes/user/BackStageService.h"
#include "routes/user/HandOverChains.h"
#include "routes/user/HandOverRequests.h"
#include "routes/user/UserCenterPage.h"

#include <memory>

void installHandOverHooks()
{
    UserCenterPage::install();
    UserCenterPage::setBackStageOpener([] { BackStageService::openBackStage(); });

    HandOverPrintTemplate::install();
    handover::setTicketPrinter([](const HandOverTicketPrintParam& param) {
        // The job keeps the service alive until the last printer is done.
        auto service = std::make_shared<HanOverTicketPrinterService>(param);
        startDetached(service->print(), nullptr, QStringLiteral("printHandOverTicket"));
    });
    handover::setCashDrawerOpener(
        [] { startDetached(OpenMoneyBoxService::open(), nullptr, QStringLiteral("openCashDrawer")); });
    // Without it a shop with the hand-over amount switch on could never hand over.
    PettyCashDialog::install();

    // The retail tab and its cart; the cart answers the logout's question for itself (the
    // stock-in cart does not exist yet, so nothing can be left in it).
    RetailPage::install();
    // The restaurant tab: its tables and the table cart page.
    RestaurantPage::install();
}
