#pragma once
// The base of the settlement's keyed fields (an amount, the member's phone): it holds the
// controller, takes the keys of the controller's focus node, redraws its text when the
// controller changes and focuses the field on a tap while the field takes taps.
#include "routes/cashier/settlement/SettleTextFieldController.h"

#include <QPointer>
#include <QWidget>

class CommonTextLabel;

class SettleKeyField : public QWidget {
    Q_OBJECT
public:
    ~SettleKeyField() override;

protected:
    SettleKeyField(SettleTextFieldController* controller, QWidget* parent);

    // Attaches to the controller and draws the field; the subclass calls it once its
    // widgets are built.
    void follow();
    virtual void redraw() = 0;
    virtual bool takesTaps() const { return true; }
    void mousePressEvent(QMouseEvent* event) override;

    QPointer<SettleTextFieldController> _controller;
    CommonTextLabel* _value = nullptr;
};
