#pragma once
// The member's phone or card number at the settlement's member login: digits only, no length
// limit, Enter submits whatever is typed. A tap always focuses it.
#include "routes/cashier/settlement/SettleTextFieldController.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class CommonTextLabel;

class SettleMemberLoginTextField : public QWidget {
    Q_OBJECT
public:
    SettleMemberLoginTextField(SettleTextFieldController* controller, std::function<void()> onSubmit,
                               QWidget* parent = nullptr);
    ~SettleMemberLoginTextField() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void redraw();

    QPointer<SettleTextFieldController> _controller;
    std::function<void()> _onSubmit;
    CommonTextLabel* _value = nullptr;
};
