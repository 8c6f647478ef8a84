/*
 * Keeps a list of routes, the last one on top, and makes the widgets match it. A page is its own
 * host inside the stacked widget, while a dialog or sheet is hosted by a barrier laid over it by
 * hand. Opening appends a route, tells the observers where the operation calls for it, and then
 * shows the widget. Closing takes the route off the list first and then runs closeRoute(), which
 * returns the focus, disposes the pages, finishes the route with its result and deletes both
 * later. Route pointers are guarded, so lookups skip entries that have gone null.
 */
#include "routes/base/Navigator.h"

#include "routes/base/BaseWidget.h"
#include "routes/base/RouteObserver.h"
#include "utils/MLog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <QCoroSignal>

#include <algorithm>

namespace {

// The dimmed area behind a dialog or bottom sheet; the overlay widget lies on it.
class ModalBarrier : public QWidget {
public:
    ModalBarrier(QWidget* content, bool sheet, bool dismissible, const QColor& color, QWidget* parent)
        : QWidget(parent)
        , _content(content)
        , _dismissible(dismissible)
        , _color(color)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        if (sheet)
            layout->addStretch(1);
        // A sheet keeps its own height below the stretch, at the bottom; a dialog gets stretch 1
        // and fills the whole barrier.
        layout->addWidget(content, sheet ? 0 : 1);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), _color); }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Accepted even when nothing closes, so the press does not travel on to the parent
        // navigator.
        event->accept();
        if (!_dismissible || event->button() != Qt::LeftButton)
            return;
        // Only the barrier of the top route may pop; otherwise a press here would close a route
        // lying above it.
        if (auto* nav = Navigator::of(this); nav && nav->topRoute() && nav->topRoute()->host() == this)
            nav->pop();
    }

private:
    QWidget* _content;
    bool _dismissible;
    QColor _color;
};

// Disposes the pages in a widget tree without deleting any widget; root itself, if it is a page,
// goes last.
void disposeTree(QWidget* root)
{
    if (!root)
        return;
    // Innermost pages first, as children go before their parents.
    QList<BaseWidget*> pages = root->findChildren<BaseWidget*>();
    std::reverse(pages.begin(), pages.end());
    if (auto* self = qobject_cast<BaseWidget*>(root))
        pages.append(self);
    for (BaseWidget* page : pages)
        page->deactivateAndDispose();
}

} // namespace

Navigator::Navigator(QWidget* parent) : QStackedWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    keepFocusOnTaps(this);
}

// Marks container with a property; one application-wide connection, made on the first call with an
// application present, serves all marked containers.
void Navigator::keepFocusOnTaps(QWidget* container)
{
    static const char* const kKeepsFocus = "keepsFocusOnTaps";
    container->setProperty(kKeepsFocus, true);
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    // Direct: the focus is back before any focus listener (queued) looks at it.
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
        // With no mouse button down the change came from code or the keyboard and stands as it is.
        if (!old || !now || QApplication::mouseButtons() == Qt::NoButton)
            return;
        // Handing the focus back emits focusChanged again, but then the container is the old
        // widget and does not lie inside the new one, so it does not loop.
        if (now->property(kKeepsFocus).toBool() && now->isAncestorOf(old) && old->isVisible())
            old->setFocus(Qt::OtherFocusReason);
    });
}

Navigator::~Navigator()
{
    // Dispose every page while the widgets still stand, top route first.
    const auto routes = _routes;
    // Emptied before disposal, so code run by a closing page finds no routes here; the local copy
    // drives the loop.
    _routes.clear();
    for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
        if (Route* r = *it) {
            disposeTree(r->host());
            // An empty result ends the route for whoever awaits it.
            r->finish(QVariant());
        }
    }
}

void Navigator::setNamedRoutes(std::map<QString, PageBuilder> routes)
{
    _named = std::move(routes);
}

void Navigator::addObserver(RouteObserver* observer)
{
    if (observer && !_observers.contains(observer))
        _observers.append(observer);
}

