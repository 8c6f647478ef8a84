/*
 * Loads the shop's button list, common configuration and order taxes over HTTP and holds them as
 * plain members for others to read. Each load awaits its answer, checks that the service still
 * exists, then parses; an exception on the way goes to servicefeedback::report instead of the
 * caller. The button and tax lists are built aside and moved in once every record has been read. A
 * common configuration load that ends well with isRate on goes on to load the taxes.
 */
#include "routes/common/CashierConfigurationService.h"

#include "common/RequestParams.h"
#include "eventbus/EventManager.h"
#include "http/HttpManager.h"
#include "routes/common/GlobalController.h"
#include "routes/common/ServiceFeedback.h"
#include "utils/MLog.h"

#include <QPointer>

#include <stdexcept>

namespace {
const QString kCashierConfigurationServicePlace = QStringLiteral("CashierConfigurationService");

std::function<void(bool)>& shoppingGuideSink()
{
    // A function-local static, made on first use, so the sink can be set before a service exists
    // and is shared by all of them.
    static std::function<void(bool)> sink;
    return sink;
}

QString dump(const Json& data)
{
    return QString::fromStdString(MLog::maskJson(data).dump());
}
} // namespace

CashierConfigurationService::CashierConfigurationService(QObject* parent) : QObject(parent) { }

CashierConfigurationService* CashierConfigurationService::getCacheInstance()
{
    GlobalController* controller = GlobalController::current();
    return controller ? controller->cashierConfigurationService() : nullptr;
}

void CashierConfigurationService::setShoppingGuideSwitchSink(std::function<void(bool)> sink)
{
    shoppingGuideSink() = std::move(sink);
}

void CashierConfigurationService::setIsOpen(bool value)
{
    // Watchers are told of changes only: a reload with the same value emits nothing.
    if (_isOpen == value)
        return;
    _isOpen = value;
    emit isOpenChanged(value);
}

void CashierConfigurationService::setIsCalling(bool value)
{
    if (_isCalling == value)
        return;
    _isCalling = value;
    emit isCallingChanged(value);
}

QCoro::Task<> CashierConfigurationService::queryConfiguration()
{
    // The service may be destroyed while the request is awaited; self then turns null, and no
    // member may be touched.
    QPointer<CashierConfigurationService> self(this);
    try {
        const Json data
            = co_await HttpManager::instance().getAsync(QStringLiteral("EsShopButton/list"), requestparams::shop());
        if (!self)
            co_return;
        MLog::d(kCashierConfigurationServicePlace, QStringLiteral("queryConfiguration"), dump(data));
        // Cleared before parsing: after a bad record the list stays empty, so enableDaogou() and
        // enableAddGoods() give false, while the four switches below keep their earlier values.
        buttonConfigs.clear();
        std::vector<ButtonConfig> configs;
        if (data.is_array()) {
            for (const Json& element : data) {
                ReadError err;
                auto config = fromJson<ButtonConfig>(element, &err);
                if (!config)
                    throw std::runtime_error("bad button record at " + err.key + ": " + err.reason);
                configs.push_back(*config);
            }
        }
        // With two entries of one mark the later one sets the switch.
        for (const ButtonConfig& config : configs) {
            // For example, mark 15 with status 1 turns pettyCashSwitch on. A switch whose mark is
            // not in the answer is left as it was.
            const bool on = config.isOn();
            // A record without a mark becomes -1, which falls to the default case.
            switch (config.mark.value_or(-1)) {
            case kMarkPettyCash: pettyCashSwitch = on; break;
            case kMarkInventoryQuery: inventoryQuerySwitch = on; break;
            case kMarkMoLing: moLingSwitch = on; break;
            case kMarkManualClose: manualCloseSwitch = on; break;
            default: break;
            }
        }
        // Stored before the event and the sink call, since enableDaogou() reads this list and
        // would otherwise find it empty.
        buttonConfigs = std::move(configs);
        EventManager::instance().post(CashierConfigurationUpdateEvent{});
        if (shoppingGuideSink())
            shoppingGuideSink()(enableDaogou());
    } catch (...) {
        servicefeedback::report(kCashierConfigurationServicePlace, QStringLiteral("queryConfiguration"),
                                std::current_exception(), servicefeedback::ToastOther::Generic);
    }
}

