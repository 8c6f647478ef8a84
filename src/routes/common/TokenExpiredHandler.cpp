/*
 * Runs the forced logout as one detached coroutine: two server requests, the keeping of the cart,
 * the notes the cashier must answer, the local clean-up, and last the callback and the finished
 * signal. The requests go through attempt, which absorbs their errors, so a dead server cannot
 * stop the clean-up. The cart keeper and the pending payment note are static, shared by every
 * handler, and must be set before the sequence reaches them.
 */
#include "routes/common/TokenExpiredHandler.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "common/RequestParams.h"
#include "http/HttpManager.h"
#include "http/SortedFailure.h"
#include "languagepack/Messages.h"
#include "routes/base/Route.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/common/PettyCashService.h"
#include "utils/MLog.h"

#include <QPointer>

#include <utility>

namespace {
const QString kTokenExpiredHandlerPlace = QStringLiteral("TokenExpiredHandler");

// One request of the sequence: an error (code -1 included) is shown and logged, never
// thrown, so the sequence always reaches the local clean-up.
QCoro::Task<> attempt(QCoro::Task<Json> request, const QString& step, const CommonLoadingProxy& loading)
{
    loading.showLoading();
    std::exception_ptr error;
    try {
        co_await std::move(request);
    } catch (...) {
        // The exception is stored rather than handled here, so success and failure both pass
        // through the one hideLoading below.
        error = std::current_exception();
    }
    loading.hideLoading();
    const SortedFailure failure = sortFailure(error);
    MLog::d(kTokenExpiredHandlerPlace, step, error ? failure.text : QStringLiteral("ok"));
    // An answer without text would leave an empty box on the login page.
    if (failure.request)
        ToastMan::show(failure.request->messageText().isEmpty() ? Messages::text("str_dlygqqcxdl")
                                                                : failure.request->messageText());
}
std::function<bool()>& cartKeeper()
{
    // A function-local static, so a keeper set before a handler exists is found by whichever
    // handler runs later.
    static std::function<bool()> keeper;
    return keeper;
}
// The text key of what a post that met the expiry tells; empty when none did.
QString& paymentNotConfirmed()
{
    static QString textKey;
    return textKey;
}
} // namespace

TokenExpiredHandler::TokenExpiredHandler(CommonLoadingProxy loading, std::function<void()> loggedOutCallback,
                                         QObject* parent)
    : QObject(parent)
    , _loading(std::move(loading))
    , _loggedOutCallback(std::move(loggedOutCallback))
{
}

void TokenExpiredHandler::setCartKeeper(std::function<bool()> keeper)
{
    cartKeeper() = std::move(keeper);
}

void TokenExpiredHandler::notePaymentNotConfirmed(const char* textKey)
{
    // The key is kept, not the text, so the note is translated when it is shown. A second call
    // before then replaces the first key.
    paymentNotConfirmed() = QString::fromLatin1(textKey);
}

void TokenExpiredHandler::logout()
{
    if (_done)
        return;
    // Set before the coroutine starts, so another token-invalid event arriving while the sequence
    // waits returns above and starts no second run.
    _done = true;
    startDetached(run(), this, QStringLiteral("logout"));
}

QCoro::Task<> TokenExpiredHandler::run()
{
    // The coroutine can wait a long time on requests and notes. self tells its last steps whether
    // the handler still exists, and the local copy of loading can be hidden without reading the
    // member.
    QPointer<TokenExpiredHandler> self(this);
    const CommonLoadingProxy loading = _loading;

    const Json signOff = requestparams::shopUserDevice();
    co_await attempt(HttpManager::instance().putAsync(signOff, QStringLiteral("EsHandover/updateBySignOutTime")),
                     QStringLiteral("signOut"), loading);
    co_await attempt(HttpManager::instance().postAsync(Json::object(), QStringLiteral("logout")),
                     QStringLiteral("logout"), loading);

    // Whatever the server answered, this terminal ends logged out; the parked orders stay.
    if (cartKeeper() && !cartKeeper()()) {
        loading.hideLoading();
        co_await tellCartNotKept();
    }
    // The exchange empties the shared key as it reads it, so the note is told once and does not
    // reappear at a later expiry in the same run.
    if (const QString notConfirmed = std::exchange(paymentNotConfirmed(), QString()); !notConfirmed.isEmpty()) {
        loading.hideLoading();
        MLog::d(kTokenExpiredHandlerPlace, QStringLiteral("payment"), QStringLiteral("not confirmed at the expiry"));
        co_await tell(Messages::text(notConfirmed), QStringLiteral("expiryPaymentNotConfirmed"));
    }
    PettyCashService::getInstance().setupSubmitStatus(false);
    Global::cleanUserCacheData();
    loading.hideLoading();
    MLog::d(kTokenExpiredHandlerPlace, QStringLiteral("logout"), QStringLiteral("signed off"));
    // The clean-up above is global and happens even without the handler; everything below uses its
    // members.
    if (!self)
        co_return;
    // Set before the callback and the signal, so code run by either already sees isFinished() as
    // true.
    _finished = true;
    if (_loggedOutCallback)
        _loggedOutCallback();
    emit finished();
}

QCoro::Task<> TokenExpiredHandler::tellCartNotKept()
{
    MLog::d(kTokenExpiredHandlerPlace, QStringLiteral("parkedOrders"), QStringLiteral("could not park the cart"));
    co_await tell(Messages::text(QStringLiteral("str_expiry_cart_not_kept")), QStringLiteral("expiryCartNotKept"));
}

QCoro::Task<> TokenExpiredHandler::tell(QString text, QString name)
{
    // The parent serves as the window to show over. Without a widget parent the toast is shown and
    // the sequence goes on without waiting for an answer.
    auto* page = qobject_cast<QWidget*>(parent());
    if (!page) {
        ToastMan::show(text);
        co_return;
    }
    auto* dialog = new ShowAlertDialog(text, {}, {Messages::text(QStringLiteral("str_queren"))});
    dialog->setObjectName(name);
    const QPointer<Route> route = CommonDialogHandler::showCommonConfirmDialog(page, dialog);
    // No route means there is no dialog to wait for, so the text still reaches the cashier as a
    // toast.
    if (!route) {
        ToastMan::show(text);
        co_return;
    }
    // The result is not used, as the note has a single button; the wait itself holds back the
    // clean-up and the login page.
    co_await Route::result(route);
}

#include "moc_TokenExpiredHandler.cpp"
