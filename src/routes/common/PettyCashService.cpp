/*
 * Sends petty-cash and handover amounts to the server and decides when their dialogs appear. Both
 * dialogs depend on the cashier configuration's switch and are shown by an installed presenter, so
 * this code builds no window itself. A stored submit flag keeps the petty-cash dialog from
 * returning once it has been confirmed.
 */
#include "routes/common/PettyCashService.h"

#include "common/RequestParams.h"
#include "routes/common/CashierConfigurationService.h"
#include "utils/MLog.h"
#include "utils/SpUtil.h"

namespace {
const QString kPettyCashServicePlace = QStringLiteral("PettyCashService");
} // namespace

PettyCashService& PettyCashService::getInstance()
{
    static PettyCashService instance;
    return instance;
}

QCoro::Task<RequestOutcome> PettyCashService::submitAmount(PettyCashMode mode, qint64 recordId, double amount)
{
    HttpCall call;
    call.method = "PUT";
    call.params = Json::object();
    // Every mode except HandOverAmount records petty cash for this terminal and ignores recordId;
    // a handover amount updates the existing record with that id.
    if (mode != PettyCashMode::HandOverAmount) {
        call.path = QStringLiteral("EsHandover/insertPettyCash");
        call.params["macNo"] = requestparams::macNo();
        call.params["pettyCash"] = amount;
    } else {
        call.path = QStringLiteral("EsHandover/updateHandoverAmount");
        call.params["id"] = recordId;
        call.params["handoverAmount"] = amount;
    }
    return requestOutcome(std::move(call));
}

bool PettyCashService::getSubmitStatus() const
{
    return SpUtil::getBool(PrefKeys::pettyCashSubmitStatus, false).value_or(false);
}

// Storing false makes showPettyCashDialog() ask again.
void PettyCashService::setupSubmitStatus(bool value)
{
    SpUtil::putBool(PrefKeys::pettyCashSubmitStatus, value);
}

bool PettyCashService::switchOn()
{
    // Without a cached configuration the feature counts as off.
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    return config && config->pettyCashSwitch;
}

QCoro::Task<> PettyCashService::showPettyCashDialog(QWidget* context)
{
    // Checked before the drawer opens, so a shop without petty cash, or one that has already
    // submitted it, sees neither drawer nor dialog.
    if (!switchOn() || getSubmitStatus())
        co_return;
    if (_openCashDrawer)
        _openCashDrawer();
    if (!_presenter) {
        MLog::d(kPettyCashServicePlace, QStringLiteral("showPettyCashDialog"), QStringLiteral("no dialog installed"));
        co_return;
    }
    QPointer<QWidget> guard(context);
    const std::optional<bool> result = co_await _presenter(guard, PettyCashMode::PettyCash, 0, {});
    // Both false and no result leave the flag unset, so the dialog is offered again next time.
    if (result == true)
        setupSubmitStatus(true);
}

QCoro::Task<std::optional<bool>>
PettyCashService::showHandOverAmountDialog(qint64 id, std::function<void(double)> callback, QWidget* context)
{
    // With the switch off there is nothing to enter, and true lets the caller go on as after a
    // confirmed dialog. A missing presenter gives no result instead, which keeps the two cases
    // apart.
    if (!switchOn())
        co_return true;
    if (!_presenter) {
        MLog::d(kPettyCashServicePlace, QStringLiteral("showHandOverAmountDialog"),
                QStringLiteral("no dialog installed"));
        co_return std::nullopt;
    }
    co_return co_await _presenter(context, PettyCashMode::HandOverAmount, id, std::move(callback));
}
