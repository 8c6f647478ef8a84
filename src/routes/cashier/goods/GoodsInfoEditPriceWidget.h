#pragma once
// The item discount overlay of the goods line editor: a discount price and a discount rate
// kept in step against the list price, typed on the keypad or the keyboard. A person's Enter
// confirms as the keypad's OK does; a scanner's code is neither price nor rate.
#include <QWidget>

#include <functional>

struct CommonRawKeyboardTextFieldOptions;
class CommonRawKeyboardTextField;
class NumberKeyBoardController;
class NumberKeyBoardWidget;
class RawKeyboardTextFieldController;

class GoodsInfoEditPriceWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxDecimals = 2;
    static constexpr int kMaxIntegers = 5;

    // sellPrice: the unit price with the chosen add-ons; originalSellPrice: the list price the
    // rate is taken against (0 leaves the rate empty and ignores it).
    // scans: where a code scanned into a field goes.
    GoodsInfoEditPriceWidget(double sellPrice, double originalSellPrice, std::function<void(double)> onConfirm,
                             std::function<void(const QString&)> scans, QWidget* parent = nullptr);

    RawKeyboardTextFieldController* priceController() const { return _price; }
    RawKeyboardTextFieldController* rateController() const { return _rate; }
    NumberKeyBoardWidget* keyboard() const { return _keyboard; }
    // The keypad's confirm.
    void confirm();

    // Paints the white box of an overlay with a small arrow on top pointing at the row that
    // opened it.
    static void paintOverlayBox(QWidget* widget);
    static constexpr double kArrowHeight = 16;
    // The look of an overlay's number field: grey, left-aligned, 64 high.
    static CommonRawKeyboardTextFieldOptions fieldOptions();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    RawKeyboardTextFieldController* focused() const;
    void onPriceChanged();
    void onRateChanged();
    void syncKeyboard();

    double _originalSellPrice;
    std::function<void(double)> _onConfirm;
    RawKeyboardTextFieldController* _price;
    RawKeyboardTextFieldController* _rate;
    NumberKeyBoardController* _keyboardController;
    NumberKeyBoardWidget* _keyboard = nullptr;
    bool _syncing = false;
};
