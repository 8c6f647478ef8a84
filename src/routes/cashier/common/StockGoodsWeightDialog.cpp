/*
 * Asks for the weight or the quantity of one goods and hands back a positive number, or none when
 * it is closed without one. The text in _textFieldController is the state everything follows:
 * keyboard, keypad and scale write to it, and its textChanged signal brings the keypad's copy and
 * the total up to date. show() creates the dialog and waits for its result; confirm() checks the
 * text and closes with the number. The stock flag decides between cost and selling price.
 */
#include "routes/cashier/common/StockGoodsWeightDialog.h"

#include "common/Constant.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/common/QuantityScanCatcher.h"
#include "routes/common/NativeStateController.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"
#include "utils/SafeUtil.h"
#include "widgets/CommonPadding.h"
#include "widgets/CommonText.h"
#include "widgets/CustomCard.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/input/CommonRawKeyboardTextField.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace {

// Both limits go to the text controller and to the keypad, so the two accept the same shapes:
// 12345.678 uses all the places there are.
constexpr int kWeightDecimals = 3;
constexpr int kWeightIntegers = 5;

QWidget* fixedBox(QWidget* child, double width, double height, const QColor& color, double radius, QWidget* parent)
{
    QWidget* card = CustomCard{child, radius, width, height, color}.build(parent);
    return card;
}

} // namespace

// Both controllers are children of the dialog and go away with it. They exist before any widget
// does, so initState() can use them whether or not the panels are built.
StockGoodsWeightDialog::StockGoodsWeightDialog(GoodsBean goodsBean, bool isStock, QWidget* parent)
    : BaseCenterDialog(false, parent)
    , _goodsBean(std::move(goodsBean))
    , _isStock(isStock)
    , _textFieldController(
          new RawKeyboardTextFieldController(kWeightDecimals, kWeightIntegers, QStringLiteral("price"), this))
    , _keyboardController(new NumberKeyBoardController(this))
{
    CashierDialogOpener::initImages();
}

QString StockGoodsWeightDialog::weightText(double weight)
{
    // The shortest text that reads back as the same double: 0.1 stays "0.1" without a tail of
    // binary digits.
    QString text = QString::number(weight, 'g', QLocale::FloatingPointShortest);
    // A whole number gets a decimal part, so 2 becomes "2.0". A text with an exponent, such as
    // 1e+20, or one reading nan or inf is left as it is, since ".0" behind it would not make a
    // number.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n'))
        && !text.contains(QLatin1Char('i')))
        text += QStringLiteral(".0");
    return text;
}

void StockGoodsWeightDialog::initState()
{
    BaseCenterDialog::initState();
    _textFieldController->focusChangedCallback = [this](bool) { syncKeyboard(); };
    _textFieldController->initFocus();
    // Every change, a key's, the keypad's, the scale's or the restoring of a scanned code,
    // leaves the keypad on the entry's text.
    connect(_textFieldController, &RawKeyboardTextFieldController::textChanged, this, [this] {
        syncKeyboard();
        refreshTotal();
    });
    // Counted goods stop here: a reading from the scale must not become a number of pieces.
    if (!_goodsBean.isWeighed())
        return;
    NativeStateController* scale = NativeStateController::current();
    // Without a scale controller the weight is typed in by hand.
    if (!scale)
        return;
    // The first keypad key after a reading types a new weight.
    connect(scale, &NativeStateController::weightChanged, this, [this](double weight) {
        _textFieldController->setText(weightText(weight));
        _keyboardController->replaceOnNextKey = true;
    });
    // The signal reports changes only, so a load already resting on the scale is read once here. A
    // reading of 0 leaves the entry empty, and the hint shows in its place.
    const double weight = scale->weight();
    _textFieldController->setText(weight != 0 ? weightText(weight) : QString());
    _keyboardController->replaceOnNextKey = weight != 0;
}

double StockGoodsWeightDialog::price() const
{
    // Stock work counts at cost, a sale at the selling price; a missing amount counts as 0.
    return (_isStock ? _goodsBean.commodityCost : _goodsBean.sellPrice).value_or(0.0);
}

