/*
 * Edits a price and its percentage of the original price in two fields that share one keypad. A
 * change in one field recalculates the other unless that other has focus, and _syncing stops the
 * calculated text from starting a calculation back. The keypad writes to the field that has focus,
 * and syncKeyboard() loads that field's text and limits into it. confirm() hands out the price
 * alone; the rate is just another way to reach it. The two static helpers also serve
 * GoodsInfoEditNumberWidget.
 */
#include "routes/cashier/goods/GoodsInfoEditPriceWidget.h"
#include "widgets/Theme.h"

#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/common/QuantityScanCatcher.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"
#include "utils/SafeUtil.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"
#include "widgets/input/CommonRawKeyboardTextField.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

// Gives back a fresh value each time, so an overlay can add its own enterKeyCallback without
// affecting the other one.
CommonRawKeyboardTextFieldOptions GoodsInfoEditPriceWidget::fieldOptions()
{
    CommonRawKeyboardTextFieldOptions options;
    options.backgroundColor = QColor(0xFFF5F5F5);
    options.contentPadding = DesignInsets{12, 0, 12, 0};
    options.height = 64;
    options.textStyle = TextStyle(26, QColor(Theme::textDark));
    options.textAlign = Qt::AlignLeft | Qt::AlignVCenter;
    return options;
}

void GoodsInfoEditPriceWidget::paintOverlayBox(QWidget* widget)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    // The box starts this far down and the arrow fills the strip above it, which is why the
    // layouts add kArrowHeight to their top margin.
    const double arrow = SizeAdapter::w(kArrowHeight);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, arrow, widget->width(), widget->height() - arrow), SizeAdapter::w(10),
                        SizeAdapter::w(10));
    // The tip sits 60 design units from the left edge and the base reaches one arrow height to
    // each side, from 44 to 76.
    const double x = SizeAdapter::w(60);
    path.moveTo(x - arrow, arrow);
    path.lineTo(x, 0);
    path.lineTo(x + arrow, arrow);
    path.closeSubpath();
    // simplified() merges the box and the triangle touching it into one outline before the fill.
    painter.fillPath(path.simplified(), Qt::white);
}

