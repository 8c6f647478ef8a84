#pragma once
// A stack of routes over a QStackedWidget. Pages fill the navigator and the top page is
// the one shown; dialogs and bottom sheets are drawn inside the navigator over a dimmed
// barrier, above the page beneath, which stays visible. The navigator owns its routes:
// a closed route's pages are disposed and deleted.
#include "routes/base/Route.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStackedWidget>

#include <QCoroTask>

#include <functional>
#include <map>

class RouteObserver;

// How a pushed page enters (most enter at once).
enum class PageTransition { None, SlideUp, SlideDown };

class Navigator : public QStackedWidget {
    Q_OBJECT
public:
    using PageBuilder = std::function<QWidget*()>;

    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    // Named pages; pushNamed() of any other name opens nothing.
    void setNamedRoutes(std::map<QString, PageBuilder> routes);
    void addObserver(RouteObserver* observer);
    // Whether Escape (the system back) closes this navigator's top route.
    void setHandlesSystemBack(bool on) { _handlesSystemBack = on; }
    bool handlesSystemBack() const { return _handlesSystemBack; }

    Route* push(QWidget* page, const QString& name = {}, PageTransition transition = PageTransition::None,
                int durationMs = 300);
    Route* pushNamed(const QString& name);
    // Replaces the top route; the old one finishes with result. No pause or resume.
    Route* pushReplacement(QWidget* page, const QVariant& result = {});
    // Pushes page and removes every route below it down to the first one for which keep
    // returns true (all of them when keep is empty). No pause or resume.
    Route* pushAndRemoveUntil(QWidget* page, const std::function<bool(Route*)>& keep = {});
    Route* showDialog(QWidget* dialog, bool barrierDismissible = true,
                      const QColor& barrierColor = QColor(0, 0, 0, 138));
    Route* showBottomSheet(QWidget* sheet);

    // Closes the top route with result; refuses to close the last route.
    bool pop(const QVariant& result = {});
    // The system back: asks the top page first (onWillPop), then pops when it can.
    bool maybePop();
    void popUntil(const std::function<bool(Route*)>& stop);
    bool canPop() const { return _routes.size() > 1; }
    // Removes one route wherever it is in the stack. No pause or resume.
    bool removeRoute(Route* route);

    int routeCount() const { return int(_routes.size()); }
    Route* topRoute() const;
    QList<Route*> routes() const;
    // The top page route's content (what fills the navigator).
    QWidget* currentPage() const;

    // The nearest navigator holding context, and the outermost one.
    static Navigator* of(const QWidget* context);
    static Navigator* rootOf(const QWidget* context);
    // The route of the nearest navigator that holds context.
    static Route* routeOf(const QWidget* context);
    // Qt gives a tap on a spot that takes no focus (a keypad key, an empty area) to the nearest
    // ancestor that takes clicks, such as a navigator or a dialog. Inside container such a tap
    // leaves the focus where it was, so a keypad keeps typing into its field.
    static void keepFocusOnTaps(QWidget* container);
    // False while a route (a dialog included) lies over context's route in any navigator
    // that holds it.
    static bool isOnTop(const QWidget* context);

    // Pushes and awaits the route's result.
    QCoro::Task<QVariant> pushForResult(QWidget* page);

signals:
    void routesChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void animateEntry(QWidget* page, const QPixmap& below, PageTransition transition, int durationMs);
    Route* addRoute(Route::Kind kind, QWidget* content, QWidget* host, const QString& name);
    void showTopPage();
    void closeRoute(Route* route, const QVariant& result);
    void giveFocusBack(const Route* route);
    void notifyPush(Route* route, Route* previous);
    void notifyPop(Route* route, Route* previous);

    QList<QPointer<Route>> _routes;
    QList<QPointer<RouteObserver>> _observers;
    std::map<QString, PageBuilder> _named;
    bool _handlesSystemBack = false;
};
