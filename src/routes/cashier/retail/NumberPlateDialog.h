#pragma once
// Asks for the number of the plate handed to the customer: up to four digits, typed on the
// keyboard, by the scanner or on the on-screen keypad. The keypad's OK closes it with the
// text as it is, empty included; the close icon or a tap outside closes it with nothing.
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QCoroTask>

#include <optional>

class CommonRawKeyboardTextField;
class NumberKeyBoardController;
class NumberKeyBoardWidget;
class RawKeyboardTextFieldController;

class NumberPlateDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    explicit NumberPlateDialog(QWidget* parent = nullptr);

    static QCoro::Task<std::optional<QString>> show(QWidget* context);

    RawKeyboardTextFieldController* textFieldController() const { return _textFieldController; }
    NumberKeyBoardController* keyboardController() const { return _keyboardController; }
    NumberKeyBoardWidget* keyboard() const { return _keyboard; }
    CommonRawKeyboardTextField* textField() const { return _textField; }
    int keyboardVersion() const { return _keyboardVersion; }

    void confirm();

protected:
    QWidget* buildChildWidget() override;
    void initState() override;

private:
    void syncKeyboard();

    int _keyboardVersion = 0;
    RawKeyboardTextFieldController* _textFieldController;
    NumberKeyBoardController* _keyboardController;
    CommonRawKeyboardTextField* _textField = nullptr;
    NumberKeyBoardWidget* _keyboard = nullptr;
};
