/*
 * Delivers posted events to listeners by event class, from a queue worked off by the event loop.
 * Posting stores the event and queues one deliverNext() call, which takes the oldest event and
 * calls the matching listeners. Ids only grow, so they give both the calling order and the limit
 * that keeps newer listeners from older events. An EventSubscription holds its listener's id and
 * removes the listener when it goes.
 */
#include "eventbus/EventManager.h"

#include "utils/MLog.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <exception>
#include <vector>

EventSubscription::EventSubscription(EventManager* bus, quint64 id) : _bus(bus), _id(id) { }

EventSubscription::EventSubscription(EventSubscription&& other) noexcept : _bus(std::move(other._bus)), _id(other._id)
{
    // The source gives up its id, so its destructor can't unsubscribe the listener that now
    // belongs here.
    other._bus.clear();
    other._id = 0;
}

EventSubscription& EventSubscription::operator=(EventSubscription&& other) noexcept
{
    if (this != &other) {
        // The listener held so far is removed first; otherwise it would stay registered with
        // nobody able to cancel it.
        cancel();
        _bus = std::move(other._bus);
        _id = other._id;
        other._bus.clear();
        other._id = 0;
    }
    return *this;
}

EventSubscription::~EventSubscription()
{
    cancel();
}

void EventSubscription::cancel()
{
    // The bus pointer turns null when the bus is destroyed, so a late or repeated cancel does
    // nothing.
    if (_bus && _id != 0)
        _bus->unsubscribe(_id);
    _bus.clear();
    _id = 0;
}

bool EventSubscription::isActive() const
{
    return _bus && _id != 0;
}

EventManager::EventManager(QObject* parent) : QObject(parent) { }

EventManager::~EventManager() = default;

EventManager& EventManager::instance()
{
    // The application object, if it exists at the first call, becomes the parent and deletes the
    // bus with itself.
    static EventManager* bus = new EventManager(QCoreApplication::instance());
    return *bus;
}

void EventManager::postErased(std::type_index type, std::shared_ptr<const void> event)
{
    // The last id given out is the limit: with listeners 1 to 3 it is 3, so listener 4, added
    // before delivery, misses this event.
    _pending.push_back(Pending{type, std::move(event), _nextId - 1});
    // One queued call per event keeps posting order and never runs a listener inside post().
    QMetaObject::invokeMethod(this, &EventManager::deliverNext, Qt::QueuedConnection);
}

EventSubscription EventManager::subscribeErased(std::type_index type, Erased call)
{
    const quint64 id = _nextId++;
    _listeners.emplace(id, Listener{type, std::move(call)});
    return EventSubscription(this, id);
}

int EventManager::listenerCountErased(std::type_index type) const
{
    int n = 0;
    for (const auto& [id, l] : _listeners)
        if (l.type == type)
            ++n;
    return n;
}

void EventManager::unsubscribe(quint64 id)
{
    _listeners.erase(id);
}

void EventManager::deliverNext()
{
    if (_pending.empty())
        return;
    // Taken off the queue before listeners run, so a nested event loop goes on with the next
    // event.
    const Pending p = std::move(_pending.front());
    _pending.pop_front();

    // Ids are gathered first because listeners may add or remove entries in the map while they
    // run.
    std::vector<quint64> targets;
    for (const auto& [id, l] : _listeners) {
        if (id > p.lastListenerId)
            break;
        if (l.type == p.type)
            targets.push_back(id);
    }
    for (quint64 id : targets) {
        // A listener may cancel others (or itself) while we deliver.
        auto it = _listeners.find(id);
        if (it == _listeners.end())
            continue;
        // A copy, so a listener that cancels itself doesn't destroy the function being run.
        const Erased call = it->second.call;
        // A listener that throws is logged, and the remaining ones still get the event.
        try {
            call(p.event.get());
        } catch (const std::exception& e) {
            MLog::d("EventManager", "deliver", QStringLiteral("listener failed: ") + QString::fromUtf8(e.what()));
        } catch (...) {
            MLog::d("EventManager", "deliver", QStringLiteral("listener failed"));
        }
    }
}

#include "moc_EventManager.cpp"
