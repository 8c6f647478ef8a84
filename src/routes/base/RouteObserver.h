#pragma once
// Tells pages when the route holding them is covered by a new route on the same
// navigator (pause) and uncovered again (resume). Only navigators it is registered with
// report to it; the application root registers the one instance with its navigator, so
// pages inside pane navigators hear nothing from it.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

class BaseWidget;
class Route;

class RouteObserver : public QObject {
    Q_OBJECT
public:
    explicit RouteObserver(QObject* parent = nullptr);

    // The observer of the application root, created once for the process.
    static RouteObserver* appRouteObserver();

    void subscribe(BaseWidget* page, Route* route);
    void unsubscribe(BaseWidget* page);
    bool isSubscribed(const BaseWidget* page) const;

    // Called by the navigators it observes.
    void didPush(Route* route, Route* previousRoute);
    void didPop(Route* route, Route* previousRoute);

private:
    QList<BaseWidget*> subscribers(Route* route) const;

    QHash<Route*, QList<QPointer<BaseWidget>>> _subscriptions;
    QSet<Route*> _watched;
};
