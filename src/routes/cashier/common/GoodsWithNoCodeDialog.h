#pragma once
// Asks for the amount of a goods sold without a code; the opener makes the cart line from
// it. Any number closes it, 0 included; an empty entry is refused.
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QCoroTask>

#include <optional>

class CommonRawKeyboardTextField;
class NumberKeyBoardController;
class NumberKeyBoardWidget;
class RawKeyboardTextFieldController;

class GoodsWithNoCodeDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    explicit GoodsWithNoCodeDialog(QWidget* parent = nullptr);

    // Opens the dialog and gives the amount, or none.
    static QCoro::Task<std::optional<double>> show(QWidget* context);

    RawKeyboardTextFieldController* textFieldController() const { return _textFieldController; }
    NumberKeyBoardController* keyboardController() const { return _keyboardController; }
    NumberKeyBoardWidget* keyboard() const { return _keyboard; }
    CommonRawKeyboardTextField* textField() const { return _textField; }
    int keyBoardRefreshCount() const { return _keyBoardRefreshCount; }

    void confirm();

protected:
    QWidget* buildChildWidget() override;
    void initState() override;

private:
    void syncKeyboard();

    int _keyBoardRefreshCount = 0;
    RawKeyboardTextFieldController* _textFieldController;
    NumberKeyBoardController* _keyboardController;
    CommonRawKeyboardTextField* _textField = nullptr;
    NumberKeyBoardWidget* _keyboard = nullptr;
};
