#pragma once
// The cashier window: 1440 x 810, at least 960 x 540, titled in the start language,
// holding the application root. Its size drives the design-unit factors.
#include "app/App.h"

#include <QWidget>

class CashierWindow : public QWidget {
    Q_OBJECT
public:
    explicit CashierWindow(QWidget* parent = nullptr);
    // With given home and main pages (tests use stand-ins).
    explicit CashierWindow(App::Pages pages, QWidget* parent = nullptr);

    App* app() const { return _app; }
    // Centres the window on its screen, shows it and gives it the keyboard focus.
    void showCentred();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    App* _app;
};