Route* Navigator::topRoute() const
{
    for (auto it = _routes.rbegin(); it != _routes.rend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

QList<Route*> Navigator::routes() const
{
    QList<Route*> out;
    for (const auto& r : _routes) {
        if (r)
            out.append(r.data());
    }
    return out;
}

// Looks past dialogs and sheets, so the page under an open dialog still counts as the current one.
QWidget* Navigator::currentPage() const
{
    for (auto it = _routes.rbegin(); it != _routes.rend(); ++it) {
        if (*it && !(*it)->isOverlay())
            return (*it)->content();
    }
    return nullptr;
}

Route* Navigator::addRoute(Route::Kind kind, QWidget* content, QWidget* host, const QString& name)
{
    auto* route = new Route(kind, content, host, name, this);
    route->setParent(this);
    _routes.append(route);
    return route;
}

// Brings the widgets in line with _routes. With page A, a dialog and page B, topPage is 2, so the
// dialog at index 1 is hidden; once B is gone topPage is 0 and the dialog is shown again over A.
void Navigator::showTopPage()
{
    if (QWidget* page = currentPage())
        setCurrentWidget(page);
    // Overlays above the top page are drawn over it in order; those under it are hidden
    // until the pages above them close.
    qsizetype topPage = -1;
    for (qsizetype i = 0; i < _routes.size(); ++i) {
        if (_routes[i] && !_routes[i]->isOverlay())
            topPage = i;
    }
    for (qsizetype i = 0; i < _routes.size(); ++i) {
        Route* r = _routes[i];
        if (!r || !r->isOverlay() || !r->host())
            continue;
        if (i < topPage) {
            r->host()->hide();
        } else {
            r->host()->setGeometry(rect());
            r->host()->show();
            r->host()->raise();
        }
    }
}

void Navigator::notifyPush(Route* route, Route* previous)
{
    for (const auto& o : _observers) {
        if (o)
            o->didPush(route, previous);
    }
}

void Navigator::notifyPop(Route* route, Route* previous)
{
    for (const auto& o : _observers) {
        if (o)
            o->didPop(route, previous);
    }
}

// Puts page on top and returns its route, or null for a null page. A transition runs only with a
// positive duration, a visible navigator and a page to slide over.
Route* Navigator::push(QWidget* page, const QString& name, PageTransition transition, int durationMs)
{
    if (!page)
        return nullptr;
    Route* previous = topRoute();
    QPixmap below;
    // Taken before the new page joins the stack, while the old one is still the current page.
    if (transition != PageTransition::None && durationMs > 0 && currentPage() && isVisible())
        below = currentPage()->grab();
    Route* route = addRoute(Route::Kind::Page, page, page, name);
    addWidget(page);
    // The page beneath hears of the cover before the new page starts.
    notifyPush(route, previous);
    showTopPage();
    if (!below.isNull())
        animateEntry(page, below, transition, durationMs);
    emit routesChanged();
    return route;
}

// Expects page to be the current widget already; the slide moves only its position.
void Navigator::animateEntry(QWidget* page, const QPixmap& below, PageTransition transition, int durationMs)
{
    // The page beneath stays in sight (as a picture) while the new one slides over it.
    auto* picture = new QLabel(this);
    picture->setPixmap(below);
    picture->setGeometry(rect());
    picture->show();
    page->raise();
    // Raising the page put it above visible overlays too, so they are lifted back over it.
    for (const auto& r : _routes) {
        if (r && r->isOverlay() && r->host() && r->host()->isVisible())
            r->host()->raise();
    }
    auto* animation = new QPropertyAnimation(page, "pos", page);
    const int h = height();
    // At a height of 1080, SlideUp starts at y 1080, below the navigator, and SlideDown at y
    // -1080, above it; both end at 0.
    animation->setStartValue(QPoint(0, transition == PageTransition::SlideUp ? h : -h));
    animation->setEndValue(QPoint(0, 0));
    animation->setDuration(durationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    QPointer<QLabel> guard(picture);
    connect(animation, &QAbstractAnimation::finished, page, [guard] {
        if (guard)
            guard->deleteLater();
    });
    // If the page is destroyed during the slide, its animation goes with it and finished never
    // comes; this removes the picture then.
    connect(page, &QObject::destroyed, picture, &QObject::deleteLater);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// The builder runs only for a known name; an unknown or empty entry is logged and gives null.
Route* Navigator::pushNamed(const QString& name)
{
    const auto it = _named.find(name);
    if (it == _named.end() || !it->second) {
        MLog::d(QStringLiteral("Navigator"), QStringLiteral("pushNamed"), QStringLiteral("unknown route ") + name);
        return nullptr;
    }
    return push(it->second(), name);
}

// On an empty stack this is a plain push, which does notify the observers, and result goes unused.
Route* Navigator::pushReplacement(QWidget* page, const QVariant& result)
{
    if (!page)
        return nullptr;
    Route* old = topRoute();
    if (!old)
        return push(page);
    _routes.removeAll(old);
    Route* route = addRoute(Route::Kind::Page, page, page, {});
    addWidget(page);
    // The new page is shown before the old route closes, so nothing further down the stack comes
    // into view in between.
    showTopPage();
    closeRoute(old, result);
    emit routesChanged();
    return route;
}

// With routes A, B, C and keep true for A, C and then B are taken off, leaving A and the new page.
// The loop also ends when no route is left.
Route* Navigator::pushAndRemoveUntil(QWidget* page, const std::function<bool(Route*)>& keep)
{
    if (!page)
        return nullptr;
    QList<Route*> removed;
    while (Route* r = topRoute()) {
        if (keep && keep(r))
            break;
        _routes.removeAll(r);
        removed.append(r);
    }
    Route* route = addRoute(Route::Kind::Page, page, page, {});
    addWidget(page);
    showTopPage();
    // Closed only after the list holds its final state, from the old top downwards.
    for (Route* r : removed)
        closeRoute(r, QVariant());
    emit routesChanged();
    return route;
}

Route* Navigator::showDialog(QWidget* dialog, bool barrierDismissible, const QColor& barrierColor)
{
    if (!dialog)
        return nullptr;
    Route* previous = topRoute();
    // Read before the dialog is shown and takes the focus; giveFocusBack() uses it when the dialog
    // closes.
    QWidget* focusBefore = window() ? window()->focusWidget() : nullptr;
    auto* barrier = new ModalBarrier(dialog, false, barrierDismissible, barrierColor, this);
    // Stays hidden until the observers have been told of the push.
    barrier->hide();
    Route* route = addRoute(Route::Kind::Dialog, dialog, barrier, {});
    route->setFocusBefore(focusBefore);
    notifyPush(route, previous);
    barrier->setGeometry(rect());
    barrier->show();
    barrier->raise();
    // A field that asked for the focus as the dialog was built or shown keeps it, so the first
    // key or scan lands in it; otherwise the dialog takes the focus from the page below.
    QWidget* inside = dialog->focusWidget();
    if (inside && inside != dialog && dialog->isAncestorOf(inside) && inside->isVisible())
        inside->setFocus(Qt::OtherFocusReason);
    else
        dialog->setFocus();
    emit routesChanged();
    return route;
}

// Unlike showDialog(), this does not move the focus to the sheet, but still records where it was.
Route* Navigator::showBottomSheet(QWidget* sheet)
{
    if (!sheet)
        return nullptr;
    Route* previous = topRoute();
    QWidget* focusBefore = window() ? window()->focusWidget() : nullptr;
    auto* barrier = new ModalBarrier(sheet, true, true, QColor(0, 0, 0, 138), this);
    barrier->hide();
    Route* route = addRoute(Route::Kind::Sheet, sheet, barrier, {});
    route->setFocusBefore(focusBefore);
    notifyPush(route, previous);
    barrier->setGeometry(rect());
    barrier->show();
    barrier->raise();
    emit routesChanged();
    return route;
}

// Takes the route off the list and uncovers what lies beneath before the observers hear of it; the
// closed route's widgets still exist at that point. Returns false on an empty stack or the last
// route.
bool Navigator::pop(const QVariant& result)
{
    Route* route = topRoute();
    if (!route || !canPop())
        return false;
    _routes.removeAll(route);
    Route* previous = topRoute();
    showTopPage();
    notifyPop(route, previous);
    closeRoute(route, result);
    // With the focus gone from the whole window, keys would reach no widget here, so the navigator
    // takes it and can still see Escape.
    if (window() && !window()->focusWidget())
        setFocus();
    emit routesChanged();
    return true;
}

// Returns true when the back request is dealt with, which includes a page refusing it in
// onWillPop(); false means there was nothing to close.
bool Navigator::maybePop()
{
    Route* route = topRoute();
    if (!route)
        return false;
    if (auto* page = qobject_cast<BaseWidget*>(route->content()); page && !page->onWillPop())
        return true;
    return pop();
}

// The route for which stop returns true stays open. An empty stop closes down to the last route,
// and each step is a full pop() with its notifications.
void Navigator::popUntil(const std::function<bool(Route*)>& stop)
{
    while (Route* r = topRoute()) {
        if (!canPop() || (stop && stop(r)))
            break;
        pop();
    }
}

bool Navigator::removeRoute(Route* route)
{
    if (!route || !_routes.contains(route) || !canPop())
        return false;
    _routes.removeAll(route);
    showTopPage();
    closeRoute(route, QVariant());
    emit routesChanged();
    return true;
}

// The caller must have taken route off _routes already, so that code run from here no longer finds
// it as the top. The host is held by a guarded pointer because disposal or the finished result may
// delete it.
void Navigator::closeRoute(Route* route, const QVariant& result)
{
    // Has to come before the host is hidden, as hiding makes Qt move the focus away from it.
    giveFocusBack(route);
    QPointer<QWidget> host = route->host();
    if (host) {
        host->hide();
        if (!route->isOverlay())
            removeWidget(host);
        disposeTree(host);
    }
    route->finish(result);
    if (host)
        host->deleteLater();
    // Deferred, so code still running on behalf of this route does not lose it underneath.
    route->deleteLater();
}

void Navigator::giveFocusBack(const Route* route)
{
    // A question closing leaves the keys where they were before it (the settlement's received
    // amount, a dialog's entry): without them its keypad and quick keys would type nowhere.
    // Only while they are still with the closing overlay, or nowhere: another overlay above
    // keeps them.
    QWidget* host = route->host();
    QWidget* before = route->focusBefore();
    // The old widget must still be usable and in this window; one that lies inside the closing
    // host is about to be deleted with it.
    if (!route->isOverlay() || !host || !before || host->isAncestorOf(before) || !before->isVisible()
        || !before->isEnabled() || before->window() != window())
        return;
    QWidget* now = window()->focusWidget();
    // Focus on some widget outside the closing host belongs to another owner and is left there; on
    // the navigator itself it counts as nowhere.
    if (now && now != this && now != host && !host->isAncestorOf(now))
        return;
    before->setFocus(Qt::OtherFocusReason);
}

// The search starts at the parent, so passing a navigator gives the one around it, not itself.
Navigator* Navigator::of(const QWidget* context)
{
    for (QWidget* w = context ? context->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* nav = qobject_cast<Navigator*>(w))
            return nav;
    }
    return nullptr;
}

// Keeps the last navigator met on the way up; a navigator with none around it is its own root.
Navigator* Navigator::rootOf(const QWidget* context)
{
    Navigator* root = nullptr;
    for (QWidget* w = context ? context->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* nav = qobject_cast<Navigator*>(w))
            root = nav;
    }
    if (!root)
        root = qobject_cast<Navigator*>(const_cast<QWidget*>(context));
    return root;
}

// child trails one step behind w, so on reaching the navigator it is the direct child that holds
// context, which is what a route's host is.
Route* Navigator::routeOf(const QWidget* context)
{
    const QWidget* child = context;
    for (QWidget* w = context ? context->parentWidget() : nullptr; w; child = w, w = w->parentWidget()) {
        if (auto* nav = qobject_cast<Navigator*>(w)) {
            for (const auto& r : nav->_routes) {
                if (r && (r->host() == child || r->content() == child))
                    return r;
            }
            return nullptr;
        }
    }
    return nullptr;
}

// Checks each navigator on the way up, so a page on top of its pane still gives false when a
// dialog covers the pane in an outer navigator. A navigator without routes does not count, and a
// null context gives true.
bool Navigator::isOnTop(const QWidget* context)
{
    const QWidget* child = context;
    for (QWidget* w = context ? context->parentWidget() : nullptr; w; child = w, w = w->parentWidget()) {
        auto* nav = qobject_cast<Navigator*>(w);
        if (!nav)
            continue;
        const Route* top = nav->topRoute();
        if (top && top->host() != child && top->content() != child)
            return false;
    }
    return true;
}

// QCoro tasks start at once, so the page is pushed before the caller awaits anything.
QCoro::Task<QVariant> Navigator::pushForResult(QWidget* page)
{
    QPointer<Route> route = push(page);
    co_return co_await Route::result(route);
}

void Navigator::resizeEvent(QResizeEvent* event)
{
    QStackedWidget::resizeEvent(event);
    // Barriers are not in the stacked layout, so nothing else resizes them; hidden ones are
    // included and fit when they return.
    for (const auto& r : _routes) {
        if (r && r->isOverlay() && r->host())
            r->host()->setGeometry(rect());
    }
}

void Navigator::keyPressEvent(QKeyEvent* event)
{
    if (_handlesSystemBack && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        maybePop();
        // Accepted whatever maybePop() returned, so one Escape does not also close a route in an
        // outer navigator.
        event->accept();
        return;
    }
    QStackedWidget::keyPressEvent(event);
}

#include "moc_Navigator.cpp"
