/*
 * Ties a payment page to the current settlement. initState looks the settlement up, listens for a
 * pay mode change and, if asked, blocks member operations; dispose lifts that block. Without a
 * settlement neither the listener nor the block is set.
 */
#include "routes/cashier/settlement/payment/PayChannelPage.h"

#include "routes/base/Navigator.h"
#include "routes/cashier/settlement/SettlementController.h"

PayChannelPage::PayChannelPage(bool blocksMemberOperation, QWidget* parent)
    : BaseWidget(parent)
    , _blocksMemberOperation(blocksMemberOperation)
{
}

void PayChannelPage::initState()
{
    BaseWidget::initState();
    settlementController = SettlementController::current();
    if (!settlementController)
        return;
    connect(settlementController, &SettlementController::paymentModeChanged, this, [this] { leave(); });
    if (_blocksMemberOperation)
        settlementController->setEnableMemberOperation(false);
}

void PayChannelPage::dispose()
{
    if (_blocksMemberOperation && settlementController)
        settlementController->setEnableMemberOperation(true);
    BaseWidget::dispose();
}

void PayChannelPage::leave(const QVariant& result)
{
    if (_left)
        return;
    Navigator* pane = Navigator::of(this);
    Route* route = Navigator::routeOf(this);
    if (!pane || !route)
        return;
    // Set only once pane and route are found, so a call that found none can be repeated, and
    // before the pop, so a second leave during it does nothing.
    _left = true;
    // Usually the top page; a page further down goes without a result.
    if (pane->topRoute() == route)
        pane->pop(result);
    else
        pane->removeRoute(route);
}

#include "moc_PayChannelPage.cpp"
