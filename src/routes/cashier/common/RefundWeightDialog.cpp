/*
 * Builds a card that takes one number and hands it to the awaiting caller. show creates the dialog
 * and returns the task of showForValue; buildChildWidget stacks title, entry field and keypad;
 * confirm and the close icon both end it through closeWith, the first with a number, the second
 * without. The goods type selects the wording and has no effect on how the number is read, and the
 * goods name is just displayed.
 */
#include "routes/cashier/common/RefundWeightDialog.h"

#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "utils/SafeUtil.h"
#include "widgets/CommonPadding.h"
#include "widgets/CommonText.h"
#include "widgets/CustomCard.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// A type that is not given does not equal 2, so weighed() is false and the texts are those for
// counted goods. Both kinds share the digit limits, so a count may have decimals too.
RefundWeightDialog::RefundWeightDialog(std::optional<qint64> goodsType, std::optional<QString> goodsName,
                                       QWidget* parent)
    : KeypadAmountDialog(kMaxIntegerDigits, kMaxDecimalDigits, QStringLiteral("price"), false, parent)
    , _goodsType(goodsType)
    , _goodsName(std::move(goodsName))
{
    setObjectName(QStringLiteral("RefundWeightDialog"));
    CashierDialogOpener::initImages();
}

QCoro::Task<std::optional<double>> RefundWeightDialog::show(QWidget* context, std::optional<qint64> goodsType,
                                                            std::optional<QString> goodsName)
{
    // show is not a coroutine itself: the name is moved into the dialog before the task is
    // returned, so nothing of the arguments has to outlive this call.
    auto* dialog = new RefundWeightDialog(goodsType, std::move(goodsName));
    return showForValue<double>(context, dialog);
}

// An empty field counts as 0 and so ends in the same hint as 0, 0.000 or a text that does not
// parse; the dialog then stays open for another try. 1.250 is read as 1.25 and closes it.
void RefundWeightDialog::confirm()
{
    const QString text = textFieldController()->text();
    const std::optional<double> number = text.isEmpty() ? std::optional<double>(0.0) : SafeUtil::parseDouble(text);
    if (number && *number != 0) {
        closeWith(*number);
        return;
    }
    // The same hint for weighed and counted goods.
    ToastMan::show(Messages::text("str_srspzl"), this);
}

QWidget* RefundWeightDialog::buildChildWidget()
{
    QVBoxLayout* column = cardColumn(608, 680);
    QWidget* content = column->parentWidget();
    // The title sits outside the padded body, so its divider is not shortened by the body's
    // insets.
    column->addWidget(buildTitle(content));
    auto* body = new QWidget(content);
    auto* bodyColumn = new QVBoxLayout(body);
    DesignInsets{32, 24, 32, 32}.applyTo(bodyColumn);
    bodyColumn->setSpacing(SizeAdapter::w(12));
    bodyColumn->addWidget(buildWeightLabel(body));
    auto* name = CommonText::of(_goodsName.value_or(QString()), 22, QColor(0xFF999999),
                                CashierDialogOpener::textOptions(1), body);
    name->setObjectName(QStringLiteral("refundWeightGoodsName"));
    bodyColumn->addWidget(name);
    // The stretch gives the keypad the height that the entry box and the name leave over.
    bodyColumn->addWidget(buildKeyBoard(body), 1);
    column->addWidget(body, 1);
    return CustomCard{content, 12, {}, {}, Qt::white}.build();
}

QWidget* RefundWeightDialog::buildTitle(QWidget* parent)
{
    auto* row = new QWidget(parent);
    SizeAdapter::bindFixedHeight(row, 88);
    auto* layout = new QHBoxLayout(row);
    DesignInsets{32, 0, 24, 0}.applyTo(layout);
    // Two lines where the title is longer than the card is wide ("Enter the quantity of products").
    auto* title = CommonText::of(Messages::text(weighed() ? "str_srspzl" : "str_srspsltwo"), 30,
                                 QColor(Theme::textDark), CashierDialogOpener::textOptions(2, 600), row);
    title->setObjectName(QStringLiteral("refundWeightTitle"));
    layout->addWidget(title, 1);
    // closeWith without a value gives the caller of show an empty optional, which keeps a
    // cancelled dialog distinct from a number.
    QWidget* close = CashierDialogOpener::closeIcon([this] { closeWith(); }, 40, row);
    close->setObjectName(QStringLiteral("refundWeightClose"));
    layout->addWidget(close);
    // The frame stacks the row, 88 design units high, and a divider of one unscaled pixel; inside
    // the row the divider would stand beside the title instead of below it.
    auto* frame = new QWidget(parent);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    row->setParent(frame);
    column->addWidget(row);
    auto* divider = new QWidget(frame);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #EEEEEE;"));
    column->addWidget(divider);
    return frame;
}

QWidget* RefundWeightDialog::buildWeightLabel(QWidget* parent)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    DesignInsets{24, 0, 24, 0}.applyTo(row);
    auto* label = CommonText::of(Messages::text(weighed() ? "str_shangpingzhongliang" : "str_shangpingshuliang"), 26,
                                 QColor(Theme::textDark), CashierDialogOpener::textOptions(1), box);
    label->setObjectName(QStringLiteral("refundWeightLabel"));
    row->addWidget(label);
    CommonRawKeyboardTextFieldOptions options;
    // Background and both border colours equal the card's, so label and field look like one box
    // and gaining the focus changes no border.
    options.backgroundColor = QColor(Theme::greyBox);
    options.unfocusedBorderColor = QColor(Theme::greyBox);
    options.focusedBorderColor = QColor(Theme::greyBox);
    options.height = 80;
    options.textStyle = TextStyle(30, QColor(Theme::primary));
    options.hintStyle = TextStyle(30, QColor(0xFF999999));
    // A hint is not text: confirming while it shows reads an empty field, hence 0.
    options.hintText = QStringLiteral("0.00");
    options.textAlign = Qt::AlignRight | Qt::AlignVCenter;
    CommonRawKeyboardTextField* field = buildField(options, box);
    field->setObjectName(QStringLiteral("refundWeightField"));
    row->addWidget(field, 1);
    return CustomCard{box, 8, {}, 88, QColor(Theme::greyBox)}.build(parent);
}

QWidget* RefundWeightDialog::buildKeyBoard(QWidget* parent)
{
    NumberKeyBoardOptions keyboardOptions;
    keyboardOptions.bgColor = QColor(0xFFF0F2FA);
    NumberKeyBoardWidget* keypad = buildKeyboard(keyboardOptions, parent);
    keypad->setObjectName(QStringLiteral("refundWeightKeyboard"));
    return keypad;
}

#include "moc_RefundWeightDialog.cpp"
