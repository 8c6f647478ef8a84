/*
 * Holds the shared configuration services and runs the combined load that fills them.
 * queryConfigurationAsync() calls init() if the services are not built yet, starts eight loads
 * side by side, waits for them and then runs the caller's callback. The registered controller and
 * the ticket template factory are process-wide. The small state setters emit their signal on a
 * real change alone.
 */
#include "routes/common/GlobalController.h"

#include "common/DetachedTask.h"
#include "routes/common/TasteHandler.h"
#include "utils/MLog.h"

#include <QPointer>

#include <exception>

namespace {
const QString kGlobalControllerPlace = QStringLiteral("GlobalController");

QPointer<GlobalController>& registered()
{
    // QPointer clears itself, so current() gives null once the registered controller is destroyed.
    static QPointer<GlobalController> controller;
    return controller;
}

GlobalController::TicketTemplateServiceFactory& ticketTemplateFactory()
{
    static GlobalController::TicketTemplateServiceFactory factory;
    return factory;
}

// A Qt object shared with running coroutines: no parent, deleted later on the loop.
template <class T>
std::shared_ptr<T> makeShared()
{
    return std::shared_ptr<T>(new T, [](T* object) { object->deleteLater(); });
}
} // namespace

GlobalController::GlobalController(QObject* parent) : QObject(parent) { }

GlobalController::~GlobalController() = default;

GlobalController* GlobalController::current()
{
    return registered();
}

void GlobalController::setCurrent(GlobalController* controller)
{
    registered() = controller;
}

void GlobalController::setTicketTemplateServiceFactory(TicketTemplateServiceFactory factory)
{
    ticketTemplateFactory() = std::move(factory);
}

void GlobalController::init()
{
    // Calling init() again replaces the services; a load still running keeps the ones it copied.
    _numberPlateService = makeShared<NumberPlateService>();
    _mobilePayConfigurationService = makeShared<MobilePayConfigurationService>();
    _cashierConfigurationService = makeShared<CashierConfigurationService>();
    // The factory is asked here, so it must be set before init(); without one the load is empty
    // and queryConfigurationAsync() puts a finished task in its place.
    _ticketTemplateLoad = ticketTemplateFactory() ? ticketTemplateFactory()() : Load();
    _shopInfoQueryService = std::make_shared<ShopInfoQueryService>();
}

void GlobalController::setCurrentMenuTabIndex(int index)
{
    if (_currentMenuTabIndex == index)
        return;
    _currentMenuTabIndex = index;
    emit currentMenuTabIndexChanged(index);
}

void GlobalController::setHasNewVersion(bool value)
{
    if (_hasNewVersion == value)
        return;
    _hasNewVersion = value;
    emit hasNewVersionChanged(value);
}

void GlobalController::setTakeOutOpen(bool value)
{
    if (_takeOutOpen == value)
        return;
    _takeOutOpen = value;
    emit takeOutOpenChanged(value);
}

void GlobalController::updateSettingCenterTipsCounter()
{
    // Worked out from _hasNewVersion at the time of the call: setHasNewVersion() does not refresh
    // it, so call this afterwards.
    const int value = _hasNewVersion ? 1 : 0;
    if (_settingCenterTipsCounter == value)
        return;
    _settingCenterTipsCounter = value;
    emit settingCenterTipsCounterChanged(value);
}

void GlobalController::queryConfiguration(CommonLoadingProxy loading, std::function<void()> onDone)
{
    startDetached(queryConfigurationAsync(std::move(loading), std::move(onDone)), this,
                  QStringLiteral("queryConfiguration"));
}

QCoro::Task<> GlobalController::queryConfigurationAsync(CommonLoadingProxy loading, std::function<void()> onDone)
{
    // The cashier service stands for all of them, as init() makes them together.
    if (!_cashierConfigurationService)
        init();
    QPointer<GlobalController> self(this);
    // The frame keeps the services alive even if the controller goes first.
    auto numberPlate = _numberPlateService;
    auto mobilePay = _mobilePayConfigurationService;
    auto cashier = _cashierConfigurationService;
    auto shopInfo = _shopInfoQueryService;
    const Load ticketTemplates = _ticketTemplateLoad;

    loading.showLoading();
    try {
        // Each load runs up to its first request now; then all are awaited together.
        QCoro::Task<std::optional<NumberPlateStatusBean>> plate = numberPlate->queryConfiguration();
        QCoro::Task<> pay = mobilePay->queryConfiguration();
        QCoro::Task<> discount = mobilePay->queryUserMaxDiscount();
        QCoro::Task<> buttons = cashier->queryConfiguration();
        QCoro::Task<> common = cashier->queryCommonConfig();
        QCoro::Task<> templates = ticketTemplates ? ticketTemplates() : []() -> QCoro::Task<> { co_return; }();
        QCoro::Task<> tastes = TasteHandler::getInstance().doQueryAsync();
        QCoro::Task<> shop = shopInfo->doQueryAsync();

        // The awaits come one after another, but the loads are already under way, so the wait is
        // about that of the slowest. The first exception skips the remaining awaits and onDone.
        co_await std::move(plate);
        co_await std::move(pay);
        co_await std::move(discount);
        co_await std::move(buttons);
        co_await std::move(common);
        co_await std::move(templates);
        co_await std::move(tastes);
        co_await std::move(shop);

        loading.hideLoading();
        MLog::d(kGlobalControllerPlace, QStringLiteral("queryConfiguration"), QStringLiteral("done"));
        // onDone is dropped when the controller went away during the load. An exception thrown by
        // it is caught and logged below like a failed load.
        if (self && onDone)
            onDone();
    } catch (const std::exception& e) {
        loading.hideLoading();
        MLog::d(kGlobalControllerPlace, QStringLiteral("queryConfiguration"), QString::fromUtf8(e.what()));
    } catch (...) {
        loading.hideLoading();
        MLog::d(kGlobalControllerPlace, QStringLiteral("queryConfiguration"), QStringLiteral("unknown failure"));
    }
}

#include "moc_GlobalController.cpp"
