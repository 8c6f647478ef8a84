/*
 * Relays a navigator's pushes and pops to the pages that live in the routes involved. Pages are
 * filed by route through subscribe(), and didPush() and didPop() look the route up and call each
 * page found there. A route's entry goes when the route is destroyed.
 */
#include "routes/base/RouteObserver.h"

#include "routes/base/BaseWidget.h"
#include "routes/base/Route.h"

RouteObserver::RouteObserver(QObject* parent) : QObject(parent) { }

RouteObserver* RouteObserver::appRouteObserver()
{
    static RouteObserver* observer = new RouteObserver;
    return observer;
}

void RouteObserver::subscribe(BaseWidget* page, Route* route)
{
    if (!page || !route)
        return;
    auto& list = _subscriptions[route];
    const bool first = list.isEmpty();
    if (!list.contains(page))
        list.append(page);
    // Only the first page filed for a route hears didPush(). After unsubscribe() leaves the list
    // empty, the next page counts as first again, so _watched keeps the destroyed handler from
    // being connected twice.
    if (first) {
        if (!_watched.contains(route)) {
            _watched.insert(route);
            // The pointer serves only as a key here, so a later route at the same address starts
            // without old pages.
            connect(route, &QObject::destroyed, this, [this, route] {
                _subscriptions.remove(route);
                _watched.remove(route);
            });
        }
        page->didPush();
    }
}

void RouteObserver::unsubscribe(BaseWidget* page)
{
    for (auto it = _subscriptions.begin(); it != _subscriptions.end(); ++it)
        it->removeAll(page);
}

bool RouteObserver::isSubscribed(const BaseWidget* page) const
{
    for (const auto& list : _subscriptions) {
        for (const auto& p : list) {
            if (p == page)
                return true;
        }
    }
    return false;
}

QList<BaseWidget*> RouteObserver::subscribers(Route* route) const
{
    QList<BaseWidget*> out;
    for (const auto& p : _subscriptions.value(route)) {
        if (p)
            out.append(p.data());
    }
    return out;
}

void RouteObserver::didPush(Route* route, Route* previousRoute)
{
    Q_UNUSED(route);
    if (!previousRoute)
        return;
    for (const QPointer<BaseWidget> page : subscribers(previousRoute)) {
        if (page)
            page->didPushNext();
    }
}

// The popped route's pages hear first, then those it uncovers.
void RouteObserver::didPop(Route* route, Route* previousRoute)
{
    for (const QPointer<BaseWidget> page : subscribers(route)) {
        if (page)
            page->didPop();
    }
    if (!previousRoute)
        return;
    for (const QPointer<BaseWidget> page : subscribers(previousRoute)) {
        if (page)
            page->didPopNext();
    }
}

#include "moc_RouteObserver.cpp"
