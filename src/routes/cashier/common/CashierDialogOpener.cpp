/*
 * Finds the navigator a dialog belongs on, shows the dialog there and hands its closing value to
 * the awaiting caller. showForResult goes through rootNavigatorFor, showDialog and the scale-in
 * effect before it waits on the route. The smaller helpers give the dialogs common label options
 * and a closing icon, which registers the pictures before it loads one.
 */
#include "routes/cashier/common/CashierDialogOpener.h"

#include "routes/base/Navigator.h"
#include "routes/base/OverlaySlot.h"
#include "routes/base/TapArea.h"
#include "routes/base/dialog/BaseCenterDialog.h"
#include "routes/base/dialog/ScaleInEffect.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/SizeAdapter.h"

#include <QHBoxLayout>

// The pictures are compiled into this static library and must be registered by hand.
static void korvaneInitCashierImages()
{
    Q_INIT_RESOURCE(korvane_cashier_images);
}

void CashierDialogOpener::initImages()
{
    // The comma expression registers the pictures while the static is initialised, so repeated
    // calls from the dialogs' constructors do it once.
    static const bool done = (korvaneInitCashierImages(), true);
    (void)done;
}

CommonTextOptions CashierDialogOpener::textOptions(std::optional<int> maxLines, std::optional<int> fontWeight,
                                                   Qt::Alignment align)
{
    CommonTextOptions options;
    options.maxLines = maxLines;
    options.fontWeight = fontWeight;
    options.textAlign = align;
    return options;
}

QWidget* CashierDialogOpener::closeIcon(std::function<void()> onTap, double designSize, QWidget* parent)
{
    initImages();
    auto* tap = new TapArea(std::move(onTap), parent);
    auto* layout = new QHBoxLayout(tap);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AssetIconWidget(QStringLiteral("images/icon_dialog_orange_close.png"), designSize), 0,
                      Qt::AlignCenter);
    SizeAdapter::bindFixedSize(tap, designSize + 24, designSize + 24);
    tap->setCursor(Qt::PointingHandCursor);
    return tap;
}

Navigator* CashierDialogOpener::rootNavigatorFor(QWidget* context)
{
    if (!context) {
        OverlaySlot* slot = OverlaySlot::current();
        context = slot ? slot->window() : nullptr;
        // The slot's window may merely contain a navigator; the first one found below it is then
        // used as the starting point for rootOf.
        if (context && !qobject_cast<Navigator*>(context)) {
            if (auto* nav = context->findChild<Navigator*>())
                context = nav;
        }
    }
    return context ? Navigator::rootOf(context) : nullptr;
}

QCoro::Task<QVariant> CashierDialogOpener::showForResult(QWidget* context, QWidget* dialog)
{
    Navigator* root = rootNavigatorFor(context);
    if (!root) {
        // No route will take the dialog over, so it is deleted here; a caller must not use its
        // pointer after the await.
        delete dialog;
        co_return QVariant();
    }
    auto* centred = qobject_cast<BaseCenterDialog*>(dialog);
    // A BaseCenterDialog decides for itself whether a tap beside it closes it; other widgets can
    // be closed that way.
    QPointer<Route> route = root->showDialog(dialog, centred ? centred->outsideDismissible() : true);
    ScaleInEffect::start(dialog);
    co_return co_await Route::result(route);
}
