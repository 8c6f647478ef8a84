#pragma once
// The base of the dialogs that take one number on the on-screen keypad or the keyboard: it
// owns the field's and the keypad's controllers, builds the two widgets and keeps the keypad
// in step with the field. Every keypad key reaches the field through this class, so a rule
// for the keys (such as the first key replacing a pre-filled value, or a scanner's code never
// taken as the number) is written once here.
// A dialog sets its digit limits, lays the widgets out (or takes the titled card) and says
// what the keypad's OK does, which a person's Enter in the field does too.
#include "routes/base/dialog/BaseCenterDialog.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "widgets/AssetImage.h"
#include "widgets/CommonPadding.h"
#include "widgets/input/CommonRawKeyboardTextField.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <QCoroTask>
#include <QString>
#include <QVariant>

#include <optional>

// The look of the titled card: a picture band with the title, the field, the keypad.
struct KeypadCardLook {
    QString titleKey; // language pack key of the band's title
    QString hintKey; // language pack key of the empty field's hint
    ImageFit bandFit = ImageFit::Fill;
    bool dividerUnderBand = false;
    // The closing icon on the band, size in design units; none: the card has no close control.
    std::optional<double> closeIconSize;
    DesignInsets closeIconInsets;
    QString closeIconName;
};

class KeypadAmountDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    RawKeyboardTextFieldController* textFieldController() const { return _textFieldController; }
    NumberKeyBoardController* keyboardController() const { return _keyboardController; }
    NumberKeyBoardWidget* keyboard() const { return _keyboard; }
    CommonRawKeyboardTextField* textField() const { return _textField; }
    // Times the keypad was brought in step with the field.
    int keyboardVersion() const { return _keyboardVersion; }

    // The keypad's OK.
    virtual void confirm() = 0;

protected:
    KeypadAmountDialog(int maxIntegerDigits, int maxDecimalDigits, std::optional<QString> fieldTag,
                       std::optional<bool> outsideDismissible, QWidget* parent);

    // Ties the field to the keypad; a dialog that overrides it calls it first.
    void initState() override;
    // The dialog opens with the field focused.
    void build() override;

    // The text telling the cashier that a code scanned into the field was not taken, in a notice
    // that stays until seen; none: a toast says so of a quantity.
    virtual const char* scanNoticeKey() const { return nullptr; }

    // The field over the dialog's controller; the dialog places it.
    CommonRawKeyboardTextField* buildField(CommonRawKeyboardTextFieldOptions options, QWidget* parent);
    // The keypad within the field's digit limits; the dialog places it.
    NumberKeyBoardWidget* buildKeyboard(NumberKeyBoardOptions options, QWidget* parent);
    // The card most of these dialogs show (576 x 752 design units).
    QWidget* buildTitledCard(const KeypadCardLook& look);

    // Opens dialog over context (CashierDialogOpener) and gives its result when it closed
    // with a T, else none.
    template <class T>
    static QCoro::Task<std::optional<T>> showForValue(QWidget* context, KeypadAmountDialog* dialog)
    {
        const QVariant result = co_await CashierDialogOpener::showForResult(context, dialog);
        if (result.metaType() == QMetaType::fromType<T>())
            co_return result.value<T>();
        co_return std::nullopt;
    }

private:
    void syncKeyboard();
    void onKeypadText(const QString& text);

    int _keyboardVersion = 0;
    RawKeyboardTextFieldController* _textFieldController;
    NumberKeyBoardController* _keyboardController;
    CommonRawKeyboardTextField* _textField = nullptr;
    NumberKeyBoardWidget* _keyboard = nullptr;
};
