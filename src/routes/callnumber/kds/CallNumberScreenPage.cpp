/*
 * Runs what the full-window kitchen screens share: a ticker that drives the clock label and the
 * minute rebuild, a push service, the header-over-body layout and the wait for request answers.
 * initState() starts the ticker and the push service, and dispose() stops both before the base
 * class is disposed. A subclass places the clock in its header and passes its requests to
 * awaitAnswer(), which drops answers that come too late.
 */
#include "routes/callnumber/kds/CallNumberScreenPage.h"

#include "common/DetachedTask.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/ToastMan.h"
#include "routes/callnumber/service/CallNumberPushService.h"
#include "routes/callnumber/widget/CallNumberImages.h"
#include "routes/callnumber/widget/ClockTicker.h"
#include "routes/callnumber/widget/TimerWidget.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

CallNumberScreenPage::CallNumberScreenPage(QWidget* parent) : BaseNoTitlePage(parent)
{
    initCallNumberImages();
}

void CallNumberScreenPage::initState()
{
    BaseNoTitlePage::initState();
    // Both signals are connected before start(), so a tick sent from there on finds its receiver.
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

// The ticks go to the label made last: a second call moves _clock to the new one. Before
// initState() has made the ticker, the system time is used.
QLabel* CallNumberScreenPage::buildClock(int textSize, QWidget* parent)
{
    _clock = TimerWidget::build(_ticker ? _ticker->currentTime() : QDateTime::currentDateTime(), textSize, parent);
    return _clock;
}

void CallNumberScreenPage::leave()
{
    PaneNavigator::popIn(this, kNavigatorId);
}

QWidget* CallNumberScreenPage::buildScreen(QWidget* header, QHBoxLayout* body)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addLayout(body, 1);
    return content;
}

void CallNumberScreenPage::awaitAnswer(QCoro::Task<RequestOutcome> answer,
                                       std::function<void(const RequestOutcome&)> take, const QString& step)
{
    // The lambda captures nothing and takes its values as parameters: those are kept in the
    // coroutine frame, while captures would die with the lambda object when this method returns.
    auto run = [](QPointer<CallNumberScreenPage> self, QCoro::Task<RequestOutcome> pending,
                  std::function<void(const RequestOutcome&)> onAnswer) -> QCoro::Task<> {
        const RequestOutcome outcome = co_await std::move(pending);
        // The pointer covers a destroyed screen, isDisposed() one that is disposed but still
        // exists.
        if (!self || self->isDisposed())
            co_return; // the screen was left meanwhile
        onAnswer(outcome);
    };
    startDetached(run(this, std::move(answer), std::move(take)), this, step);
}

void CallNumberScreenPage::showFailure(const RequestOutcome& outcome)
{
    if (!outcome.silent)
        ToastMan::showErrorMessage(outcome.error, this);
}

#include "moc_CallNumberScreenPage.cpp"
