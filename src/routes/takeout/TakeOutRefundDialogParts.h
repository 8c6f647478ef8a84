#pragma once
// The card both refund dialogs of an online order share: the title with its close icon, the
// amount line, the dialog's own middle part, then cancel and confirm. Close and cancel close
// the dialog without a result.
#include <QString>

#include <functional>

class BaseCenterDialog;
class QWidget;

namespace takeoutrefunddialogs {

QWidget* frame(BaseCenterDialog* dialog, const QString& title, const QString& amountLabel, double amount,
               QWidget* middle, std::function<void()> onConfirm);

} // namespace takeoutrefunddialogs
