/*
 * Puts a wrapped note into the shared refund card and turns the way the dialog closes into a yes
 * or no. The caller awaits show, the card's confirm closes with true, and show reads that value
 * back.
 */
#include "routes/takeout/TakeOutRefundConvertCashDialog.h"

#include "languagepack/Messages.h"
#include "routes/base/dialog/GetDialog.h"
#include "routes/takeout/TakeOutRefundDialogParts.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QPointer>

TakeOutRefundConvertCashDialog::TakeOutRefundConvertCashDialog(double amount, QWidget* parent)
    : BaseCenterDialog({}, parent)
    , _amount(amount)
{
    setObjectName(QStringLiteral("TakeOutRefundConvertCashDialog"));
}

QCoro::Task<bool> TakeOutRefundConvertCashDialog::show(QWidget* context, double amount)
{
    auto* dialog = new TakeOutRefundConvertCashDialog(amount);
    const QVariant result = co_await GetDialog::showForResult(context, dialog);
    // Closing without a value leaves a result that is not a bool, so cancelling counts as false.
    co_return result.typeId() == QMetaType::Bool&& result.toBool();
}

QWidget* TakeOutRefundConvertCashDialog::buildChildWidget()
{
    auto* note = new QLabel(Messages::text("str_qrhjzzyltkzzfzh"));
    note->setObjectName(QStringLiteral("takeOutRefundConvertNote"));
    note->setWordWrap(true);
    note->setStyleSheet(Theme::textSheet(Theme::hintGrey, SizeAdapter::w(22)));
    // The confirm callback holds a guarded pointer, so a tap arriving after the dialog is
    // destroyed does nothing.
    QPointer<TakeOutRefundConvertCashDialog> self(this);
    return takeoutrefunddialogs::frame(this, Messages::text("str_zhuanxianjintuikuan"), Messages::text("str_xjtkye"),
                                       _amount, note, [self] {
                                           if (self)
                                               self->closeWith(true);
                                       });
}

#include "moc_TakeOutRefundConvertCashDialog.cpp"
