#pragma once
// An amount or percentage input of the settlement: the title on the left, the text of its
// controller right-aligned (the default text while empty) and an optional trailing element.
// Hardware keys edit the controller within its digit limits; a tap focuses it when editable.
#include "routes/cashier/settlement/SettleTextFieldController.h"

#include <QPointer>
#include <QWidget>

class CommonTextLabel;

class SettleAmountTextField : public QWidget {
    Q_OBJECT
public:
    SettleAmountTextField(const QString& title, SettleTextFieldController* controller, bool editable,
                          const QString& defaultText = QStringLiteral("0"), QWidget* trailing = nullptr,
                          QWidget* parent = nullptr);
    ~SettleAmountTextField() override;

    QString shownText() const;
    bool editable() const { return _editable; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void redraw();

    QPointer<SettleTextFieldController> _controller;
    bool _editable;
    QString _defaultText;
    CommonTextLabel* _value = nullptr;
};
