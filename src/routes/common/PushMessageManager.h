#pragma once
// Listeners for the host's push messages. No push service stands behind it on this
// platform, so nothing is delivered unless dispatch() is called; the registry keeps the
// main page's listeners in order all the same.
#include "utils/Json.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <vector>

// A push message; nothing in the system reads its fields.
struct PushMessageBean {
    Json body;
};

class PushMessageManager {
public:
    using Listener = std::function<void(const PushMessageBean&)>;
    // The handle a listener is registered and removed by.
    using ListenerHandle = std::shared_ptr<Listener>;

    static PushMessageManager& getInstance();

    ListenerHandle addMessageListener(Listener listener);
    void addMessageListener(const ListenerHandle& listener);
    // Removes its first occurrence; nothing when absent.
    void unRegisterMessageListener(const ListenerHandle& listener);
    void removeAllListener();
    int listenerCount() const { return int(_listeners.size()); }

    // Calls every listener over a copy of the list, so one may unregister while called.
    void dispatch(const PushMessageBean& message) const;

private:
    std::vector<ListenerHandle> _listeners;
};

// The main page's listener for device-unbind messages (which it ignores).
class DeviceUnbindPushService {
public:
    ~DeviceUnbindPushService() { dispose(); }
    void registerPushListener();
    void dispose();
    bool isRegistered() const { return bool(_listener); }

private:
    PushMessageManager::ListenerHandle _listener;
};
