/*
 * Bridges a button dialog that reports through a callback to a coroutine that can be awaited. show
 * wraps the opening of the dialog in a start function and gives it to awaitCallback; the done
 * callback then resumes the caller with an index or with nothing.
 */
#include "routes/cashier/common/CommonToastDialog.h"

#include "routes/base/AwaitCallback.h"
#include "routes/base/Route.h"
#include "routes/base/dialog/ScaleInEffect.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/base/Navigator.h"

#include <QTimer>

CommonToastDialog::CommonToastDialog(const QString& message, const QStringList& labels,
                                     std::function<void(int)> onClick, QWidget* parent)
    : CommonConfirmDialog(std::nullopt, message, std::move(onClick), labels, parent)
{
    setObjectName(QStringLiteral("commonToastDialog"));
}

// message and labels are taken by value because a coroutine outlives the call that starts it;
// references could dangle by the time they are used.
QCoro::Task<std::optional<int>> CommonToastDialog::show(QWidget* context, QString message, QStringList labels)
{
    std::function<void(std::function<void(std::optional<int>)>)> start
        = [context, message, labels](std::function<void(std::optional<int>)> done) {
              Navigator* root = CashierDialogOpener::rootNavigatorFor(context);
              // done has to be called here too, or the caller would wait for ever on a dialog that
              // was never shown. No dialog exists yet, so there is nothing to delete.
              if (!root) {
                  done(std::nullopt);
                  return;
              }
              // After a button tap done runs twice, first with the index and then with nothing
              // from the finished signal, so this relies on the first call being the one that
              // counts.
              auto* dialog = new CommonToastDialog(message, labels, [done](int index) { done(index); });
              Route* route = root->showDialog(dialog, true);
              ScaleInEffect::start(dialog);
              // A button closes the route and then reports its index in the same call; the
              // empty answer of a tap beside the dialog waits a turn so it never overtakes.
              QObject::connect(route, &Route::finished, route,
                               [done] { QTimer::singleShot(0, [done] { done(std::nullopt); }); });
          };
    co_return co_await awaitCallback<std::optional<int>>(std::move(start));
}

#include "moc_CommonToastDialog.cpp"
