#pragma once
// The push hook of the call-number page, the kitchen display and the take-meal screen: it
// follows the shop's call-number switch and keeps one listener with the push manager from
// the first time the switch is on until its owner ends. The listener ignores every message.
#include "routes/common/PushMessageManager.h"

#include <QObject>
#include <QPointer>

class CashierConfigurationService;

class CallNumberPushService : public QObject {
    Q_OBJECT
public:
    explicit CallNumberPushService(QObject* parent = nullptr);
    ~CallNumberPushService() override;

    // Reads the switch of the registered configuration, follows it, and registers.
    void init();
    // Registers the listener while the switch is on; one listener at most.
    void registerPushListener();
    // Removes the listener (the owner ends).
    void dispose();

    bool switchValue() const { return _switchValue; }
    bool isRegistered() const { return bool(_listener); }

private:
    bool _switchValue = false;
    PushMessageManager::ListenerHandle _listener;
    QPointer<CashierConfigurationService> _config;
};
