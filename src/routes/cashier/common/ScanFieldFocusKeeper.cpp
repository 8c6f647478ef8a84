/*
 * A repeating timer and the menu's index signal both lead to setFocus() on one field, while the
 * controller's enabled flag decides whether that field takes part. Pausing, resuming and switching
 * tabs write the flag; the timer only reads it. Nothing can be focused until setField() has run.
 */
#include "routes/cashier/common/ScanFieldFocusKeeper.h"

#include "routes/base/BaseWidget.h"
#include "routes/base/Navigator.h"
#include "routes/common/GlobalController.h"
#include "widgets/input/TextFieldController.h"

#include <QTimer>

ScanFieldFocusKeeper::ScanFieldFocusKeeper(BaseWidget* page, TextFieldController* controller, int menuIndex)
    : QObject(page)
    , _page(page)
    , _controller(controller)
    , _menuIndex(menuIndex)
    , _timer(new QTimer(this))
{
    // Without a global controller no switch is reported, and currentTab() answers with the page's
    // own index, so the page counts as shown.
    if (GlobalController* global = GlobalController::current())
        connect(global, &GlobalController::currentMenuTabIndexChanged, this,
                [this](int index) { onTabChanged(index); });
    _controller->initFocus();
    _timer->setInterval(kRefocusMs);
    connect(_timer, &QTimer::timeout, this, [this] { refocus(); });
    _timer->start();
}

int ScanFieldFocusKeeper::currentTab() const
{
    const GlobalController* global = GlobalController::current();
    return global ? global->currentMenuTabIndex() : _menuIndex;
}

bool ScanFieldFocusKeeper::accepting() const
{
    return currentTab() == _menuIndex && _controller->enabled;
}

void ScanFieldFocusKeeper::onPause()
{
    _controller->enabled = false;
}

void ScanFieldFocusKeeper::onResume()
{
    // A resume under another tab leaves the field off; onTabChanged() turns it on when the menu
    // returns.
    if (currentTab() == _menuIndex)
        _controller->enabled = true;
}

void ScanFieldFocusKeeper::stop()
{
    _timer->stop();
}

void ScanFieldFocusKeeper::onTabChanged(int index)
{
    // Set before the field check, so a switch that comes before setField() still counts.
    _controller->enabled = index == _menuIndex;
    if (!_field)
        return;
    if (index == _menuIndex)
        _field->setFocus();
    else
        _field->clearFocus();
}

void ScanFieldFocusKeeper::refocus()
{
    if (!_page || !_field || currentTab() != _menuIndex || _field->hasFocus() || !_page->isResumed()
        || !_controller->enabled || !_page->isVisible() || !Navigator::isOnTop(_page))
        return; // a dialog over the page (the settlement) keeps its own focus
    _field->setFocus();
}

#include "moc_ScanFieldFocusKeeper.cpp"