QString StockGoodsWeightDialog::totalText() const
{
    const double entry = SafeUtil::stringToDouble(_textFieldController->text());
    // Rounded exactly: the binary value of 1.5 x 12.99 would print as 19.48.
    const double total = ArithmeticComputor::multiply(entry, price(), 2);
    // With 1.5 in the entry and a price of 12.99 the product 19.485 is shown as 19.49.
    return Constant::rmb_sysbol() + NumberUtil::money(total);
}

void StockGoodsWeightDialog::refreshTotal()
{
    // The label is null until buildEntryPanel() has run. A change before that is not lost, as the
    // label starts with totalText().
    if (_totalLabel)
        _totalLabel->setText(totalText());
}

void StockGoodsWeightDialog::syncKeyboard()
{
    // The keypad works on a text of its own; without this copy its next key would build on what
    // stood there before a typed key or a scale reading.
    _keyboardController->dataSource = _textFieldController->text();
    ++_keyBoardRefreshCount;
    if (_keyboard)
        _keyboard->update();
}

void StockGoodsWeightDialog::confirm()
{
    // Text that is no number takes the same way as 0 or less: a message appears and the dialog
    // stays open with the entry unchanged.
    const std::optional<double> number = SafeUtil::parseDouble(_textFieldController->text());
    // A tared scale can push a weight below 0; neither that nor 0 is a quantity.
    if (number && *number > 0) {
        // Passed as a double, the one result type that show() accepts.
        closeWith(*number);
        return;
    }
    // The message asks for a weight or for a quantity, to match the title and the caption of the
    // entry.
    ToastMan::show(
        Messages::text(_goodsBean.isWeighed() ? QStringLiteral("str_qsrspzl") : QStringLiteral("str_srspsltwo")), this);
}

QWidget* StockGoodsWeightDialog::buildChildWidget()
{
    auto* content = new QWidget;
    // Of the 918 units of width the goods card takes its fixed 331, and the entry panel stretches
    // over the other 587.
    SizeAdapter::bindFixedSize(content, 918, 775);
    content->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QWidget* left = buildGoodsPanel();
    left->setParent(content);
    row->addWidget(left);
    QWidget* right = buildEntryPanel();
    right->setParent(content);
    row->addWidget(right, 1);
    // Possible only now, because buildEntryPanel() creates the field. onBuildFinish() focuses it
    // once more when the dialog is up.
    _textField->setFocus();
    return content;
}

void StockGoodsWeightDialog::onBuildFinish()
{
    BaseCenterDialog::onBuildFinish();
    // Shown now: the keys (a keyboard's or a scanner's) go to the entry, not to the dialog.
    if (_textField)
        _textField->setFocus();
}

QWidget* StockGoodsWeightDialog::buildGoodsPanel()
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, SizeAdapter::w(48), 0, SizeAdapter::w(48));
    column->setSpacing(SizeAdapter::w(20));
    // This stretch and the one after the price share the spare height, which keeps the picture and
    // the texts in the middle.
    column->addStretch(1);

    auto* image = new NetworkImageWidget(258, 258, 20, _goodsBean.resUrl.value_or(QString()), panel);
    column->addWidget(image, 0, Qt::AlignHCenter);

    // Dashes stand in for a missing barcode, as they do for a missing name below, so the layout
    // keeps its rows.
    auto* barcode = CommonText::of(_goodsBean.barcode.value_or(QStringLiteral("--")), 26, Qt::white,
                                   CashierDialogOpener::textOptions(1, std::nullopt, Qt::AlignCenter));
    column->addWidget(fixedBox(barcode, 292, 63, QColor(Theme::primary), 10, panel), 0, Qt::AlignHCenter);

    auto* name = CommonText::of(_goodsBean.name.value_or(QStringLiteral("--")), 28, QColor(Theme::textDark),
                                CashierDialogOpener::textOptions(2, std::nullopt, Qt::AlignCenter), panel);
    // A long name's two lines keep their room: the column gives a label one line otherwise.
    SizeAdapter::bind(name, [name] {
        // The width goes first, because the height asked for in the next step depends on how the
        // name wraps at that width.
        name->setFixedWidth(SizeAdapter::w(292));
        name->setMinimumHeight(name->heightForWidth(name->width()));
    });
    column->addWidget(name, 0, Qt::AlignHCenter);

    // A price per kilogram only for weighed goods; a counted goods is priced by the piece.
    const QString priceLine = Constant::rmb_sysbol() + NumberUtil::money(price())
        + (_goodsBean.isWeighed() ? QStringLiteral("/kg") : QString());
    column->addWidget(
        CommonText::of(priceLine, 30, QColor(Theme::alertRed), CashierDialogOpener::textOptions(1), panel), 0,
        Qt::AlignHCenter);
    column->addStretch(1);

    // Only the width is fixed; the height is left to the row that holds the card.
    QWidget* card = CustomCard{panel, 10, 331, {}, Qt::white}.build();
    return card;
}

