#pragma once
// The amount page of the settlement: amount to pay, total before discounts, discount with its
// breakdown, received amount and change (stored value and balance in that mode), the fields of
// the received amount, reduction and discount percentage, the wipe-zero, quick and numeric
// keypads. The keypad's OK checks, builds the order body and hands it to payment.
#include "routes/base/BaseWidget.h"
#include "routes/cashier/settlement/SettleTextFieldController.h"

#include <QCoroTask>
#include <QPointer>

#include <optional>

class MemberController;
class NumberKeyBoardController;
class NumberKeyBoardWidget;
class QBoxLayout;
class QHBoxLayout;
class CommonTextLabel;
class SettlementController;

class SettleCommonPage : public BaseWidget {
    Q_OBJECT
public:
    explicit SettleCommonPage(SettleTextFieldController* memberLoginField, QWidget* parent = nullptr);
    ~SettleCommonPage() override;

    void onOkButtonClick();
    // Clears the wipe-zero choice and recomputes without notifying.
    void resetMoLing();
    // The field the keypads type into; null when none has the focus.
    SettleTextFieldController* findFocusController() const;

    SettleTextFieldController* collectionField() const { return _collection; }
    SettleTextFieldController* storedValueField() const { return _storedValue; }
    SettleTextFieldController* reduceField() const { return _reduce; }
    SettleTextFieldController* discountField() const { return _discount; }
    std::optional<int> moLingIndex() const { return _moLingIndex; }
    bool isConfirming() const { return _confirming; }

protected:
    void initState() override;
    void build() override;
    void onBuildFinish() override;
    void dispose() override;

private:
    // State and reactions (SettleCommonPage.cpp).
    QString neutralDiscountText() const;
    double discountReduction(const QString& text) const;
    void listenToField(SettleTextFieldController* field);
    // A scanner's code typed into an amount field is never that amount: the field gets back what
    // it showed before the code and the cashier is told (see QuantityScanCatcher).
    void catchScans(QWidget* field, SettleTextFieldController* controller);
    void syncKeyboard(SettleTextFieldController* field);
    // A key typed on the keyboard into the focused field, taken as the screen keypad's.
    void typeOnKeypad(const QString& key);
    // A cash sale opens with the received amount focused, so the first keypad tap lands.
    void focusReceivedField();
    void onPaymentModeChanged();
    void onDataVersionChanged();
    void onCollectionTextChanged();
    void onReduceTextChanged();
    void onDiscountTextChanged();
    void cutLastCharacter(SettleTextFieldController* field, const QString& toastKey);
    void onQuickAmount(int value);
    void onQuickDiscount(int value);
    void onMoLing(int number, double amount);
    void onKeyboardChanged(const QString& text);
    void beforeKeyboardChange();
    QCoro::Task<> createOrder();

    // Layout (SettleCommonPageView.cpp).
    QWidget* buildAmountBlock(QWidget* parent);
    QWidget* buildFieldsBlock(QWidget* parent);
    QWidget* buildKeypads(QWidget* parent);
    QWidget* buildDiscountDetail(QWidget* parent);
    void rebuildFirstRow();
    void rebuildQuickKeys();
    void rebuildMoLingKeys();
    void refreshAmounts();
    void setShowDiscountDetail(bool show);

    QPointer<SettleTextFieldController> _memberLoginField;
    QPointer<SettlementController> _settlement;
    QPointer<MemberController> _member;
    bool _isRefund = false;
    // No reduction, discount percentage or wipe-zero is taken: a refund shows the fields
    // without taking input, a recharge does not show them.
    bool _fixedAmount = false;
    SettleTextFieldController* _collection;
    SettleTextFieldController* _storedValue;
    SettleTextFieldController* _reduce;
    SettleTextFieldController* _discount;
    NumberKeyBoardController* _keyBoardController;
    int _keyBoardVersion = 0;
    std::optional<int> _moLingIndex;
    bool _isDiscountFocused = false;
    bool _isReduceChanging = false;
    bool _isDiscountChanging = false;
    bool _showDiscountDetail = false;
    // Set while the page itself writes the received field.
    bool _writingCollection = false;
    // Set while a confirmation runs: dialogs open or the payment attempt not ended.
    bool _confirming = false;

    QWidget* _firstRow = nullptr;
    QHBoxLayout* _firstRowLayout = nullptr;
    QWidget* _quickSlot = nullptr;
    QWidget* _moLingSlot = nullptr;
    QWidget* _detail = nullptr;
    NumberKeyBoardWidget* _keyboard = nullptr;
    CommonTextLabel* _paidLabel = nullptr;
    CommonTextLabel* _totalLabel = nullptr;
    CommonTextLabel* _discountLabel = nullptr;
    CommonTextLabel* _sideLabel = nullptr;
    CommonTextLabel* _badge = nullptr;
    QWidget* _badgeBox = nullptr; // the badge's red ground around its figure
    QList<CommonTextLabel*> _detailLabels;
};
