#pragma once
// The quantity overlay of the goods line editor: one quantity field with the keypad. Keys typed
// on the keyboard go as the keypad's, a person's Enter confirms as its OK does, and a scanner's
// code is never a quantity: it goes where the editor's scans go.
#include <QWidget>

#include <functional>

class CommonRawKeyboardTextField;
class NumberKeyBoardController;
class NumberKeyBoardWidget;
class RawKeyboardTextFieldController;

class GoodsInfoEditNumberWidget : public QWidget {
    Q_OBJECT
public:
    // scans: where a code scanned into the field goes.
    GoodsInfoEditNumberWidget(double number, bool isWeighGoods, std::function<void(double)> onConfirm,
                              std::function<void(const QString&)> scans, QWidget* parent = nullptr);

    // Weighed goods open with three decimals; counted goods with up to two, zeros trimmed.
    static QString openingText(double number, bool isWeighGoods);

    RawKeyboardTextFieldController* textFieldController() const { return _textFieldController; }
    NumberKeyBoardWidget* keyboard() const { return _keyboard; }
    // The keypad's confirm: refuses an empty, unreadable or zero quantity with a toast.
    void confirm();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void syncKeyboard();

    std::function<void(double)> _onConfirm;
    RawKeyboardTextFieldController* _textFieldController;
    NumberKeyBoardController* _keyboardController;
    NumberKeyBoardWidget* _keyboard = nullptr;
};
