#pragma once
// Awaits work that reports once through a callback. `start` is called with the callback to
// call; the task resumes from the event loop after the first call (later calls are ignored,
// a call made at once inside `start` is kept). Bind the lambda to a named variable before
// the co_await: GCC 12 mishandles lambdas inside a co_await expression.
#include <QCoroTask>
#include <QCoroTimer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

template <class T>
QCoro::Task<T> awaitCallback(std::function<void(std::function<void(T)>)> start)
{
    struct State {
        std::optional<T> value;
        QTimer wake;
    };
    auto state = std::make_shared<State>();
    state->wake.setSingleShot(true);
    std::function<void(T)> done = [weak = std::weak_ptr<State>(state)](T value) {
        const auto s = weak.lock();
        if (!s || s->value)
            return;
        s->value = std::move(value);
        s->wake.start(0);
    };
    start(std::move(done));
    while (!state->value) {
        // Armed while waiting (the callback restarts it at 0); awaited through QCoro's own timer
        // awaitable, not the private timeout signal.
        if (!state->wake.isActive())
            state->wake.start(std::chrono::hours(1));
        co_await qCoro(state->wake).waitForTimeout();
    }
    co_return std::move(*state->value);
}

inline QCoro::Task<> awaitCallback(std::function<void(std::function<void()>)> start)
{
    std::function<void(std::function<void(bool)>)> adapted =
        [start = std::move(start)](std::function<void(bool)> done) { start([done = std::move(done)] { done(true); }); };
    co_await awaitCallback<bool>(std::move(adapted));
}
