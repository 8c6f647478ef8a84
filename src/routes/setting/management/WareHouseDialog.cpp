/*
 * Asks the user to confirm a stock-in and returns the chosen button with a remark. show() opens
 * the dialog and waits; initState() composes the remark from the shared cart, buildChildWidget()
 * lays out the cart's figures, and a button press goes through finish(), which closes the dialog
 * with a map that show() turns into a WareHouseResult. The remark must be composed before the
 * content is built, because the label copies it.
 */
#include "routes/setting/management/WareHouseDialog.h"

#include "languagepack/Messages.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/setting/management/StockCartForRetailController.h"
#include "utils/NumberUtil.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kWareHouseButtonFont = 20; // pixels, at every window size

} // namespace

WareHouseDialog::WareHouseDialog(QWidget* parent) : BaseCenterDialog(false, parent)
{
    setObjectName(QStringLiteral("WareHouseDialog"));
}

QCoro::Task<std::optional<WareHouseResult>> WareHouseDialog::show(QWidget* context)
{
    auto* dialog = new WareHouseDialog;
    const QVariant result = co_await CashierDialogOpener::showForResult(context, dialog);
    // finish() closes with a map, the close icon with no value. So a missing result means the
    // dialog was dismissed, while the cancel button still gives a result, with type 0.
    if (result.typeId() != QMetaType::QVariantMap)
        co_return std::nullopt;
    const QVariantMap map = result.toMap();
    co_return WareHouseResult{map.value(QStringLiteral("type")).toInt(),
                              map.value(QStringLiteral("remark")).toString()};
}

void WareHouseDialog::initState()
{
    BaseCenterDialog::initState();
    StockCartForRetailController* cart = StockCartForRetailController::instance();
    // Kept in a member so that the text shown and the text returned by finish() are the same, even
    // if the cart changes while the dialog is open.
    _remark = Messages::counted(QStringLiteral("str_zsprkc"),
                                {QString::number(cart->getGoodsType()), QString::number(cart->goodsList.size())});
}

QWidget* WareHouseDialog::buildRow(const QString& label, const QString& value, const char* name)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* left = CommonText::of(label, 26, QColor(Theme::textDark), CashierDialogOpener::textOptions(1));
    // Collected so that buildChildWidget() can give all captions one width; a row built after that
    // binding would not be in the list it was given.
    _captions << left;
    layout->addWidget(left);
    auto* right = CommonText::of(value, 26, QColor(Theme::textDark), CashierDialogOpener::textOptions(1));
    right->setObjectName(QString::fromLatin1(name));
    layout->addWidget(right, 1);
    return row;
}

