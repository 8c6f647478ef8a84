#include "app/SettingHooks.h"

#include "routes/setting/SettingPage.h"
#include "routes/setting/es_balance/EsBalanceMainPage.h"
#include "routes/setting/ticket_printer/KitchenPrintTemplate.h"
#include "routes/setting/ticket_printer/RefundOrderPrintTemplate.h"
#include "routes/setting/ticket_printer/RestandPrintTemplate.h"
#include "routes/setting/ticket_printer/TakeOutRefundOrderPrintTemplate.h"

void installSettingHooks()
{
    SettingPage::install();
    // Item 5: the price-computing scales.
    SettingPage::setAreaPageFactory(5, [] { return new EsBalanceMainPage; });
    // Table orders, paid orders and refunds print their kitchen tickets with this template.
    KitchenPrintTemplate::install();
    RestandPrintTemplate::install();
    RefundOrderPrintTemplate::install();
    TakeOutRefundOrderPrintTemplate::install();
}
