/*
 * Keeps the listener's life tied to the switch and the owner: init() covers both the present value
 * and later changes, registerPushListener() holds the guards, and dispose(), which the destructor
 * also runs, undoes both links.
 */
#include "routes/callnumber/service/CallNumberPushService.h"

#include "routes/common/CashierConfigurationService.h"
#include "routes/common/GlobalController.h"

CallNumberPushService::CallNumberPushService(QObject* parent) : QObject(parent) { }

CallNumberPushService::~CallNumberPushService()
{
    dispose();
}

void CallNumberPushService::init()
{
    GlobalController* global = GlobalController::current();
    _config = global ? global->cashierConfigurationService() : nullptr;
    if (_config) {
        _switchValue = _config->isCalling();
        connect(_config, &CashierConfigurationService::isCallingChanged, this, [this](bool on) {
            _switchValue = on;
            registerPushListener();
        });
    }
    // The signal reports only later changes, so a switch that is already on is served here.
    registerPushListener();
}

void CallNumberPushService::registerPushListener()
{
    // A second switch-on keeps the first listener instead of adding another.
    if (!_switchValue || _listener)
        return;
    _listener = PushMessageManager::getInstance().addMessageListener([](const PushMessageBean&) {});
}

void CallNumberPushService::dispose()
{
    // Disconnected before the listener goes, so a later switch change can't register a new one.
    if (_config)
        disconnect(_config, nullptr, this, nullptr);
    if (!_listener)
        return;
    PushMessageManager::getInstance().unRegisterMessageListener(_listener);
    _listener.reset();
}

#include "moc_CallNumberPushService.cpp"
