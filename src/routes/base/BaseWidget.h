#pragma once
// The base of every page and dialog. It runs the page's life in a fixed order:
//   initState -> didChangeDependencies -> build -> (first frame) onBuildFinish -> onResume,
// then onPause / onResume as routes above it come and go on the root navigator, and
// deactivate -> dispose when its route closes. It also shows and hides the window's
// loading overlay at most once per page and closes its route on the close-page event.
//
// Overrides of initState, onBuildFinish, onResume and onPause call the base first;
// dispose overrides release their own things and call the base last.
#include "routes/base/CommonLoadingProxy.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class EventSubscription;
class Route;

class BaseWidget : public QWidget {
    Q_OBJECT
public:
    explicit BaseWidget(QWidget* parent = nullptr);
    ~BaseWidget() override;

    bool isShowLoading() const { return _isShowLoading; }
    bool isBuildFinish() const { return _isBuildFinish; }
    bool isResumed() const { return _isResumed; }
    bool isDisposed() const { return _disposed; }

    // Shows the window's loading overlay once the first frame is drawn, and only once.
    void showLoading();
    // Hides it when this page showed it, or always with forceHide.
    void hideLoading(bool forceHide = false);
    // The page's show and hide for services.
    CommonLoadingProxy loadingProxy();

    // Redraws the page from its current state (also after a language change).
    virtual void onRefreshState();
    // The system back (Escape) asks the top page first; false keeps the route open.
    virtual bool onWillPop() { return true; }

    virtual void onResume();
    virtual void onPause();

    // Called by the navigator that closes the page's route.
    void deactivateAndDispose();

    // Route observer notifications.
    void didPush();
    void didPushNext();
    void didPopNext();
    void didPop();

protected:
    virtual void initState();
    virtual void didChangeDependencies();
    // Builds the page's widgets; the layouts supply it, bare pages may build their own.
    virtual void build() { }
    virtual void onBuildFinish();
    virtual void deactivate();
    virtual void dispose();

    // Closes the top route of the navigator holding this page.
    void popOwnNavigator();
    QString identity() const;

    bool event(QEvent* event) override;

private:
    void releaseLoading();
    void start();
    void log(const QString& step) const;

    bool _isShowLoading = false;
    QPointer<QWidget> _loadingWindow; // where this page's overlay shows
    bool _isBuildFinish = false;
    bool _isResumed = false;
    bool _started = false;
    bool _firstShowSeen = false;
    bool _disposed = false;
    std::unique_ptr<EventSubscription> _closePageEventSubscription;
};

// The page and its state are one object here.
using BaseWidgetState = BaseWidget;
