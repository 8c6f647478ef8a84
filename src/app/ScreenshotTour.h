#pragma once
// A picture of a home-shell tab as a person reaches it, for `--screenshot FILE --tab NAME`:
// the tour logs in on the login page with the account in KORVANE_LOGIN_PHONE and
// KORVANE_LOGIN_PASSWORD, binds the first shop when the terminal has none, opens the tab,
// waits until the window has been still for a moment, saves the PNG and says it is done.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class CashierWindow;

class ScreenshotTour : public QObject {
    Q_OBJECT
public:
    ScreenshotTour(CashierWindow* window, QString file, int tab);

    // The home shell's index of a tab ("tables", "retail", "orders", "takeout", "messages",
    // "settings", "user", "stock", "calling"); -1 for another name.
    static int tabIndex(const QString& name);
    static QStringList tabNames();

signals:
    // The picture is saved (or the tour gave up, after a minute: `reached` false).
    void done(bool reached, bool saved);

private:
    void step();
    void finish(bool reached);

    QPointer<CashierWindow> _window;
    QString _file;
    int _tab;
    QTimer _ticks;
    int _elapsed = 0;
    int _stillFor = 0;
    int _loggedInAt = -1;
    bool _shopTapped = false;
};
