#include "routes/base/ToastMan.h"

#include "languagepack/Messages.h"
#include "routes/base/OverlaySlot.h"

void ToastMan::show(const std::optional<QString>& text, QWidget* context)
{
    if (OverlaySlot* slot = OverlaySlot::of(context))
        slot->showToast(text.value_or(QString()));
}

void ToastMan::showRequestFailed(QWidget* context)
{
    show(Messages::text(QStringLiteral("str_qingqiushibai")), context);
}
