/*
 * Keeps a list of listeners and hands each pause and resume on to them, and holds one process-wide
 * pointer to the controller in use. The list stores plain pointers and owns none of them, so a
 * listener has to be removed before it is destroyed.
 */
#include "routes/main/HomePageController.h"

#include <QPointer>

namespace {
// A QPointer, so current() gives null once the registered controller is destroyed, even if
// setCurrent(nullptr) was not called.
QPointer<HomePageController>& registered()
{
    static QPointer<HomePageController> controller;
    return controller;
}
} // namespace

HomePageController::HomePageController(QObject* parent) : QObject(parent) { }

HomePageController::~HomePageController() = default;

HomePageController* HomePageController::current()
{
    return registered();
}

void HomePageController::setCurrent(HomePageController* controller)
{
    registered() = controller;
}

void HomePageController::addPageStatusListener(OnPageResumeOrPauseStatusListener* listener)
{
    // Null and a repeated registration are ignored, so a listener is called once per event and one
    // removal is enough.
    if (listener && !_listeners.contains(listener))
        _listeners.append(listener);
}

void HomePageController::removePageStatusListener(OnPageResumeOrPauseStatusListener* listener)
{
    _listeners.removeOne(listener);
}

// A listener may register or remove listeners while it is called: walk over a copy.
void HomePageController::onPause()
{
    const auto listeners = _listeners;
    for (auto* listener : listeners)
        listener->onPause();
}

void HomePageController::onResume()
{
    const auto listeners = _listeners;
    for (auto* listener : listeners)
        listener->onResume();
}

#include "moc_HomePageController.cpp"
