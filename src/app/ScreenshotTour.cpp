/*
 * Drives the real window by a timer: every tick looks at the page now in front and takes at most
 * one action towards the wanted tab, so no step waits inside the code. Login, shop list and home
 * shell are handled in that order, and each may be skipped if the program does not show it. Once
 * the tab has stayed in front long enough, or the time is up, finish() stops the timer, grabs the
 * window and emits done().
 */
#include "app/ScreenshotTour.h"

#include "app/CashierWindow.h"
#include "routes/account/LoginPage.h"
#include "routes/account/ShopListPage.h"
#include "routes/base/Navigator.h"
#include "routes/base/OverlaySlot.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/main/HomePage.h"
#include "routes/main/MainPage.h"
#include "routes/callnumber/CallNumberPage.h"
#include "routes/cashier/restaurant/RestaurantPage.h"
#include "routes/cashier/retail/RetailPage.h"
#include "routes/order/page/OrderPage.h"
#include "routes/setting/SettingPage.h"
#include "routes/setting/management/StockManagementPage.h"
#include "routes/takeout/TakeOutOrderPage.h"
#include "routes/user/UserCenterPage.h"
#include "widgets/input/CommonEditTextWidget.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <cstdio>

namespace {

constexpr int kTourTickMs = 250;
// The tab is taken when it has shown with no loading overlay for this long (its rows and
// pictures have come); the tour gives up after the limit.
constexpr int kTourStillMs = 1500;
constexpr int kTourLimitMs = 60000;
// Wait between two login attempts: one made at 250 ms is repeated at 3250 ms at the earliest.
constexpr int kTourRetryMs = 3000;

const struct {
    const char* name;
    int index;
} kTourTabs[] = {{"tables", RestaurantPage::kHomeIndex}, {"retail", RetailPage::kHomeIndex},
                 {"orders", OrderPage::kHomeIndex},      {"takeout", TakeOutOrderPage::kHomeIndex},
                 {"messages", HomePage::kMessageIndex},  {"settings", SettingPage::kHomeIndex},
                 {"user", UserCenterPage::kHomeIndex},   {"stock", StockManagementPage::kHomeIndex},
                 {"calling", CallNumberPage::kHomeIndex}};

// A press and release at the widget's centre, as a finger gives it.
void tap(QWidget* target)
{
    // The event needs the point twice, in the widget's own coordinates and on the screen.
    const QPointF at = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    // The buttons argument is the state after the event, so the release names the left button as
    // its cause but holds none.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// The field's whole text replaced as typing does it: the page's controller hears the edit.
void type(QLineEdit* field, const QString& text)
{
    // With everything selected, insert() replaces the old text; without this a repeated login
    // would append to it. Unlike setText(), insert() also emits textEdited.
    field->selectAll();
    field->insert(text);
}

} // namespace

ScreenshotTour::ScreenshotTour(CashierWindow* window, QString file, int tab)
    : QObject(window)
    , _window(window)
    , _file(std::move(file))
    , _tab(tab)
{
    connect(&_ticks, &QTimer::timeout, this, &ScreenshotTour::step);
    _ticks.start(kTourTickMs);
}

int ScreenshotTour::tabIndex(const QString& name)
{
    // Case is ignored, so "Orders" finds the same tab as "orders".
    for (const auto& tab : kTourTabs)
        if (name.compare(QLatin1String(tab.name), Qt::CaseInsensitive) == 0)
            return tab.index;
    return -1;
}

QStringList ScreenshotTour::tabNames()
{
    QStringList names;
    for (const auto& tab : kTourTabs)
        names << QString::fromLatin1(tab.name);
    return names;
}

void ScreenshotTour::step()
{
    // Time is counted in ticks, not read from a clock: the limit of 60000 is first exceeded on
    // tick 241.
    _elapsed += kTourTickMs;
    if (!_window || _elapsed > kTourLimitMs) {
        finish(false);
        return;
    }
    // A blocking overlay stops every step below, and the still time starts again from zero once it
    // has gone.
    if (OverlaySlot::of(_window)->isBlocking()) {
        _stillFor = 0;
        return;
    }
    QWidget* page = _window->app()->navigator()->currentPage();
    // The login is given again while the page stays (a start-up check may have held it).
    if (auto* login = qobject_cast<LoginPage*>(page); login && login->isResumed() && !login->isShowLoading()
        && (_loggedInAt < 0 || _elapsed - _loggedInAt >= kTourRetryMs)) {
        // Noted before the click, so the following ticks leave this attempt alone until the retry
        // time has passed.
        _loggedInAt = _elapsed;
        type(login->phoneField()->editor(), qEnvironmentVariable("KORVANE_LOGIN_PHONE"));
        type(login->passwordField()->editor(), qEnvironmentVariable("KORVANE_LOGIN_PASSWORD"));
        login->loginButton()->click();
        return;
    }
    if (auto* shops = qobject_cast<ShopListPage*>(page)) {
        // The first row is tapped once, as soon as the list has rows. Later ticks on this page
        // look for the question instead, and the size check guards the access to its second
        // button.
        if (!_shopTapped && !shops->shops().isEmpty()) {
            _shopTapped = true;
            shops->onShopTapped(0);
        } else if (auto* question = _window->findChild<ShowAlertDialog*>();
                   question && question->buttons().size() > 1) {
            tap(question->buttons()[1]); // binds the terminal to the shop
        }
        return;
    }
    auto* main = qobject_cast<MainPage*>(page);
    HomePage* home = main ? main->homePage() : nullptr;
    if (!home || !home->isBuildFinish())
        return;
    // The tap is repeated each tick until the shell reports the wanted index; only then does the
    // still time begin to count.
    if (home->currentIndex() != _tab) {
        _stillFor = 0;
        home->onTabBarItemTapped(_tab);
        return;
    }
    // Six ticks in a row on the tab give 6 x 250 = 1500 ms and end the tour.
    _stillFor += kTourTickMs;
    if (_stillFor >= kTourStillMs)
        finish(true);
}

void ScreenshotTour::finish(bool reached)
{
    // Stopped first, so that no further step can run and done() comes once.
    _ticks.stop();
    if (!reached)
        std::fprintf(stderr, "the tab was not reached; the picture shows where the tour stopped\n");
    // The picture is taken even when the tab was not reached. A window that is gone counts as not
    // saved, and the format is PNG whatever the file's suffix.
    const bool saved = _window && _window->grab().save(_file, "PNG");
    if (!saved)
        std::fprintf(stderr, "could not save the screenshot to %s\n", qPrintable(_file));
    emit done(reached, saved);
}

#include "moc_ScreenshotTour.cpp"
