#include "routes/base/ToastMan.h"

#include "http/HttpError.h"
#include "http/SortedFailure.h"
#include "languagepack/Messages.h"
#include "routes/base/OverlaySlot.h"
#include "routes/base/dialog/BaseCenterDialog.h"

namespace {

// The card of the top dialog shown in the window, if any.
QWidget* shownDialogCard(QWidget* window)
{
    QWidget* top = nullptr;
    if (window)
        for (BaseCenterDialog* dialog : window->findChildren<BaseCenterDialog*>())
            if (dialog->isVisible() && dialog->card() && dialog->card()->isVisible())
                top = dialog->card();
    return top;
}

} // namespace

void ToastMan::show(const std::optional<QString>& text, QWidget* context)
{
    OverlaySlot* slot = OverlaySlot::of(context);
    if (!slot)
        return;
    // Over a dialog the toast keeps to the card's lower part: its title and first fields
    // (the ones a message usually is about) stay readable.
    if (QWidget* card = shownDialogCard(slot->window()))
        slot->showToast(text.value_or(QString()), OverlaySlot::kToastMs, card, OverlaySlot::ToastRow::Lower);
    else
        slot->showToast(text.value_or(QString()));
}

void ToastMan::showOver(const std::optional<QString>& text, QWidget* area)
{
    if (OverlaySlot* slot = OverlaySlot::of(area))
        slot->showToast(text.value_or(QString()), OverlaySlot::kToastMs, area);
}

void ToastMan::showRequestFailed(QWidget* context)
{
    show(Messages::text(QStringLiteral("str_qingqiushibai")), context);
}

void ToastMan::showErrorMessage(const HttpError& error, QWidget* context)
{
    show(error.messageText(), context);
}

void ToastMan::showErrorMessage(std::exception_ptr error, QWidget* context)
{
    const SortedFailure failure = sortFailure(error);
    if (failure.request)
        showErrorMessage(*failure.request, context);
    else
        showRequestFailed(context);
}
