// The question after a post whose answer did not come: check again, or later.
#include "languagepack/Messages.h"
#include "routes/base/Navigator.h"
#include "routes/base/Route.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/common/PostAttempts.h"

#include <QPointer>

namespace postattempts {

QCoro::Task<bool> askToCheckAgain(QWidget* context, const char* questionKey)
{
    return askToCheckAgainWith(context, Messages::text(QString::fromLatin1(questionKey)));
}

QCoro::Task<bool> askToCheckAgainWith(QWidget* context, QString question)
{
    const QStringList buttons{Messages::text(QStringLiteral("str_settle_check_later")),
                              Messages::text(QStringLiteral("str_settle_check_again"))};
    auto* dialog = new ShowAlertDialog(question, {}, buttons);
    dialog->setObjectName(QStringLiteral("settleNotConfirmed"));
    Navigator* root = Navigator::rootOf(context);
    if (!root) {
        delete dialog;
        co_return false;
    }
    // It stays until the cashier answers: a tap beside it does not close it.
    const QPointer<Route> route = root->showDialog(dialog, false);
    const QVariant position = co_await Route::result(route);
    co_return position.toInt() == 1;
}

} // namespace postattempts
