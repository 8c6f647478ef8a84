/*
 * Drives a page's life from Qt events and navigator calls. The first polish runs the set-up hooks,
 * and the first show queues the build-finished step, which resumes the page. Later pauses and
 * resumes come from the route notifications. Closing goes through deactivateAndDispose, while the
 * destructor covers pages destroyed without it; the _disposed flag keeps the two from repeating
 * each other and stops late callbacks from touching a closed page.
 */
#include "routes/base/BaseWidget.h"

#include "eventbus/EventManager.h"
#include "languagepack/Messages.h"
#include "routes/base/CommonLoading.h"
#include "routes/base/Navigator.h"
#include "routes/base/RouteObserver.h"
#include "utils/MLog.h"

#include <QEvent>
#include <QTimer>

BaseWidget::BaseWidget(QWidget* parent) : QWidget(parent) { }

BaseWidget::~BaseWidget()
{
    releaseLoading();
    if (!_disposed) {
        // Destroyed without its navigator (e.g. with a parent): still let go of everything.
        _disposed = true;
        _closePageEventSubscription.reset();
        RouteObserver::appRouteObserver()->unsubscribe(this);
    }
}

QString BaseWidget::identity() const
{
    // Writes the address in base 16: a page of class LoginPage at address 8000 gives
    // LoginPage(0x1f40).
    return QStringLiteral("%1(0x%2)").arg(QString::fromLatin1(metaObject()->className())).arg(quintptr(this), 0, 16);
}

void BaseWidget::log(const QString& step) const
{
    MLog::line(identity() + step);
}

bool BaseWidget::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Polish:
        // Polished right before it is first shown: the page is in its place by now.
        start();
        break;
    case QEvent::Show:
        if (!_firstShowSeen && !_disposed) {
            _firstShowSeen = true;
            QPointer<BaseWidget> self(this);
            // After the first frame.
            QTimer::singleShot(0, this, [self] {
                // The route may close between the show event and this turn of the event loop, and
                // a disposed page must not resume.
                if (!self || self->_disposed)
                    return;
                self->_isBuildFinish = true;
                self->log(QStringLiteral(" : addPostFrameCallback... isBuildFinish : true"));
                self->onBuildFinish();
            });
        }
        break;
    default: break;
    }
    return QWidget::event(event);
}

// Runs the virtual set-up hooks outside the constructor, where a subclass's overrides would not
// yet be reached. The _started flag keeps a repeated polish from building the page twice.
void BaseWidget::start()
{
    if (_started || _disposed)
        return;
    _started = true;
    initState();
    didChangeDependencies();
    build();
}

void BaseWidget::initState()
{
    log(QStringLiteral(" : initState... =================>> onCreate"));
    QPointer<BaseWidget> self(this);
    _closePageEventSubscription = std::make_unique<EventSubscription>(
        EventManager::instance().on<ClosePageEvent>([self](const ClosePageEvent&) {
            if (self && !self->_disposed)
                self->popOwnNavigator();
        }));
    // Connected before build runs, so overrides of onRefreshState must cope with widgets that do
    // not exist yet.
    connect(&Messages::instance(), &Messages::localeChanged, this, [this] {
        if (!_disposed)
            onRefreshState();
    });
}

void BaseWidget::didChangeDependencies()
{
    log(QStringLiteral(" : didChangeDependencies... "));
    // A page that sits in no route is not subscribed and so gets no route notifications.
    if (Route* route = Navigator::routeOf(this))
        RouteObserver::appRouteObserver()->subscribe(this, route);
}

void BaseWidget::onBuildFinish()
{
    log(QStringLiteral(" : onBuildFinish... =================>> onResume"));
    onResume();
}

void BaseWidget::onResume()
{
    _isResumed = true;
}

void BaseWidget::onPause()
{
    _isResumed = false;
}

void BaseWidget::deactivate()
{
    log(QStringLiteral(" : deactivate... "));
}

void BaseWidget::dispose()
{
    log(QStringLiteral(" : dispose... =================>> onDestory"));
    _closePageEventSubscription.reset();
    RouteObserver::appRouteObserver()->unsubscribe(this);
    disconnect(&Messages::instance(), nullptr, this, nullptr);
}

void BaseWidget::deactivateAndDispose()
{
    if (_disposed)
        return;
    // A page that was never polished has not run initState, so its teardown hooks are skipped too.
    if (_started) {
        deactivate();
        dispose();
    }
    // Set after the hooks, so dispose overrides still see isDisposed() as false. The releases
    // below also cover a page that never started.
    _disposed = true;
    _closePageEventSubscription.reset();
    RouteObserver::appRouteObserver()->unsubscribe(this);
    releaseLoading();
}

void BaseWidget::releaseLoading()
{
    // A page that goes while its overlay is up takes the overlay with it: the answer that
    // would have hidden it finds no page any more.
    if (!_isShowLoading)
        return;
    _isShowLoading = false;
    // The window was remembered when the overlay was shown; the pointer turns null if that window
    // has since been destroyed.
    if (_loadingWindow)
        CommonLoading::dismissLoading(_loadingWindow);
}

void BaseWidget::onRefreshState()
{
    update();
}

void BaseWidget::showLoading()
{
    // A call made before the first frame is dropped, not queued, so showLoading from initState
    // shows nothing.
    if (!_isBuildFinish || _isShowLoading)
        return;
    _isShowLoading = true;
    _loadingWindow = window();
    CommonLoading::show(this);
}

void BaseWidget::hideLoading(bool forceHide)
{
    // With forceHide the dismissal runs even if this page has shown no overlay.
    if (forceHide || (_isBuildFinish && _isShowLoading)) {
        _isShowLoading = false;
        CommonLoading::dismiss(this);
    }
}

CommonLoadingProxy BaseWidget::loadingProxy()
{
    // The guarded pointer lets a service keep the proxy longer than the page lives; its calls then
    // do nothing.
    QPointer<BaseWidget> self(this);
    return CommonLoadingProxy(
        [self] {
            if (self)
                self->showLoading();
        },
        [self] {
            if (self)
                self->hideLoading();
        });
}

void BaseWidget::popOwnNavigator()
{
    // Uses the navigator that holds this page, which may be a nested one, unlike the title bar's
    // back button.
    if (Navigator* nav = Navigator::of(this))
        nav->pop();
}

void BaseWidget::didPush()
{
    log(QStringLiteral(" : didPush =================>> onStart"));
}

void BaseWidget::didPushNext()
{
    log(QStringLiteral(" : didPushNext =================>> onPause"));
    onPause();
}

void BaseWidget::didPopNext()
{
    log(QStringLiteral(" : didPopNext =================>> onResume"));
    onResume();
}

// Just logs; the page's release happens in deactivateAndDispose.
void BaseWidget::didPop()
{
    log(QStringLiteral(" : didPop =================>> onStop"));
}

#include "moc_BaseWidget.cpp"
