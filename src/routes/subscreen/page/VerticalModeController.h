#pragma once
// Portrait display: whether the customer's cart is not empty. The overlay with the cart shows
// while it is true, and the advertisements pause.
#include <QObject>

class VerticalModeController : public QObject {
    Q_OBJECT
public:
    explicit VerticalModeController(QObject* parent = nullptr) : QObject(parent) { }

    bool value() const { return _value; }
    void setValue(bool value)
    {
        if (value == _value)
            return;
        _value = value;
        emit valueChanged(value);
    }

signals:
    void valueChanged(bool value);

private:
    bool _value = false;
};
