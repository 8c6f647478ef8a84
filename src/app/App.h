#pragma once
// The root of the cashier window: the root navigator with its home page and the one named
// route "/main", the route observer, the overlay slot, the theme and the language.
#include "app/MaterialColorUtil.h"
#include "routes/base/Navigator.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class ChineseControlLabels;
class RouteObserver;

class App : public QWidget {
    Q_OBJECT
public:
    struct Pages {
        // The home page (the splash page).
        std::function<QWidget*()> home;
        // The page of the named route "/main".
        std::function<QWidget*()> main;
    };

    explicit App(QWidget* parent = nullptr);
    App(Pages pages, QWidget* parent = nullptr);
    ~App() override;

    Navigator* navigator() const { return _navigator; }
    const MaterialColor& swatch() const { return _swatch; }

    // The route observer of the root navigator, one for the process.
    static RouteObserver* routeObserver();
    // The pages used when none are given: the splash page and the main page.
    static Pages defaultPages();

private:
    void applyLanguage();

    Navigator* _navigator;
    MaterialColor _swatch;
    ChineseControlLabels* _labels;
    bool _labelsInstalled = false;
};
