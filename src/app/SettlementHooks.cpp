#include "app/SettlementHooks.h"

#include "routes/cashier/retail/RetailPage.h"
#include "routes/cashier/settlement/SettlementMainPage.h"

void installSettlementHooks()
{
    RetailPage::setSettlementOpener(
        [](QWidget* context, const SettleInfoParam& order) { SettlementMainPage::open(context, order); });
}
