#pragma once
// The button beside a code field on the pages that prove a phone by SMS: "Obtain
// verification code" while idle, "<n> s" during the 60 seconds after a code was sent. A tap
// while idle emits requested; the page checks the phone and runs sendCode. The timer is the
// button's own, so it stops when its page goes.
#include "routes/common/RequestOutcome.h"

#include <QPushButton>

#include <functional>

class BaseWidget;
class QTimer;

class SmsCodeButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kLockSeconds = 60;

    explicit SmsCodeButton(QWidget* parent = nullptr);

    int countdown() const { return _countdown; }
    // Locks the button for 60 seconds, one tick a second.
    void startCountTimer();
    // One second less; the timer stops at 0.
    void tick();
    // Back to idle at once.
    void stopCountTimer();
    // The text for the current countdown and language.
    void redraw();

    // Runs the code request under the page's overlay: a failure toasts the server's message
    // and leaves the button idle; a success toasts "code sent" and locks the button.
    void sendCode(BaseWidget* page, std::function<QCoro::Task<RequestOutcome>()> request);

signals:
    void requested();

private:
    int _countdown = 0;
    QTimer* _timer = nullptr;
};

// Runs a page's request under its loading overlay; a failure toasts the server's message.
// True when it succeeded and the page still lives.
QCoro::Task<bool> runUnderOverlay(BaseWidget* page, std::function<QCoro::Task<RequestOutcome>()> request);
