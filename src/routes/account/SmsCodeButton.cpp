/*
 * Locks a button for a counted number of seconds and runs page requests under a loading overlay.
 * The remaining seconds are the state everything follows: 0 means idle, and the click filter, the
 * text and the timer go by that one number, so a change to it ends in a redraw. A successful
 * sendCode leads into startCountTimer, whose timer then calls tick until 0 is reached.
 */
#include "routes/account/SmsCodeButton.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/BaseWidget.h"
#include "routes/base/ToastMan.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QPointer>
#include <QTimer>

SmsCodeButton::SmsCodeButton(QWidget* parent) : QPushButton(parent), _timer(new QTimer(this))
{
    setObjectName(QStringLiteral("smsCodeButton"));
    setCursor(Qt::PointingHandCursor);
    _timer->setObjectName(QStringLiteral("smsCodeTimer"));
    _timer->setInterval(1000);
    connect(_timer, &QTimer::timeout, this, &SmsCodeButton::tick);
    connect(this, &QPushButton::clicked, this, [this] {
        if (_countdown == 0)
            emit requested();
    });
    SizeAdapter::bind(this, [this] {
        setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0 %1px; "
                                     "color: %2; font-size: %3px; }")
                          .arg(SizeAdapter::w(10))
                          .arg(Theme::css(Theme::primary))
                          .arg(SizeAdapter::w(22)));
    });
    redraw();
}

void SmsCodeButton::startCountTimer()
{
    _countdown = kLockSeconds;
    _timer->start();
    redraw();
}

void SmsCodeButton::tick()
{
    // tick is public, so the guard keeps a stray call from taking the count below 0. From 1 it
    // drops to 0 and stops the timer in the same call.
    if (_countdown > 0)
        --_countdown;
    if (_countdown == 0)
        _timer->stop();
    redraw();
}

void SmsCodeButton::stopCountTimer()
{
    _timer->stop();
    _countdown = 0;
    redraw();
}

void SmsCodeButton::redraw()
{
    setText(_countdown == 0 ? Messages::text("str_hqyzm") : Messages::text("str_mhkcf", {QString::number(_countdown)}));
}

void SmsCodeButton::sendCode(BaseWidget* page, std::function<QCoro::Task<RequestOutcome>()> request)
{
    // The lambda captures nothing: its arguments are copied into the coroutine and outlive this
    // call, while captures would die with the lambda.
    auto run = [](QPointer<SmsCodeButton> self, BaseWidget* owner,
                  std::function<QCoro::Task<RequestOutcome>()> send) -> QCoro::Task<> {
        const bool sent = co_await runUnderOverlay(owner, std::move(send));
        if (!self || !sent)
            co_return;
        ToastMan::show(Messages::text("str_fsyzmcg"), self->window());
        self->startCountTimer();
    };
    startDetached(run(this, page, std::move(request)), this, QStringLiteral("requestCode"));
}

QCoro::Task<bool> runUnderOverlay(BaseWidget* page, std::function<QCoro::Task<RequestOutcome>()> request)
{
    QPointer<BaseWidget> self(page);
    page->showLoading();
    const RequestOutcome outcome = co_await request();
    // The page may have been destroyed during the await; the check short-circuits, so settleOn
    // never gets a null page.
    co_return self&& outcome.settleOn(self);
}

#include "moc_SmsCodeButton.cpp"
