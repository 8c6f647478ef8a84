#pragma once
// Ties the member dialogs to the cashier pages' member buttons: the member's detail while a
// member is logged in to the sale, the member login otherwise. Safe to call again.
#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

void installMemberHooks();

// The dialog a member button opens.
QCoro::Task<> openMemberDialog(QWidget* context, std::optional<QString> phone);
