#pragma once
// Asks for the weight (weighed goods) or the quantity of one goods line before it enters a
// cart. Weighed goods follow the scale's pushed weight while the dialog is open; the
// cashier may type another value on the keypad or the keyboard. The keypad's confirm or a
// person's Enter closes it, with a number above 0; the close icon closes it with nothing.
#include "models/GoodsModel.h"
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class CommonRawKeyboardTextField;
class CommonTextLabel;
class NumberKeyBoardController;
class NumberKeyBoardWidget;
class RawKeyboardTextFieldController;

class StockGoodsWeightDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    // isStock prices the goods at its cost, else at its selling price.
    StockGoodsWeightDialog(GoodsBean goodsBean, bool isStock = false, QWidget* parent = nullptr);

    // A code a scanner typed while the dialog was open; it is never taken as the quantity (without
    // a sink the cashier is told it was not taken).
    using ScanSink = std::function<void(const QString& code)>;

    // Opens the dialog (outside taps ignored) and gives the number entered, or none. With
    // onScan, scanned codes typed into the dialog go there instead of into the entry.
    static QCoro::Task<std::optional<double>> show(QWidget* context, GoodsBean goodsBean, bool isStock = false,
                                                   ScanSink onScan = {});

    // The shortest decimal text of a weight, always with a point ("2.0", "1.234").
    static QString weightText(double weight);

    RawKeyboardTextFieldController* textFieldController() const { return _textFieldController; }
    NumberKeyBoardController* keyboardController() const { return _keyboardController; }
    NumberKeyBoardWidget* keyboard() const { return _keyboard; }
    CommonRawKeyboardTextField* textField() const { return _textField; }
    int keyBoardRefreshCount() const { return _keyBoardRefreshCount; }
    // "¥" and the total with two decimals.
    QString totalText() const;

    // The keypad's confirm.
    void confirm();

protected:
    QWidget* buildChildWidget() override;
    void initState() override;
    void onBuildFinish() override;

private:
    QWidget* buildGoodsPanel();
    QWidget* buildEntryPanel();
    QWidget* buildKeypad();
    void syncKeyboard();
    void refreshTotal();
    double price() const;

    GoodsBean _goodsBean;
    bool _isStock;
    ScanSink _onScan;
    int _keyBoardRefreshCount = 0;
    RawKeyboardTextFieldController* _textFieldController;
    NumberKeyBoardController* _keyboardController;
    CommonRawKeyboardTextField* _textField = nullptr;
    NumberKeyBoardWidget* _keyboard = nullptr;
    CommonTextLabel* _totalLabel = nullptr;
};
