#pragma once
// An amount or percentage input of the settlement: the title on the left, the text of its
// controller right-aligned (the default text while empty) and an optional trailing element.
// Hardware keys edit the controller within its digit limits; a tap focuses it when editable.
#include "routes/cashier/settlement/SettleKeyField.h"

class SettleAmountTextField : public SettleKeyField {
    Q_OBJECT
public:
    SettleAmountTextField(const QString& title, SettleTextFieldController* controller, bool editable,
                          const QString& defaultText = QStringLiteral("0"), QWidget* trailing = nullptr,
                          QWidget* parent = nullptr);

    QString shownText() const;
    bool editable() const { return _editable; }
    // An amount of money shows two decimals while it is not being typed ("2" reads "2.00").
    void setMoneyWhenIdle(bool on) { _moneyWhenIdle = on; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void redraw() override;
    bool takesTaps() const override { return _editable; }

private:
    bool _editable;
    bool _moneyWhenIdle = false;
    QString _defaultText;
};
