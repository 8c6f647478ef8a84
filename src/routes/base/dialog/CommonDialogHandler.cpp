/*
 * Opens sheets and dialogs on a navigator and hands back their route. Sheets go to the navigator
 * nearest the context, confirm dialogs to the root one. Both ways take over the widget passed in,
 * deleting it when no navigator is found, and then return null.
 */
#include "routes/base/dialog/CommonDialogHandler.h"

#include "languagepack/Messages.h"
#include "routes/base/Navigator.h"
#include "routes/base/Route.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/base/dialog/ShowSheetDialog.h"

Route* CommonDialogHandler::showBottomSheetDialog(QWidget* context, std::function<void(int)> onSelect,
                                                  const QStringList& items, const QString& title)
{
    return bottomSheetDialog(context, new ShowSheetDialog(items, std::move(onSelect), title));
}

Route* CommonDialogHandler::bottomSheetDialog(QWidget* context, QWidget* sheet)
{
    // The context may be a navigator itself, in which case the sheet opens on it directly.
    Navigator* nav = qobject_cast<Navigator*>(context);
    if (!nav)
        nav = Navigator::of(context);
    if (!nav) {
        delete sheet;
        return nullptr;
    }
    return nav->showBottomSheet(sheet);
}

Route* CommonDialogHandler::showCommonConfirmDialog(QWidget* context, ShowAlertDialog* dialog)
{
    Navigator* root = Navigator::rootOf(context);
    if (!root) {
        delete dialog;
        return nullptr;
    }
    return root->showDialog(dialog);
}

QCoro::Task<bool> CommonDialogHandler::confirm(QWidget* context, const QString& content)
{
    const QStringList buttons{Messages::text("str_cancel"), Messages::text("str_queren")};
    // content is a reference, so it is read before the co_await; the caller's string may be gone
    // once the coroutine has been suspended.
    auto* dialog = new ShowAlertDialog(content, {}, buttons);
    const QPointer<Route> route = showCommonConfirmDialog(context, dialog);
    if (!route)
        co_return false;
    const QVariant position = co_await Route::result(route);
    // Only 1, the place of the second text, counts as yes. An empty result converts to 0 and reads
    // as cancel.
    co_return position.toInt() == 1;
}

void CommonDialogHandler::pop(QWidget* context)
{
    if (Navigator* nav = Navigator::of(context))
        nav->pop();
}
