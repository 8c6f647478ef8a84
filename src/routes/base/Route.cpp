#include "routes/base/Route.h"

#include "routes/base/Navigator.h"

#include <QCoroSignal>

Route::Route(Kind kind, QWidget* content, QWidget* host, const QString& name, Navigator* navigator)
    : _kind(kind)
    , _content(content)
    , _host(host)
    , _name(name)
    , _navigator(navigator)
{
}

Navigator* Route::navigator() const { return qobject_cast<Navigator*>(_navigator.data()); }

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

QCoro::Task<QVariant> Route::result(QPointer<Route> route)
{
    if (!route)
        co_return QVariant();
    if (route->isFinished())
        co_return route->resultValue();
    const QVariant value = co_await qCoro(route.data(), &Route::finished);
    co_return value;
}