QWidget* StockGoodsWeightDialog::buildEntryPanel()
{
    const bool weighed = _goodsBean.isWeighed();
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(SizeAdapter::w(32), 0, SizeAdapter::w(32), SizeAdapter::w(32));
    column->setSpacing(SizeAdapter::w(16));

    // Title row with the close icon.
    auto* titleRow = new QWidget(panel);
    // At least the design's height, and room above a title on two lines: it never touches the
    // card's top edge.
    SizeAdapter::bind(titleRow, [titleRow] { titleRow->setMinimumHeight(SizeAdapter::w(88)); });
    auto* titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(0, SizeAdapter::w(20), 0, SizeAdapter::w(4));
    // The stretch gives the title all spare width and so holds the close icon at the right edge.
    titleLayout->addWidget(CommonText::of(Messages::text(weighed ? QStringLiteral("str_shangpingchenzhong")
                                                                 : QStringLiteral("str_srspsltwo")),
                                          32, QColor(Theme::textDark), CashierDialogOpener::textOptions(2, 600)),
                           1);
    // Closes without a value, which show() turns into no result.
    titleLayout->addWidget(CashierDialogOpener::closeIcon([this] { closeWith(); }, 40, titleRow));
    column->addWidget(titleRow);

    // Entry row.
    auto* entryRow = new QWidget(panel);
    auto* entryLayout = new QHBoxLayout(entryRow);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    entryLayout->setSpacing(SizeAdapter::w(16));
    auto* entryLabel
        = CommonText::of(Messages::text(weighed ? QStringLiteral("str_zhongliangm") : QStringLiteral("str_shuliangm")),
                         26, QColor(Theme::textDark), CashierDialogOpener::textOptions(1));
    entryLayout->addWidget(entryLabel);
    // The options are filled in completely before the field is created, since they are passed to
    // its constructor.
    CommonRawKeyboardTextFieldOptions options;
    options.backgroundColor = QColor(Theme::greyBox);
    options.unfocusedBorderColor = QColor(Theme::greyBox);
    options.contentPadding = DesignInsets{24, 0, 24, 0};
    options.height = 80;
    options.textStyle = TextStyle(32, QColor(Theme::primary));
    options.hintStyle = TextStyle(32, QColor(0xFF999999));
    options.hintText = QStringLiteral("0");
    options.textAlign = Qt::AlignLeft | Qt::AlignVCenter;
    // A person's Enter confirms as the keypad's does; a scanner's never reaches the entry.
    options.enterKeyCallback = [this] { confirm(); };
    // The field shares the dialog's controller with the keypad and the scale, so what is typed
    // here raises the same textChanged signal.
    _textField = new CommonRawKeyboardTextField(_textFieldController, options, entryRow);
    // A scanner types into the entry too: its codes never become a quantity. Typed keys follow
    // the keypad's rules, so a digit typed after a scale reading starts a new weight.
    new QuantityScanCatcher(_textField, _textFieldController, _onScan, _keyboardController);
    entryLayout->addWidget(_textField, 1);
    // Counted goods get a blank in place of the unit, so the entry box keeps its width.
    auto* unit = CommonText::of(weighed ? QStringLiteral("kg") : QStringLiteral(" "), 26, QColor(Theme::textDark),
                                CashierDialogOpener::textOptions(1));
    entryLayout->addWidget(unit);
    column->addWidget(entryRow);

    // Total row.
    auto* totalRow = new QWidget(panel);
    auto* totalLayout = new QHBoxLayout(totalRow);
    totalLayout->setContentsMargins(0, 0, 0, 0);
    totalLayout->setSpacing(SizeAdapter::w(16));
    auto* totalCaption = CommonText::of(Messages::text(_isStock ? "str_xiaojitwo" : "str_zongjia"), 26,
                                        QColor(Theme::textDark), CashierDialogOpener::textOptions(1));
    totalLayout->addWidget(totalCaption);
    // Starts from the text present now, which may already hold a scale reading; refreshTotal()
    // keeps it current from here on.
    _totalLabel = CommonText::of(totalText(), 32, QColor(Theme::textDark), CashierDialogOpener::textOptions(1));
    auto* totalInner = new QWidget;
    auto* totalInnerLayout = new QHBoxLayout(totalInner);
    DesignInsets{24, 0, 24, 0}.applyTo(totalInnerLayout);
    totalInnerLayout->addWidget(_totalLabel);
    // As high as the entry field, 80 units, and stretched like it, so the two boxes match.
    totalLayout->addWidget(CustomCard{totalInner, 6, {}, 80, QColor(Theme::greyBox)}.build(totalRow), 1);
    // The total carries its currency sign: the unit column stays, blank, so the boxes line up.
    auto* yuan = CommonText::of(QStringLiteral(" "), 26, QColor(Theme::textDark), CashierDialogOpener::textOptions(1));
    // The captions and the units keep their columns, as wide as their words need.
    SizeAdapter::bindSharedWidth({entryLabel, totalCaption}, 120);
    // Both labels exist by this point, which the shared width needs: each column is measured over
    // its two rows together.
    SizeAdapter::bindSharedWidth({unit, yuan}, 48);
    totalLayout->addWidget(yuan);
    column->addWidget(totalRow);

    // The keypad takes the height that the title, entry and total rows leave over.
    column->addWidget(buildKeypad(), 1);
    return CustomCard{panel, 10, {}, {}, Qt::white}.build();
}

