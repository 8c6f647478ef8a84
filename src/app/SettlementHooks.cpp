#include "app/SettlementHooks.h"

#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/common/ScanCodeQueryCommodityService.h"
#include "routes/cashier/goods/AiMainPageAndroid.h"
#include "routes/cashier/goods/GoodsListPage.h"
#include "routes/cashier/retail/RetailPage.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/settlement/MobilePayFastCashierPage.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/cashier/settlement/payment/BasePaymentHandler.h"
#include "routes/cashier/settlement/payment/PaymentHandlerFactory.h"
#include "printing/label/SettleLabelPrinter.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/UnpaidOrders.h"
#include "printing/ticket/MemberRechargeOrderPrintTemplate.h"

void installSettlementHooks()
{
    RetailPage::setSettlementOpener(
        [](QWidget* context, const SettleInfoParam& order) { SettlementMainPage::open(context, order); });
    // Posts held by an earlier run (or an older till) wait for their look-up.
    postattempts::loadAtStart();
    unpaidorders::loadAtStart();
    // Cash, stored value and sign-bill pay here; the recharge receipt prints with them.
    PaymentHandlerFactory::install();
    MemberRechargeOrderPrintTemplate::install();
    DeskShopCartController::setSettlementOpener(
        [](QWidget* context, const SettleInfoParam& order) { SettlementMainPage::open(context, order); });
    // A cart sale whose fate is learnt after its cart let it go finishes on its parked copy.
    BasePaymentHandler::setParkedSales(
        {&ShopCartForRetailController::takeBookedFromParked, &ShopCartForRetailController::parkSaleGoods});
    // With the label switch on, the paid order's lines get their price labels.
    BasePaymentHandler::setLabelPrinter(&SettleLabelPrinter::printLable);
    // A customer's payment code scanned on the retail page pays the cart at once.
    ScanCodeQueryCommodityService::setMobilePayFastCashierOpener(&MobilePayFastCashierPage::open);
    // The retail goods list's recognition strip opens the recognition page.
    GoodsListPage::setRecognitionPageFactory([] { return new AiMainPageAndroid; });
}
