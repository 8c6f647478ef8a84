#include "routes/callnumber/kds/CallNumberScreenPage.h"

#include "routes/base/PaneNavigator.h"
#include "routes/callnumber/service/CallNumberPushService.h"
#include "routes/callnumber/widget/CallNumberImages.h"
#include "routes/callnumber/widget/ClockTicker.h"
#include "routes/callnumber/widget/TimerWidget.h"

CallNumberScreenPage::CallNumberScreenPage(QWidget* parent) : BaseNoTitlePage(parent)
{
    initCallNumberImages();
}

void CallNumberScreenPage::initState()
{
    BaseNoTitlePage::initState();
    _ticker = new ClockTicker(this);
    connect(_ticker, &ClockTicker::timeChanged, this,
            [this](const QDateTime& now) { TimerWidget::setTime(_clock, now); });
    connect(_ticker, &ClockTicker::rebuildDue, this, [this] { onMinuteRebuild(); });
    _ticker->start();
    _pushService = new CallNumberPushService(this);
    _pushService->init();
}

void CallNumberScreenPage::dispose()
{
    if (_ticker)
        _ticker->stop();
    if (_pushService)
        _pushService->dispose();
    BaseNoTitlePage::dispose();
}

QLabel* CallNumberScreenPage::buildClock(int textSize, QWidget* parent)
{
    _clock = TimerWidget::build(_ticker ? _ticker->currentTime() : QDateTime::currentDateTime(), textSize, parent);
    return _clock;
}

void CallNumberScreenPage::leave()
{
    PaneNavigator::popIn(this, kNavigatorId);
}

#include "moc_CallNumberScreenPage.cpp"
