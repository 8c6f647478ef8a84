/*
 * Shows one quantity field above a keypad and hands the confirmed quantity to a callback. The text
 * field controller holds the text: keypad input is written into it, and its textChanged signal
 * copies the text back to the keypad's data source, so both inputs work on one value. Enter and
 * the keypad's OK both end in confirm(), which parses the text and either calls the callback or
 * shows a toast. The box and the field's look come from GoodsInfoEditPriceWidget, so the two
 * overlays match.
 */
#include "routes/cashier/goods/GoodsInfoEditNumberWidget.h"
#include "widgets/Theme.h"

#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/common/QuantityScanCatcher.h"
#include "routes/cashier/goods/GoodsInfoEditPriceWidget.h"
#include "utils/NumberUtil.h"
#include "utils/SafeUtil.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"
#include "widgets/input/CommonRawKeyboardTextField.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Given to both the field controller and the keypad options, so a change here moves both limits
// together.
constexpr int kMaxIntegers = 5;

} // namespace

// Weighed goods get 3 decimals and counted goods 2. The field controller, the keypad and
// openingText() each choose this for themselves, so the three places must change together.
GoodsInfoEditNumberWidget::GoodsInfoEditNumberWidget(double number, bool isWeighGoods,
                                                     std::function<void(double)> onConfirm,
                                                     std::function<void(const QString&)> scans, QWidget* parent)
    : QWidget(parent)
    , _onConfirm(std::move(onConfirm))
    , _textFieldController(
          new RawKeyboardTextFieldController(isWeighGoods ? 3 : 2, kMaxIntegers, QStringLiteral("number"), this))
    , _keyboardController(new NumberKeyBoardController(this))
{
    setObjectName(QStringLiteral("goodsInfoEditNumber"));
    SizeAdapter::bindFixedSize(this, 500, 456);
    // textChanged is not connected yet, so this first text reaches the keypad through the
    // syncKeyboard() call near the end of the constructor.
    _textFieldController->setText(openingText(number, isWeighGoods));
    // Every change, a key's or the restoring of a scanned code, leaves the keypad on the text.
    connect(_textFieldController, &RawKeyboardTextFieldController::textChanged, this,
            &GoodsInfoEditNumberWidget::syncKeyboard);
    _textFieldController->focusChangedCallback = [this](bool) { syncKeyboard(); };

    auto* column = new QVBoxLayout(this);
    const double arrow = GoodsInfoEditPriceWidget::kArrowHeight;
    // paintOverlayBox() leaves the top strip to the arrow, so the top margin is 16 + 20 = 36
    // design units.
    column->setContentsMargins(SizeAdapter::w(24), SizeAdapter::w(arrow + 20), SizeAdapter::w(24), SizeAdapter::w(20));
    column->setSpacing(SizeAdapter::w(16));
    auto* row = new QHBoxLayout;
    row->setSpacing(SizeAdapter::w(8));
    row->addWidget(CommonText::of(Messages::text("str_shuliangm"), 22, QColor(Theme::textDark),
                                  CashierDialogOpener::textOptions(1)));
    CommonRawKeyboardTextFieldOptions fieldOptions = GoodsInfoEditPriceWidget::fieldOptions();
    fieldOptions.enterKeyCallback = [this] { confirm(); };
    auto* field = new CommonRawKeyboardTextField(_textFieldController, fieldOptions, this);
    field->setObjectName(QStringLiteral("numberField"));
    row->addWidget(field, 1);
    column->addLayout(row);

    NumberKeyBoardOptions keyboardOptions;
    keyboardOptions.bgColor = QColor(0xFFF0F2FA);
    keyboardOptions.integerPoint = kMaxIntegers;
    _keyboard = new NumberKeyBoardWidget(
        _keyboardController, [this](const QString& text) { _textFieldController->setText(text); }, isWeighGoods ? 3 : 2,
        [this] { confirm(); }, keyboardOptions, this);
    column->addWidget(_keyboard, 1);
    // A code scanned into the field is no quantity, nor does its Enter confirm; typed keys
    // follow the keypad's rules.
    new QuantityScanCatcher(field, _textFieldController, std::move(scans), _keyboardController);

    _textFieldController->initFocus();
    syncKeyboard();
    // The opening quantity is a suggestion: the first key types a new one.
    _keyboardController->replaceOnNextKey = true;
}

QString GoodsInfoEditNumberWidget::openingText(double number, bool isWeighGoods)
{
    // When the formatter gives no text the field opens empty, and confirm() refuses it until a
    // number is typed.
    return NumberUtil::formatDoubleNumber(number, isWeighGoods ? 3 : 2, isWeighGoods).value_or(QString());
}

void GoodsInfoEditNumberWidget::syncKeyboard()
{
    _keyboardController->dataSource = _textFieldController->text();
    // The callbacks are hooked up before the keypad is created, so _keyboard may still be null
    // here.
    if (_keyboard)
        _keyboard->update();
}

void GoodsInfoEditNumberWidget::confirm()
{
    const std::optional<double> number = SafeUtil::parseDouble(_textFieldController->text());
    if (!number) {
        ToastMan::show(Messages::text("str_slbnwk"), this);
        return;
    }
    // Zero is tested after parsing, so "0" and "0.00" stop here alike, while "2.5" goes on to the
    // callback as 2.5.
    if (*number == 0) {
        ToastMan::show(Messages::text("str_slbnwl"), this);
        return;
    }
    if (_onConfirm)
        _onConfirm(*number);
}

void GoodsInfoEditNumberWidget::mousePressEvent(QMouseEvent* event)
{
    // An accepted press does not go on to the parent widget, so a tap on an empty part of the box
    // stays in the box.
    event->accept();
}

void GoodsInfoEditNumberWidget::paintEvent(QPaintEvent*)
{
    GoodsInfoEditPriceWidget::paintOverlayBox(this);
}

#include "moc_GoodsInfoEditNumberWidget.cpp"
