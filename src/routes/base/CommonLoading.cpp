/*
 * Forwards each call to the overlay slot of context's window; a null context lets OverlaySlot
 * choose, the active window first, and without a slot the call does nothing.
 */
#include "routes/base/CommonLoading.h"

#include "languagepack/Messages.h"
#include "routes/base/OverlaySlot.h"

void CommonLoading::show(QWidget* context)
{
    if (OverlaySlot* slot = OverlaySlot::of(context))
        slot->showLoading(Messages::text(QStringLiteral("str_jiazaizhong")));
}

void CommonLoading::dismiss(QWidget* context)
{
    if (OverlaySlot* slot = OverlaySlot::of(context))
        slot->dismiss();
}

void CommonLoading::dismissLoading(QWidget* context)
{
    if (OverlaySlot* slot = OverlaySlot::of(context))
        slot->dismissLoading();
}
