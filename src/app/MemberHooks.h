#pragma once
// Ties the member dialogs to the cashier pages' member buttons: the member's detail while a
// member is logged in to the sale, the member login otherwise. Safe to call again.
#include "routes/member/SettleMemberPaneHost.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;
class SettleTextFieldController;
class SettlementController;

// Also gives the settlement page its member column, the login dialog its member list, the
// recharge its settlement page and the points deduction the goods total of the sale's cart.
void installMemberHooks();

// The goods total of the cart the sale is on: the table cart's on the restaurant tab.
double saleGoodsTotal();

// What the settlement's member pane asks of a settlement and its member login field.
SettleMemberPaneHost settleMemberPaneHost(SettlementController* settlement, SettleTextFieldController* loginField);

// The dialog a member button opens.
QCoro::Task<> openMemberDialog(QWidget* context, std::optional<QString> phone);
