#pragma once
// Spends points of the sale's member as money off the order: the cashier enters points,
// asks the shop's point rule what they are worth and confirms; the points and their value
// go to the member controller. Returns no result.
#include "routes/member/MemberCenterDialog.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class NumberKeyBoardController;
class NumberKeyBoardWidget;
class QLabel;
class RawKeyboardTextFieldController;

class MemberPointDeductionDialog : public MemberCenterDialog {
    Q_OBJECT
public:
    explicit MemberPointDeductionDialog(QWidget* parent = nullptr);
    ~MemberPointDeductionDialog() override;

    // Opens the dialog and completes when it closes.
    static QCoro::Task<> show(QWidget* context);

    // The goods total of the cart the sale is on, which bounds the deduction.
    using GoodsTotalSource = std::function<double()>;
    static void setGoodsTotalSource(GoodsTotalSource source);

    void queryPointDeductionAmount();
    void goDeduction();

protected:
    QWidget* buildChildWidget() override;
    void initState() override;
    void onBuildFinish() override;

private:
    // More than the logged-in member's points (none counts as 0).
    static bool moreThanOwned(qint64 points);
    RawKeyboardTextFieldController* findFocusController() const;
    // The field no longer shows the points queried: their amount is dropped.
    void forgetQueryOfOtherPoints();
    void syncKeyboard();
    void redraw();
    QWidget* buildBlock(QWidget* parent);

    RawKeyboardTextFieldController* _points;
    NumberKeyBoardController* _keyboardController;
    NumberKeyBoardWidget* _keyboard = nullptr;
    QLabel* _amount = nullptr;
    std::optional<qint64> deductionPoint;
    std::optional<double> deductionAmount;
    // Points queried, then changed in the field: Deduction asks for a query again.
    bool _changedSinceQuery = false;
};
