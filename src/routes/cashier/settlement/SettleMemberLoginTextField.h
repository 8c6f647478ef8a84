#pragma once
// The member's phone or card number at the settlement's member login: digits only, no length
// limit, Enter submits whatever is typed. A tap always focuses it.
#include "routes/cashier/settlement/SettleKeyField.h"

#include <functional>

class SettleMemberLoginTextField : public SettleKeyField {
    Q_OBJECT
public:
    SettleMemberLoginTextField(SettleTextFieldController* controller, std::function<void()> onSubmit,
                               QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void redraw() override;

private:
    static constexpr double kTextSize = 22;
    static constexpr double kInset = 8; // between the words and the field's edge
    static constexpr double kWideWidth = 290; // within the member column's 330

    void fitHint();

    std::function<void()> _onSubmit;
    bool _hintWraps = false;
};
