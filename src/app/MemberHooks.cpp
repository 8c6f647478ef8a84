/*
 * Connects the member dialogs to the carts and the settlement page by handing each side callbacks.
 * The retail cart page, the table cart page and the common cashier widget all reach the member
 * dialogs through openMemberDialog, while the settlement page gets a pane whose host reads the
 * settlement through guarded pointers. The limit for a points deduction is worked out afresh on
 * each request from whichever sale is current.
 */
#include "app/MemberHooks.h"

#include "common/DetachedTask.h"
#include "routes/cashier/common/CashierCommonWidget.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/restaurant/DeskShopCartPage.h"
#include "routes/cashier/retail/RetailPage.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/common/member/MemberController.h"
#include "routes/member/MemberArchivesDialog.h"
#include "routes/member/MemberInfoDialog.h"
#include "routes/member/MemberLoginDialog.h"
#include "routes/member/MemberPointDeductionDialog.h"
#include "routes/member/MemberRechargeDialog.h"
#include "routes/member/SettleMemberPane.h"
#include "routes/cashier/settlement/SettleMemberLoginTextField.h"
#include "routes/cashier/settlement/SettleTextFieldController.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/SettlementMainPage.h"

#include <QPointer>

// Shows the member's details only when a member is logged in and a phone number is given; a
// missing or empty number leads to the login dialog instead. The task ends when the awaited
// dialog's task does.
QCoro::Task<> openMemberDialog(QWidget* context, std::optional<QString> phone)
{
    const MemberController* controller = MemberController::current();
    if (controller && controller->isMemberLogin() && phone && !phone->isEmpty()) {
        QCoro::Task<> detail = MemberInfoDialog::show(context, *phone, false);
        co_await std::move(detail);
        co_return;
    }
    QCoro::Task<> login = MemberLoginDialog::show(context);
    co_await std::move(login);
}

SettleMemberPaneHost settleMemberPaneHost(SettlementController* settlement, SettleTextFieldController* loginField)
{
    // The callbacks capture QPointers, which turn null when their object is destroyed, so a pane
    // may call them after the settlement has gone. They then answer with defaults: no refund, no
    // recharge, member operations enabled and no refund member.
    QPointer<SettlementController> s(settlement);
    QPointer<SettleTextFieldController> field(loginField);
    SettleMemberPaneHost host;
    host.isRefund = [s] { return s && s->isRefund; };
    host.isMemberRecharge = [s] { return s && s->settleInfoParam.orderType == OrderType::memberRecharge; };
    host.enableMemberOperation = [s] { return !s || s->enableMemberOperation(); };
    host.refundMember = [s] { return s ? s->refundMember() : std::nullopt; };
    host.dialogClosed = [s] {
        if (s)
            emit s->memberDialogClosed();
    };
    // Without a login field these three callbacks are left unset.
    if (field) {
        host.buildField = [field](QWidget* parent, std::function<void()> onSubmit) -> QWidget* {
            return new SettleMemberLoginTextField(field, std::move(onSubmit), parent);
        };
        host.fieldText = [field] { return field ? field->text() : QString(); };
        host.clearField = [field] {
            if (field)
                field->setText(QString());
        };
    }
    return host;
}

// Picks the amount in a fixed order: the open sale's settlement, then the table cart, then the
// retail cart, and 0 when there is none.
double saleGoodsTotal()
{
    // An open sale's settlement bounds it by what its reductions left to pay.
    const SettlementController* settlement = SettlementController::current();
    // An order without a type counts as a cashier sale. A refund, a saved order or any other type
    // falls through to the carts.
    const bool openSale = settlement && !settlement->isRefund && !settlement->isSaved()
        && settlement->settleInfoParam.orderType.value_or(OrderType::cashier) == OrderType::cashier;
    if (openSale)
        return settlement->pointsRoom();
    // The table cart bounds a deduction made on the restaurant tab, the retail cart any other.
    const DeskShopCartController* table = DeskShopCartController::current();
    // A table cart may exist while another cart holds the sale, so existing is not enough; it must
    // be the sale cart itself.
    if (table && ShopCartSeam::saleCart() == table)
        return table->getGoodsTotalAmount();
    const ShopCartForRetailController* retail = ShopCartForRetailController::current();
    return retail ? retail->getGoodsTotalAmount() : 0.0;
}

void installMemberHooks()
{
    MemberLoginDialog::setMemberArchivesOpener(
        [](QWidget* context, std::optional<bool> isDeposit) { return MemberArchivesDialog::show(context, isDeposit); });
    MemberRechargeDialog::setSettlementOpener([](QWidget* context, SettleInfoParam order) {
        return SettlementMainPage::openAndWait(context, std::move(order));
    });
    // The function itself is passed, not its result, so the total is that of the moment it is
    // asked for.
    MemberPointDeductionDialog::setGoodsTotalSource(&saleGoodsTotal);
    SettlementMainPage::setMemberPaneFactory([](SettlementController* settlement, SettleTextFieldController* loginField,
                                                QWidget* parent) -> QWidget* {
        auto* pane = new SettleMemberPane(settleMemberPaneHost(settlement, loginField), parent);
        // The pane is the receiver, so Qt drops the connection when the pane is destroyed. Without
        // a settlement the pane is still built and works on the host's defaults.
        if (settlement)
            QObject::connect(settlement, &SettlementController::refundMemberChanged, pane, &SettleMemberPane::rebuild);
        return pane;
    });
    RetailPage::setMemberDialogOpener([](QWidget* context, std::optional<QString> phone) {
        // The opener returns nothing to wait on, so the dialog's task runs detached, with the
        // number moved into it.
        startDetached(openMemberDialog(context, std::move(phone)), context, QStringLiteral("memberDialog"));
    });
    DeskShopCartPage::setMemberDialogOpener([](QWidget* context, std::optional<QString> phone) {
        startDetached(openMemberDialog(context, std::move(phone)), context, QStringLiteral("memberDialog"));
    });
    // Here the task goes back to the caller, who can await the dialog. The bool is ignored, as
    // openMemberDialog chooses the dialog from the login state and the number.
    CashierCommonWidget::setMemberInfoDialogOpener([](QWidget* context, QString phone, bool) -> QCoro::Task<> {
        return openMemberDialog(context, std::move(phone));
    });
}
