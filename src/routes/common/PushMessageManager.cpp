/*
 * Keeps one process-wide list of shared listener handles and calls them in the order they were
 * added. The handle that registers a listener also removes it, and DeviceUnbindPushService holds
 * its own from registration until dispose().
 */
#include "routes/common/PushMessageManager.h"

#include <algorithm>

PushMessageManager& PushMessageManager::getInstance()
{
    static PushMessageManager instance;
    return instance;
}

PushMessageManager::ListenerHandle PushMessageManager::addMessageListener(Listener listener)
{
    auto handle = std::make_shared<Listener>(std::move(listener));
    _listeners.push_back(handle);
    return handle;
}

void PushMessageManager::addMessageListener(const ListenerHandle& listener)
{
    if (listener)
        _listeners.push_back(listener);
}

void PushMessageManager::unRegisterMessageListener(const ListenerHandle& listener)
{
    // Handles match by pointer, as std::function has no equality; one added twice needs two
    // removals.
    const auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it != _listeners.end())
        _listeners.erase(it);
}

void PushMessageManager::removeAllListener()
{
    _listeners.clear();
}

void PushMessageManager::dispatch(const PushMessageBean& message) const
{
    // The copy shares ownership: a listener removed during the loop stays alive and still gets
    // this message, while one added waits for the next.
    const std::vector<ListenerHandle> copy = _listeners;
    for (const ListenerHandle& listener : copy) {
        if (listener && *listener)
            (*listener)(message);
    }
}

void DeviceUnbindPushService::registerPushListener()
{
    // A second registration would overwrite the handle and leave the first listener with nothing
    // to remove it by.
    if (_listener)
        return;
    // Device-unbind messages are not acted on.
    _listener = PushMessageManager::getInstance().addMessageListener([](const PushMessageBean&) {});
}

void DeviceUnbindPushService::dispose()
{
    if (!_listener)
        return;
    PushMessageManager::getInstance().unRegisterMessageListener(_listener);
    // An empty handle lets registerPushListener() work again and makes the destructor's dispose()
    // do nothing.
    _listener.reset();
}
