#pragma once
// Application event bus: post() queues an event and returns; listeners of its class run
// later on the same event loop, in subscription order, events in posting order. A
// subscription sees only events posted after it was made; nothing is kept for later.
#include "eventbus/Events.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>

class EventManager;

// Keeps a listener subscribed; dropping or cancelling it unsubscribes.
class EventSubscription {
public:
    EventSubscription() = default;
    EventSubscription(EventManager* bus, quint64 id);
    EventSubscription(EventSubscription&& other) noexcept;
    EventSubscription& operator=(EventSubscription&& other) noexcept;
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;
    ~EventSubscription();

    void cancel();
    bool isActive() const;

private:
    QPointer<EventManager> _bus;
    quint64 _id = 0;
};

class EventManager : public QObject {
    Q_OBJECT
public:
    explicit EventManager(QObject* parent = nullptr);
    ~EventManager() override;

    // The bus of the cashier window. A second interface (the customer display) makes its own.
    static EventManager& instance();

    template <class E>
    void post(E event)
    {
        postErased(std::type_index(typeid(E)), std::make_shared<const E>(std::move(event)));
    }

    template <class E>
    [[nodiscard]] EventSubscription on(std::function<void(const E&)> listener)
    {
        return subscribeErased(std::type_index(typeid(E)), [listener = std::move(listener)](const void* e) {
            listener(*static_cast<const E*>(e));
        });
    }

    // Subscriptions currently held for an event class (for tests and diagnostics).
    template <class E>
    int listenerCount() const
    {
        return listenerCountErased(std::type_index(typeid(E)));
    }

private:
    friend class EventSubscription;
    using Erased = std::function<void(const void*)>;

    struct Listener {
        std::type_index type;
        Erased call;
    };
    struct Pending {
        std::type_index type;
        std::shared_ptr<const void> event;
        quint64 lastListenerId; // only listeners made before the post receive it
    };

    void postErased(std::type_index type, std::shared_ptr<const void> event);
    EventSubscription subscribeErased(std::type_index type, Erased call);
    int listenerCountErased(std::type_index type) const;
    void unsubscribe(quint64 id);
    void deliverNext();

    std::map<quint64, Listener> _listeners; // ordered by id = subscription order
    std::deque<Pending> _pending;
    quint64 _nextId = 1;
};