GoodsInfoEditPriceWidget::GoodsInfoEditPriceWidget(double sellPrice, double originalSellPrice,
                                                   std::function<void(double)> onConfirm,
                                                   std::function<void(const QString&)> scans, QWidget* parent)
    : QWidget(parent)
    , _originalSellPrice(originalSellPrice)
    , _onConfirm(std::move(onConfirm))
    , _price(new RawKeyboardTextFieldController(kMaxDecimals, kMaxIntegers, QStringLiteral("price"), this))
    , _rate(new RawKeyboardTextFieldController(kMaxDecimals, kMaxIntegers, QStringLiteral("rate"), this))
    , _keyboardController(new NumberKeyBoardController(this))
{
    setObjectName(QStringLiteral("goodsInfoEditPrice"));
    SizeAdapter::bindFixedSize(this, 576, 456);

    // Both texts are set before the signals are connected, so sellPrice shows as given and is not
    // worked back from a rounded rate.
    _syncing = true;
    _price->setText(NumberUtil::money(sellPrice));
    // The test keeps a zero original price out of the division. With sellPrice 8 and an original
    // price of 10, the rate opens at 8 / 10 * 100 = 80.
    if (_originalSellPrice != 0)
        _rate->setText(NumberUtil::fixed(
            ArithmeticComputor::multiply(ArithmeticComputor::divide(sellPrice, _originalSellPrice), 100, 2), 2));
    _syncing = false;

    connect(_price, &RawKeyboardTextFieldController::textChanged, this, &GoodsInfoEditPriceWidget::onPriceChanged);
    connect(_rate, &RawKeyboardTextFieldController::textChanged, this, &GoodsInfoEditPriceWidget::onRateChanged);
    // The signals above carry the calculation between the fields, while these callbacks keep the
    // keypad in step with the field in use.
    for (RawKeyboardTextFieldController* field : {_price, _rate}) {
        field->textChangedCallback = [this] { syncKeyboard(); };
        field->focusChangedCallback = [this, field](bool focusedNow) {
            // The field shows a value worked out for it: the first key types a new one.
            if (focusedNow)
                _keyboardController->replaceOnNextKey = true;
            // When a focus change leaves neither field focused, the keypad keeps its last text and
            // limits.
            if (focused())
                syncKeyboard();
        };
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(SizeAdapter::w(24), SizeAdapter::w(kArrowHeight + 20), SizeAdapter::w(24),
                               SizeAdapter::w(20));
    column->setSpacing(SizeAdapter::w(16));
    // Each label above its field: side by side the labels left the fields too narrow to show
    // their values.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(SizeAdapter::w(16));
    grid->setVerticalSpacing(SizeAdapter::w(6));
    const CommonTextOptions labelOptions = CashierDialogOpener::textOptions(1);
    grid->addWidget(CommonText::of(Messages::text("str_zhekoujia"), 22, QColor(Theme::textDark), labelOptions), 0, 0);
    CommonRawKeyboardTextFieldOptions options = fieldOptions();
    // Both fields get the same options, so Enter in the rate field also confirms the price.
    options.enterKeyCallback = [this] { confirm(); };
    auto* priceField = new CommonRawKeyboardTextField(_price, options, this);
    priceField->setObjectName(QStringLiteral("priceField"));
    grid->addWidget(priceField, 1, 0);
    grid->addWidget(CommonText::of(Messages::text("str_zhekoulv"), 22, QColor(Theme::textDark), labelOptions), 0, 1);
    auto* rateRow = new QHBoxLayout;
    rateRow->setSpacing(SizeAdapter::w(8));
    auto* rateField = new CommonRawKeyboardTextField(_rate, options, this);
    rateField->setObjectName(QStringLiteral("rateField"));
    rateRow->addWidget(rateField, 1);
    rateRow->addWidget(CommonText::of(QStringLiteral("%"), 22, QColor(Theme::textDark), labelOptions));
    grid->addLayout(rateRow, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);

    NumberKeyBoardOptions keyboardOptions;
    keyboardOptions.bgColor = QColor(0xFFF0F2FA);
    keyboardOptions.integerPoint = kMaxIntegers;
    _keyboard = new NumberKeyBoardWidget(
        _keyboardController,
        [this](const QString& text) {
            // Keypad input is dropped while neither field has focus, as there is no field to
            // receive it.
            if (RawKeyboardTextFieldController* field = focused())
                field->setText(text);
        },
        kMaxDecimals, [this] { confirm(); }, keyboardOptions, this);
    column->addWidget(_keyboard, 1);
    // Typed keys follow the keypad's rules (the first replaces the value); a scanned code is
    // taken by neither field, nor does its Enter confirm.
    new QuantityScanCatcher(priceField, _price, scans, _keyboardController);
    // The move has to come last, because the catcher above still needs scans intact.
    new QuantityScanCatcher(rateField, _rate, std::move(scans), _keyboardController);

    _price->initFocus();
    _rate->initFocus();
    // The opening texts were set before the callbacks existed, so the keypad needs this first
    // sync.
    syncKeyboard();
}

// Null when neither field has focus, so callers must test the result before using it.
RawKeyboardTextFieldController* GoodsInfoEditPriceWidget::focused() const
{
    if (_price->hasFocus())
        return _price;
    if (_rate->hasFocus())
        return _rate;
    return nullptr;
}

void GoodsInfoEditPriceWidget::onPriceChanged()
{
    // While the rate has focus, this change came from onRateChanged() or must not disturb the
    // typing: rewriting the rate would alter the text under the user's cursor.
    if (_syncing || _rate->hasFocus() || _originalSellPrice == 0)
        return;
    // An empty price counts as 0, so clearing the field takes the rate to 0 instead of leaving the
    // old one. With an original price of 20, a price of 15 gives 15 / 20 * 100 = 75.
    const double price = SafeUtil::parseDouble(_price->text()).value_or(0);
    // When neither field has focus, as when a text is set from code, this flag alone keeps the
    // rate's textChanged from writing the price again.
    _syncing = true;
    _rate->setText(NumberUtil::fixed(
        ArithmeticComputor::multiply(ArithmeticComputor::divide(price, _originalSellPrice), 100, 2), 2));
    _syncing = false;
}

void GoodsInfoEditPriceWidget::onRateChanged()
{
    if (_syncing || _price->hasFocus() || _originalSellPrice == 0)
        return;
    // The reverse of onPriceChanged(): with an original price of 20, a rate of 75 gives 20 * 0.75
    // = 15, and an empty rate gives a price of 0.
    const double rate = SafeUtil::parseDouble(_rate->text()).value_or(0);
    _syncing = true;
    _price->setText(
        NumberUtil::money(ArithmeticComputor::multiply(_originalSellPrice, ArithmeticComputor::divide(rate, 100), 2)));
    _syncing = false;
}

void GoodsInfoEditPriceWidget::syncKeyboard()
{
    RawKeyboardTextFieldController* field = focused();
    // Without a focused field the keypad gets no text to work on, and below it gets zero decimals
    // and no integer limit.
    _keyboardController->dataSource = field ? std::optional(field->text()) : std::nullopt;
    if (!_keyboard)
        return;
    _keyboard->setLimits(field ? kMaxDecimals : 0, field ? std::optional(kMaxIntegers) : std::nullopt);
    _keyboard->update();
}

void GoodsInfoEditPriceWidget::confirm()
{
    // Reads the price field even if the user typed a rate, since onRateChanged() has already put
    // the result there. Unlike a quantity of 0 in the number overlay, a price of 0 goes through.
    const std::optional<double> price = SafeUtil::parseDouble(_price->text());
    if (!price) {
        ToastMan::show(Messages::text(QStringLiteral("str_price_required")), this);
        return;
    }
    if (_onConfirm)
        _onConfirm(*price);
}

void GoodsInfoEditPriceWidget::mousePressEvent(QMouseEvent* event)
{
    // Taps inside the box never reach the dim layer behind it.
    event->accept();
}

void GoodsInfoEditPriceWidget::paintEvent(QPaintEvent*)
{
    paintOverlayBox(this);
}

#include "moc_GoodsInfoEditPriceWidget.cpp"