QCoro::Task<> CashierConfigurationService::queryCommonConfig()
{
    QPointer<CashierConfigurationService> self(this);
    // Set as the last step of the try block, so a failed load starts no tax request even when
    // isRate was already stored.
    bool fetchTaxes = false;
    try {
        const Json data = co_await HttpManager::instance().postAsync(
            requestparams::shop(), QStringLiteral("CommConfigManage/getConfigManage"));
        if (!self)
            co_return;
        MLog::d(kCashierConfigurationServicePlace, QStringLiteral("queryCommonConfig"), dump(data));
        if (data.is_object()) {
            // In this order; a value of the wrong kind stops here, keeping what came before.
            const auto flag = [&data](const char* key, auto&& store) {
                // An absent or null key keeps the member's present value; it does not turn the
                // flag off.
                const auto it = data.find(key);
                if (it == data.end() || it->is_null())
                    return;
                // With isRate true and isDiscount "yes", isRate is stored, then the throw leaves
                // isDiscount and all that follows unchanged.
                if (!it->is_boolean())
                    throw std::runtime_error(std::string("\"") + key + "\" is not a boolean");
                store(it->template get<bool>());
            };
            flag("isRate", [this](bool v) { isRate = v; });
            flag("isDiscount", [this](bool v) { isDiscount = v; });
            // This goes through the setter, as isCalling does, so that watchers get the signal;
            // the other flags are plain members.
            flag("isOpen", [this](bool v) { setIsOpen(v); });
            flag("isCommission", [this](bool v) { isCommission = v; });
            flag("isOriginRefund", [this](bool v) { isOriginRefund = v; });
            flag("isCalling", [this](bool v) { setIsCalling(v); });
            const auto it = data.find("callingType");
            if (it != data.end() && !it->is_null()) {
                if (!it->is_number_integer())
                    throw std::runtime_error("\"callingType\" is not an integer");
                callingType = it->get<qint64>();
            }
        }
        fetchTaxes = isRate;
    } catch (...) {
        servicefeedback::report(kCashierConfigurationServicePlace, QStringLiteral("queryCommonConfig"),
                                std::current_exception(), servicefeedback::ToastOther::Generic);
    }
    // The taxes belong to the configuration: the first sale after login needs them.
    if (fetchTaxes && self)
        co_await queryTaxesConfigList();
}

QCoro::Task<> CashierConfigurationService::queryTaxesConfigList()
{
    QPointer<CashierConfigurationService> self(this);
    try {
        const Json data = co_await HttpManager::instance().getAsync(QStringLiteral("EsShopTax/list"));
        if (!self)
            co_return;
        MLog::d(kCashierConfigurationServicePlace, QStringLiteral("queryTaxesConfigList"), dump(data));
        // As with the buttons, a bad record leaves this list empty rather than holding the old
        // taxes.
        taxesConfigs.clear();
        std::vector<TaxesConfigInfoBean> taxes;
        if (data.is_array()) {
            for (const Json& element : data) {
                ReadError err;
                auto tax = fromJson<TaxesConfigInfoBean>(element, &err);
                if (!tax)
                    throw std::runtime_error("bad tax record at " + err.key + ": " + err.reason);
                // Taxes of other kinds are read too, so a bad one among them stops the load, but
                // they are not kept.
                if (tax->isOrderTax())
                    taxes.push_back(*tax);
            }
        }
        taxesConfigs = std::move(taxes);
    } catch (...) {
        servicefeedback::report(kCashierConfigurationServicePlace, QStringLiteral("queryTaxesConfigList"),
                                std::current_exception(), servicefeedback::ToastOther::Generic);
    }
}

bool CashierConfigurationService::firstButtonOn(qint64 mark) const
{
    // The first match decides here, unlike the switches set in queryConfiguration: mark 19 listed
    // on, then off, gives true.
    for (const ButtonConfig& config : buttonConfigs) {
        if (config.mark == mark)
            return config.isOn();
    }
    return false;
}

bool CashierConfigurationService::enableDaogou() const
{
    return firstButtonOn(kMarkShoppingGuide);
}

bool CashierConfigurationService::enableAddGoods() const
{
    return firstButtonOn(kMarkAddGoods);
}

#include "moc_CashierConfigurationService.cpp"
