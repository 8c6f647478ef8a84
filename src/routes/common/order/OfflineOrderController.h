#pragma once
// The order list's reload counter: every saved payment or refund raises it by one, and the
// order list reloads when it changes.
#include <QObject>

class OfflineOrderController : public QObject {
    Q_OBJECT
public:
    static OfflineOrderController& instance();

    int counter() const { return _counter; }
    void increment();

signals:
    void counterChanged(int counter);

private:
    int _counter = 0;
};
