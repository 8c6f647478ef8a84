#include "routes/base/ToastMan.h"

#include "http/HttpError.h"
#include "http/SortedFailure.h"
#include "languagepack/Messages.h"
#include "routes/base/OverlaySlot.h"

void ToastMan::show(const std::optional<QString>& text, QWidget* context)
{
    if (OverlaySlot* slot = OverlaySlot::of(context))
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
