#include "app/SettingHooks.h"

#include "routes/setting/ManagementPage.h"
#include "routes/setting/SettingPage.h"
#include "routes/setting/SystemUpgradePage.h"
#include "routes/setting/storage/GoodsStoragePage.h"
#include "routes/setting/storage/GoodsStoragePickupPage.h"
#include "routes/setting/storage/StorageLinesController.h"
#include "routes/setting/management/StockCartForRetailController.h"
#include "routes/setting/management/StockManagementPage.h"
#include "routes/common/PostAttempts.h"
#include "routes/setting/es_balance/EsBalanceMainPage.h"
#include "routes/setting/label/PriceLabelPrinterPage.h"
#include "printing/ticket/KitchenPrintTemplate.h"
#include "printing/ticket/RefundOrderPrintTemplate.h"
#include "printing/ticket/RestandPrintTemplate.h"
#include "printing/ticket/TakeOutOrderPrintTemplate.h"
#include "printing/ticket/TakeOutRefundOrderPrintTemplate.h"

void installSettingHooks()
{
    SettingPage::install();
    // Settings item 4: price labels by hand.
    SettingPage::setAreaPageFactory(4, [] { return new PriceLabelPrinterPage; });
    // The management page's stock tile ends on the stock-in page.
    StockManagementPage::install();
    // A stock-in found booked from the list of unknown posts empties its held cart.
    postattempts::setFinisher(postattempts::Kind::stockIn, &StockCartForRetailController::finishFound);
    // A deposit or pick-up found booked there: its page shows it booked.
    for (postattempts::Kind kind : {postattempts::Kind::deposit, postattempts::Kind::pickup})
        postattempts::setFinisher(kind, &StorageLinesController::finishFound);
    // Item 5: the price-computing scales.
    SettingPage::setAreaPageFactory(5, [] { return new EsBalanceMainPage; });
    // Item 8: system update.
    SettingPage::setAreaPageFactory(8, [] { return new SystemUpgradePage; });
    // The management page's member goods deposit and pick-up.
    ManagementPage::setTilePageFactory(ManagementPage::Tile::Deposit, [] { return new GoodsStoragePage; });
    ManagementPage::setTilePageFactory(ManagementPage::Tile::Pickup, [] { return new GoodsStoragePickupPage; });
    // Table orders, paid orders and refunds print their kitchen tickets with this template.
    KitchenPrintTemplate::install();
    RestandPrintTemplate::install();
    RefundOrderPrintTemplate::install();
    TakeOutRefundOrderPrintTemplate::install();
    TakeOutOrderPrintTemplate::install();
}
