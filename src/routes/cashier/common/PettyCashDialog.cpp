/*
 * Checks the amount typed on the keypad, submits it through PettyCashService and closes the dialog
 * with the outcome. show() opens the dialog and waits on its route, confirm() validates the text,
 * and send() starts the request and later calls closeWith(), whose value show() gives to its
 * caller. The _sending flag links confirm() and send(), so one request runs at a time.
 */
#include "routes/cashier/common/PettyCashDialog.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "routes/base/Navigator.h"
#include "routes/base/PageFailure.h"
#include "routes/base/Route.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/common/PettyCashService.h"
#include "utils/MLog.h"
#include "utils/SafeUtil.h"

namespace {

const QString kPettyCashDialogPlace = QStringLiteral("PettyCashDialog");
// With these limits the largest amount the keypad can enter is 9999999.99.
constexpr int kCashIntegers = 7;
constexpr int kCashDecimals = 2;

} // namespace

// The callback is used only for a hand-over amount that was stored; petty cash reports through the
// dialog's result alone.
PettyCashDialog::PettyCashDialog(PettyCashMode type, qint64 id, std::function<void(double)> callback, QWidget* parent)
    : KeypadAmountDialog(kCashIntegers, kCashDecimals, {}, false, parent)
    , _type(type)
    , _recordId(id)
    , _callback(std::move(callback))
{
}

void PettyCashDialog::initState()
{
    KeypadAmountDialog::initState();
    if (_type != PettyCashMode::HandOverAmount)
        _type = PettyCashMode::PettyCash;
}

QWidget* PettyCashDialog::buildChildWidget()
{
    // Repeats the folding done in initState(), so the card's texts fit the mode whichever of the
    // two runs first.
    if (_type != PettyCashMode::HandOverAmount)
        _type = PettyCashMode::PettyCash;
    const bool pettyCash = _type == PettyCashMode::PettyCash;
    KeypadCardLook look;
    look.titleKey = pettyCash ? QStringLiteral("str_beiyongjin") : QStringLiteral("str_hand_over_amount");
    look.hintKey = pettyCash ? QStringLiteral("str_qsrbyje") : QStringLiteral("str_hand_over_amount_empty_hint");
    look.bandFit = ImageFit::Cover;
    look.dividerUnderBand = true;
    return buildTitledCard(look);
}

void PettyCashDialog::confirm()
{
    // OK and Enter both arrive here, and a second press while a request is under way would submit
    // the amount twice.
    if (_sending)
        return;
    const bool pettyCash = _type != PettyCashMode::HandOverAmount;
    const std::optional<double> amount = SafeUtil::stringToDoubleMaybeNull(textFieldController()->text());
    if (!amount) {
        ToastMan::show(Messages::text(pettyCash ? QStringLiteral("str_qsrbyje")
                                                : QStringLiteral("str_hand_over_amount_empty_hint")),
                       this);
        return;
    }
    // Only amounts below zero are refused; 0 is submitted.
    if (*amount < 0) {
        ToastMan::show(Messages::text(pettyCash ? QStringLiteral("str_byjbnxyl")
                                                : QStringLiteral("str_hand_over_amount_zero_hint")),
                       this);
        return;
    }
    send(*amount);
}

void PettyCashDialog::send(double amount)
{
    _sending = true;
    showLoading();
    // The lambda captures nothing and takes what it needs as parameters. Parameters are copied
    // into the coroutine's frame, while captures would vanish with the lambda when send() returns,
    // before the answer arrives.
    auto submit = [](QPointer<PettyCashDialog> self, PettyCashMode mode, qint64 id, double value) -> QCoro::Task<> {
        const RequestOutcome answer = co_await PettyCashService::submitAmount(mode, id, value);
        // The dialog may be destroyed during the wait; the answer is then dropped without touching
        // it.
        if (!self)
            co_return;
        const bool pettyCash = mode != PettyCashMode::HandOverAmount;
        // Cleared before the outcome is looked at, so that after a failure the petty cash dialog
        // accepts OK again.
        self->_sending = false;
        if (!answer.ok) {
            if (answer.silent)
                self->hideLoading();
            else
                showPageFailure(self, answer.error);
            MLog::d(kPettyCashDialogPlace, QStringLiteral("submit"), answer.error.toString());
            // Petty cash stays open for another try; the hand-over goes on without it.
            if (!pettyCash)
                self->closeWith(false);
            co_return;
        }
        self->hideLoading();
        ToastMan::show(Messages::text(pettyCash ? QStringLiteral("str_byjtjcg")
                                                : QStringLiteral("str_hand_over_amount_submit_success")),
                       self);
        if (!pettyCash && self->_callback)
            self->_callback(value);
        // Checked again because the callback is the host's code and may have destroyed the dialog.
        if (self)
            self->closeWith(true);
    };
    startDetached(submit(this, _type, _recordId, amount), this, QStringLiteral("submit"));
}

QCoro::Task<std::optional<bool>> PettyCashDialog::show(QWidget* context, PettyCashMode type, qint64 id,
                                                       std::function<void(double)> callback)
{
    Navigator* root = CashierDialogOpener::rootNavigatorFor(context);
    // Checked before the dialog is created, so nothing is left without an owner when there is no
    // window.
    if (!root) {
        MLog::d(kPettyCashDialogPlace, QStringLiteral("show"), QStringLiteral("no window to show the dialog in"));
        co_return std::nullopt;
    }
    auto* dialog = new PettyCashDialog(type, id, std::move(callback));
    QPointer<Route> route = root->showDialog(dialog, false);
    const QVariant result = co_await Route::result(route);
    // A dialog that went without a result must give none: toBool() on an empty variant would yield
    // false, which callers know as a failed hand-over.
    if (result.typeId() == QMetaType::Bool)
        co_return result.toBool();
    co_return std::nullopt;
}

void PettyCashDialog::install()
{
    // The function captures nothing, so the service can keep it without depending on the life of a
    // dialog or page.
    PettyCashService::getInstance().setDialogPresenter(
        [](QWidget* context, PettyCashMode type, qint64 id, std::function<void(double)> callback) {
            return PettyCashDialog::show(context, type, id, std::move(callback));
        });
}

#include "moc_PettyCashDialog.cpp"
