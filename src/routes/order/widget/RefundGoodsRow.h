#pragma once
// What the goods rows of both refund-by-goods pages share: a swipe row whose leftward drag
// reveals a delete action (one row of a list open at a time), and a main row of a tick, the
// name, specification, original, promotion and selling price, the quantity stepper, the
// amount and the tax when shown. The rows rebuild their content after each change.
#include "widgets/SwipeActionRow.h"

#include <QStringList>

#include <functional>
#include <optional>

class NumberSettingWidget;

class RefundGoodsRow : public SwipeActionRow {
    Q_OBJECT
public:
    static constexpr int kPaneDivisor = 10;

    NumberSettingWidget* stepper() const { return _stepper; }
    QWidget* deleteAction() const { return _deleteAction; }

protected:
    // onDelete: the delete action's tap.
    RefundGoodsRow(std::function<void()> onDelete, QWidget* parent);

    void onTap() override { }
    // A drag that leaves the action open closes the other rows' actions.
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Builds the content again and fits the row's height to it.
    void rebuild();
    virtual QWidget* buildContent() = 0;

    // What the main row shows; the stepper is the row's own (it becomes stepper()).
    struct Cells {
        bool selected = false;
        std::function<void()> onToggle;
        QStringList texts; // name, specification, original, promotion and selling price
        NumberSettingWidget* stepper = nullptr;
        QString amount;
        std::optional<QString> tax;
    };
    // A content column holding the main row; the row adds what goes under it.
    QWidget* buildMainRow(const Cells& cells);

private:
    void closeOthers();

    QWidget* _content = nullptr;
    QWidget* _deleteAction = nullptr;
    NumberSettingWidget* _stepper = nullptr;
};
