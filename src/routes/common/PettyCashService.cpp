#include "routes/common/PettyCashService.h"

#include "routes/common/CashierConfigurationService.h"
#include "utils/MLog.h"
#include "utils/SpUtil.h"

namespace {
const QString kPlace = QStringLiteral("PettyCashService");
const QString kSubmitStatusKey = QStringLiteral("pettyCashSubmitStatus");
} // namespace

PettyCashService& PettyCashService::getInstance()
{
    static PettyCashService instance;
    return instance;
}

bool PettyCashService::getSubmitStatus() const
{
    return SpUtil::getBool(kSubmitStatusKey, false).value_or(false);
}

void PettyCashService::setupSubmitStatus(bool value)
{
    SpUtil::putBool(kSubmitStatusKey, value);
}

bool PettyCashService::switchOn()
{
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    return config && config->pettyCashSwitch;
}

QCoro::Task<> PettyCashService::showPettyCashDialog(QWidget* context)
{
    if (!switchOn() || getSubmitStatus())
        co_return;
    if (_openCashDrawer)
        _openCashDrawer();
    if (!_presenter) {
        MLog::d(kPlace, QStringLiteral("showPettyCashDialog"), QStringLiteral("no dialog installed"));
        co_return;
    }
    QPointer<QWidget> guard(context);
    const std::optional<bool> result = co_await _presenter(guard, kTypePettyCash, 0, {});
    if (result == true)
        setupSubmitStatus(true);
}

QCoro::Task<std::optional<bool>>
PettyCashService::showHandOverAmountDialog(qint64 id, std::function<void(double)> callback, QWidget* context)
{
    if (!switchOn())
        co_return true;
    if (!_presenter) {
        MLog::d(kPlace, QStringLiteral("showHandOverAmountDialog"), QStringLiteral("no dialog installed"));
        co_return std::nullopt;
    }
    co_return co_await _presenter(context, kTypeHandOverAmount, id, std::move(callback));
}
