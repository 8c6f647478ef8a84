#include "routes/base/Route.h"

#include "routes/base/Navigator.h"

#include <QTimer>

#include <coroutine>
#include <optional>

Route::Route(Kind kind, QWidget* content, QWidget* host, const QString& name, Navigator* navigator)
    : _kind(kind)
    , _content(content)
    , _host(host)
    , _name(name)
    , _navigator(navigator)
{
}

Navigator* Route::navigator() const
{
    return qobject_cast<Navigator*>(_navigator.data());
}

Route::~Route()
{
    // Never leave an awaiting opener hanging.
    finish(QVariant());
}

void Route::finish(const QVariant& result)
{
    if (_finished)
        return;
    _finished = true;
    _result = result;
    emit finished(result);
}

void Route::onResult(QObject* context, std::function<void(const QVariant&)> fn)
{
    if (!fn)
        return;
    if (_finished) {
        fn(_result);
        return;
    }
    connect(this, &Route::finished, context ? context : this, std::move(fn));
}

namespace {

// Takes the result the moment the route finishes and wakes the awaiting coroutine
// from a zero timer. Waking through a queued call on the route itself would be lost
// when the navigator deletes the route before that call runs.
struct RouteFinishedAwaiter {
    QPointer<Route> route;
    std::optional<QVariant> value;

    bool await_ready() const noexcept { return !route || route->isFinished(); }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        QObject::connect(route.data(), &Route::finished, [this, awaiting](const QVariant& v) {
            if (value)
                return;
            value = v;
            QTimer::singleShot(0, [awaiting] { awaiting.resume(); });
        });
    }

    QVariant await_resume()
    {
        if (value)
            return *value;
        return route ? route->resultValue() : QVariant();
    }
};

} // namespace

QCoro::Task<QVariant> Route::result(QPointer<Route> route)
{
    // A named awaiter: GCC 12 mishandles braced temporaries inside co_await.
    RouteFinishedAwaiter awaiter;
    awaiter.route = route;
    QVariant value = co_await awaiter;
    co_return value;
}

#include "moc_Route.cpp"
