#pragma once
// One order card of the call-number list: its kind tag, meal code and goods count, the call
// and whole-order buttons, the time since it was placed and how often it was called. The
// page keeps the card and sets a changed order on it instead of building it again.
#include "models/order/CallNumberOrderInfoBean.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

class CallNumberOrderCard : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onSelect;
        std::function<void()> onCall;
        std::function<void()> onWholeTake;
    };

    explicit CallNumberOrderCard(Actions actions, QWidget* parent = nullptr);
    void setActions(Actions actions) { _actions = std::move(actions); }

    // Shows the order; selected draws the accent border and tag.
    void setOrder(const CallNumberOrderInfoBean& order, bool selected);
    bool isSelected() const { return _selected; }

    // The sum of every line's count.
    static double goodsCount(const CallNumberOrderInfoBean& order);
    // The time since the order was placed; empty when it has no readable time.
    static QString elapsedText(const CallNumberOrderInfoBean& order);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Actions _actions;
    bool _selected = false;
    QLabel* _tag = nullptr;
    QLabel* _code = nullptr;
    QLabel* _count = nullptr;
    QLabel* _time = nullptr;
    QLabel* _called = nullptr;
    QPushButton* _call = nullptr;
    QPushButton* _whole = nullptr;
};
