#pragma once
// One entry of a Navigator's stack: a page, a dialog or a bottom sheet. The opener learns
// the result through finished() or by awaiting result(); a route that goes away without
// a result finishes with an invalid QVariant.
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class Navigator;

class Route : public QObject {
    Q_OBJECT
public:
    enum class Kind { Page, Dialog, Sheet };

    Route(Kind kind, QWidget* content, QWidget* host, const QString& name, Navigator* navigator);
    ~Route() override;

    Kind kind() const { return _kind; }
    bool isOverlay() const { return _kind != Kind::Page; }
    // The page or dialog widget itself.
    QWidget* content() const { return _content; }
    // What the navigator shows: the content for pages, its barrier for overlays.
    QWidget* host() const { return _host; }
    QString name() const { return _name; }
    Navigator* navigator() const;
    bool isFinished() const { return _finished; }
    // The widget that had the keys when this overlay opened; they go back to it as it closes.
    QWidget* focusBefore() const { return _focusBefore; }
    void setFocusBefore(QWidget* widget) { _focusBefore = widget; }
    QVariant resultValue() const { return _result; }

    // Calls fn with the result once the route is closed (at once when it already is).
    void onResult(QObject* context, std::function<void(const QVariant&)> fn);
    // Awaits the result of a route; an already deleted route gives an invalid QVariant.
    static QCoro::Task<QVariant> result(QPointer<Route> route);

    void finish(const QVariant& result);

signals:
    void finished(const QVariant& result);

private:
    Kind _kind;
    QPointer<QWidget> _content;
    QPointer<QWidget> _host;
    QString _name;
    QPointer<QObject> _navigator;
    QPointer<QWidget> _focusBefore;
    bool _finished = false;
    QVariant _result;
};
