#pragma once
// The cashier window: 1440 x 810, at least 960 x 540, titled in the start language,
// holding the application root. Its size drives the design-unit factors. On a screen too
// small for it, it fills the screen's free area instead.
#include "app/App.h"

#include <QRect>
#include <QWidget>

class CashierWindow : public QWidget {
    Q_OBJECT
public:
    explicit CashierWindow(QWidget* parent = nullptr);
    // With given home and main pages (tests use stand-ins).
    explicit CashierWindow(App::Pages pages, QWidget* parent = nullptr);

    App* app() const { return _app; }
    // Where the window opens on a screen whose free area (without task bars) is given:
    // centred at 1440 x 810 when that fits with room for a frame, else the whole area,
    // maximised, so no part of the window is ever off the screen.
    struct Placement {
        QRect geometry;
        bool maximized = false;
    };
    static Placement placementOn(const QRect& available);

    // Places the window on its screen, shows it and gives it the keyboard focus.
    void showCentred();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    App* _app;
};