QWidget* WareHouseDialog::buildChildWidget()
{
    // The figures below are turned into text here and are not connected to the cart's changes.
    StockCartForRetailController* cart = StockCartForRetailController::instance();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(SizeAdapter::w(40), SizeAdapter::w(20), SizeAdapter::w(40), SizeAdapter::w(32));
    column->setSpacing(SizeAdapter::w(20));

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(CommonText::of(Messages::text(QStringLiteral("str_warehouse_confirm_title")), 32,
                                       QColor(Theme::textDark), CashierDialogOpener::textOptions(1, 600)),
                        1);
    // Closes without a value, which show() reports as nullopt.
    QWidget* close = CashierDialogOpener::closeIcon([this] { closeWith(); }, 40, content);
    close->setObjectName(QStringLiteral("wareHouseClose"));
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    const QString kinds = QString::number(cart->getGoodsType());
    column->addWidget(buildRow(Messages::text(QStringLiteral("str_shangpinrukum")),
                               Messages::counted(QStringLiteral("str_zhongshangping"), {kinds}), "wareHouseKinds"));
    column->addWidget(
        buildRow(Messages::text(QStringLiteral("str_rukushuliang8")), cart->goodsNumberText(), "wareHouseNumber"));
    // Also the amount the record will carry.
    const QString amount = NumberUtil::money(cart->getTotalBuyAmount());
    column->addWidget(buildRow(Messages::text(QStringLiteral("str_rukujinem")),
                               Messages::text(QStringLiteral("str_money"), {amount}), "wareHouseAmount"));

    auto* remarkRow = new QHBoxLayout;
    auto* remarkLabel = CommonText::of(Messages::text(QStringLiteral("str_warehouse_remark_label")), 26,
                                       QColor(Theme::textDark), CashierDialogOpener::textOptions(1));
    // The remark's caption is the last of the four to join the list, so the shared width is bound
    // only after it.
    _captions << remarkLabel;
    // The captions keep one column, as wide as their words need.
    SizeAdapter::bindSharedWidth(_captions, 200);
    remarkRow->addWidget(remarkLabel);
    // Read only: the remark the record will carry, at its own size, wrapped where it is long.
    _remarkField = new QLabel(_remark, content);
    _remarkField->setObjectName(QStringLiteral("wareHouseRemark"));
    _remarkField->setWordWrap(true);
    _remarkField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SizeAdapter::bind(_remarkField, [field = _remarkField] {
        field->setMinimumHeight(SizeAdapter::w(60));
        field->setContentsMargins(SizeAdapter::w(12), SizeAdapter::w(6), SizeAdapter::w(12), SizeAdapter::w(6));
        // The inner string is filled in before it replaces %3, so its own %1 and %2 cannot be
        // mistaken for those of the outer one. The font size is kept at 1 or more, as a size of 0
        // would not be a usable pixel size.
        field->setStyleSheet(QStringLiteral("QLabel#wareHouseRemark { background: %1; border-radius: %2px; %3 }")
                                 .arg(Theme::css(Theme::greyBox))
                                 .arg(SizeAdapter::w(6))
                                 .arg(QStringLiteral("color: %1; font-size: %2px;")
                                          .arg(Theme::css(Theme::textDark))
                                          .arg(std::max(1, int(SizeAdapter::textSize(24))))));
    });
    remarkRow->addWidget(_remarkField, 1);
    column->addLayout(remarkRow);
    // Takes up the spare height, so the buttons stay at the bottom of the fixed-size content.
    column->addStretch(1);
    auto* buttons = buildButtons();
    column->addWidget(buttons);
    // Buttons whose words do not fit a third of the row each take a row of their own.
    SizeAdapter::bind(content, [content, buttons] {
        // The dialog's width less its two side margins and the two gaps between three buttons.
        // Unscaled that is 760 - 80 - 40 = 640, so 213 for each button.
        const int share = (SizeAdapter::w(760) - 2 * SizeAdapter::w(40) - 2 * SizeAdapter::w(20)) / 3;
        bool fit = true;
        for (const QPushButton* button : buttons->findChildren<QPushButton*>()) {
            QFont font = button->font();
            // Measured at the same constant that the style sheets in buildButtons() use; if the
            // two differed, the fit would be judged on another size than the one drawn.
            font.setPixelSize(kWareHouseButtonFont);
            // 24 is room around the words: at a share of 213, a text of 189 still fits and one of
            // 190 does not. A single text that is too wide is enough to stack all three buttons.
            fit = fit && QFontMetrics(font).horizontalAdvance(button->text()) + SizeAdapter::w(24) <= share;
        }
        if (auto* row = qobject_cast<QBoxLayout*>(buttons->layout()))
            row->setDirection(fit ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        // Stacking adds two more rows, each 70 high with a gap of 20, so the height goes from 560
        // to 740. Those numbers must follow the button height and the spacing set in
        // buildButtons().
        content->setFixedSize(SizeAdapter::w(760), SizeAdapter::w(fit ? 560 : 560 + 2 * (70 + 20)));
    });
    return content;
}

QWidget* WareHouseDialog::buildButtons()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(SizeAdapter::w(20));
    // The type is what the caller receives in WareHouseResult, so the numbers must match what the
    // caller tests for. primary only chooses the filled look.
    const struct {
        const char* key;
        const char* name;
        int type;
        bool primary;
    } buttons[] = {{"str_cancel", "wareHouseCancel", 0, false},
                   {"str_bcrkd", "wareHouseSave", 1, false},
                   {"str_shrkd", "wareHouseReview", 2, true}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(Messages::text(QString::fromLatin1(b.key)), row);
        button->setObjectName(QString::fromLatin1(b.name));
        SizeAdapter::bindFixedHeight(button, 70);
        button->setStyleSheet(b.primary ? QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                                         "border-radius: 8px; font-size: %2px; }")
                                              .arg(Theme::css(Theme::primary))
                                              .arg(kWareHouseButtonFont)
                                        : QStringLiteral("QPushButton { background: white; color: %1; border: 1px "
                                                         "solid %1; border-radius: 8px; font-size: %2px; }")
                                              .arg(Theme::css(Theme::primary))
                                              .arg(kWareHouseButtonFont));
        // Copied out of the table, since the click comes long after this function and its local
        // array are gone.
        const int type = b.type;
        connect(button, &QPushButton::clicked, this, [this, type] { finish(type); });
        layout->addWidget(button, 1);
    }
    return row;
}

// Every button ends here, cancel included: it is the caller that tells them apart by the type. The
// two keys must be the ones show() reads.
void WareHouseDialog::finish(int type)
{
    QVariantMap result;
    result.insert(QStringLiteral("type"), type);
    result.insert(QStringLiteral("remark"), _remark);
    closeWith(result);
}

#include "moc_WareHouseDialog.cpp"