QWidget* StockGoodsWeightDialog::buildKeypad()
{
    NumberKeyBoardOptions keyboardOptions;
    keyboardOptions.bgColor = QColor(0xFFF0F2FA);
    // Has to agree with the limit given to the text controller in the constructor; otherwise the
    // keypad could build a text the entry is not meant to hold.
    keyboardOptions.integerPoint = kWeightIntegers;
    // A key changes the controller's text and not the label. With a price of 12.99, the keys 1,
    // point and 5 leave "1.5" there, and textChanged then updates the keypad's copy and the total.
    _keyboard = new NumberKeyBoardWidget(
        _keyboardController, [this](const QString& text) { _textFieldController->setText(text); }, kWeightDecimals,
        [this] { confirm(); }, keyboardOptions);
    auto* keypadArea = new QWidget;
    auto* keypadLayout = new QVBoxLayout(keypadArea);
    DesignInsets{24, 24, 24, 24}.applyTo(keypadLayout);
    keypadLayout->addWidget(_keyboard);
    return CustomCard{keypadArea, 10, {}, {}, QColor(0xFFF7F8FC)}.build();
}

// The goods are taken by value and moved into the dialog, so the caller's object need not outlive
// the wait.
QCoro::Task<std::optional<double>> StockGoodsWeightDialog::show(QWidget* context, GoodsBean goodsBean, bool isStock,
                                                                ScanSink onScan)
{
    auto* dialog = new StockGoodsWeightDialog(std::move(goodsBean), isStock);
    // Set before the dialog is shown, because buildEntryPanel() passes it on to the scan catcher.
    dialog->_onScan = std::move(onScan);
    // The answer arrives as a value, and the dialog pointer is not used again after the wait.
    const QVariant result = co_await CashierDialogOpener::showForResult(context, dialog);
    if (result.typeId() == QMetaType::Double)
        co_return result.toDouble();
    co_return std::nullopt;
}

#include "moc_StockGoodsWeightDialog.cpp"
