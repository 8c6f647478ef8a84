#pragma once
// A handle on the keyboard focus of one widget and everything inside it. A page keeps the
// node and asks it for focus; the field that owns the widget attaches it. A request made
// before the widget exists is kept and applied when it is attached.
#include <QObject>
#include <QPointer>
#include <QWidget>

class FocusNode : public QObject {
    Q_OBJECT
public:
    explicit FocusNode(QObject* parent = nullptr);

    void attach(QWidget* target);
    // Called by a field as it goes away: forgets the widget without telling anyone, so no
    // callback runs into a page that is half destroyed.
    void detachSilently(QWidget* target);
    QWidget* target() const { return _target; }

    // True while the widget or a widget inside it has the focus (asked now).
    bool hasFocus() const;
    void requestFocus();
    void unfocus();

signals:
    // After the event that moved the focus has been handled.
    void focusChanged(bool hasFocus);

private:
    void recheck();

    QPointer<QWidget> _target;
    bool _hasFocus = false;
    bool _pendingRequest = false;
};
