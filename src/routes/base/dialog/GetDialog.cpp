/*
 * Opens the dialog on the root navigator, starts its scale-in and hands the route's result to a
 * callback or an awaiting caller.
 */
#include "routes/base/dialog/GetDialog.h"

#include "routes/base/Navigator.h"
#include "routes/base/dialog/ScaleInEffect.h"

#include <QPointer>

Route* GetDialog::show(QWidget* context, QWidget* dialog, std::function<void(const QVariant&)> onResult)
{
    Navigator* root = Navigator::rootOf(context);
    // Without a root navigator the dialog is deleted and an invalid QVariant reported, so the
    // caller must drop its pointer.
    if (!root) {
        delete dialog;
        if (onResult)
            onResult(QVariant());
        return nullptr;
    }
    Route* route = root->showDialog(dialog, true, QColor(0, 0, 0, 138));
    ScaleInEffect::start(dialog);
    if (onResult)
        route->onResult(nullptr, std::move(onResult));
    return route;
}

QCoro::Task<QVariant> GetDialog::showForResult(QWidget* context, QWidget* dialog)
{
    QPointer<Route> route = show(context, dialog);
    co_return co_await Route::result(route);
}
