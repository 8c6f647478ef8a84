/*
 * Shows one goods line of the table cart as a row that can be swiped to reveal an action button.
 * The constructor builds all the labels and icons once; setLine then fills them from a copy of the
 * line and returns early when nothing shown has changed. applySizes derives widths and the row's
 * height from that state, so it runs after each real change and from the size callback. Taps and
 * the action leave through onItemClick, onCheckClick and onSlideAction, which the owner sets and
 * which may be empty.
 */
#include "routes/cashier/restaurant/RestaurantGoodsItemWidget.h"

#include "common/Constant.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/cashier/retail/ShopCartGoodsItemWidget.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "utils/NumberUtil.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kStruckPrice(0xFFAEB3CB);
const QColor kHighlight(0xFFE8ECFC);
const QColor kArrow(0xFFE0E0E0);

// The labels let mouse events through, so a press on a text does not stop at the label.
QLabel* label(QWidget* parent, const char* name, double size, const QColor& color)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setTextFormat(Qt::PlainText); // names come from the server
    l->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    SizeAdapter::bindTextSize(l, size);
    return l;
}

// Changes a copy of the label's current font, so its size is kept.
void setStrike(QLabel* l, bool on)
{
    QFont f = l->font();
    f.setStrikeOut(on);
    l->setFont(f);
}

// Status 1 is checked out and 0 is ordered; any other value, or none, shows the icon for not
// ordered.
QString stateIcon(const GoodsBean& line)
{
    if (line.orderStatus == 1)
        return QStringLiteral("images/icon_relation_table_has_check_out.png");
    if (line.orderStatus == 0)
        return QStringLiteral("images/icon_relation_table_has_order.png");
    return QStringLiteral("images/icon_relation_table_no_order.png");
}

} // namespace

RestaurantGoodsItemWidget::RestaurantGoodsItemWidget(QWidget* parent) : SwipeActionRow(5, parent)
{
    setObjectName(QStringLiteral("tableRow"));
    _action = new QPushButton(this);
    _action->setObjectName(QStringLiteral("tableRowAction"));
    _action->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; }").arg(Theme::css(Theme::warning)));
    // The pane is told to close before the callback runs, since the callback may lead to this row
    // being rebound or hidden.
    connect(_action, &QPushButton::clicked, this, [this] {
        closePane();
        if (onSlideAction)
            onSlideAction(_goodsBean);
    });

    _content = new QWidget(this);
    _content->setObjectName(QStringLiteral("tableRowContent"));
    // Presses go through the content to the row itself; onTap then works out from the position
    // whether the check box was meant.
    _content->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The fill uses the palette's Window colour, which setLine changes to highlight the row.
    _content->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(_content);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    auto* main = new QHBoxLayout;
    main->setSpacing(0);
    _lead = new QWidget(_content);
    main->addWidget(_lead);
    _check = new QWidget(_content);
    _check->setObjectName(QStringLiteral("tableRowCheck"));
    auto* checkLayout = new QHBoxLayout(_check);
    checkLayout->setContentsMargins(0, 0, 0, 0);
    _checkIcon = new AssetIconWidget(QStringLiteral("images/icon_batch_un_select.png"), 20, std::nullopt, {}, _check);
    checkLayout->addWidget(_checkIcon, 0, Qt::AlignLeft | Qt::AlignVCenter);
    main->addWidget(_check, 0, Qt::AlignVCenter);

    main->addLayout(buildLines(), 1);
    main->addSpacing(SizeAdapter::w(20));
    main->addWidget(new AssetIconWidget(QStringLiteral("images/icon_right_arrow.png"), 14, kArrow, {}, _content));
    main->addSpacing(SizeAdapter::w(24));
    column->addLayout(main);

    // The order here has to match the texts array in setLine, which fills _extras by index.
    const char* extraNames[] = {"tableRowTax", "tableRowPractice", "tableRowAddOns", "tableRowRemark"};
    for (int i = 0; i < 4; ++i) {
        _extras[i] = label(_content, extraNames[i], 20, QColor(Theme::hintGrey));
        column->addWidget(_extras[i]);
    }
    column->addStretch(1);

    setSlidingParts(_content, _action);
    // Binding and the first setLine come last, because both reach the widgets created above. The
    // first setLine gives the row defined texts and sizes before a real line arrives.
    SizeAdapter::bind(this, [this, column] {
        column->setContentsMargins(0, SizeAdapter::w(16), 0, SizeAdapter::w(16));
        applySizes();
    });
    setLine(_goodsBean, false, false);
}

// Creates its widgets as children of _content, so _content must exist already. It returns the
// upper line with name and quantity and the lower one with discount, prices and total.
QVBoxLayout* RestaurantGoodsItemWidget::buildLines()
{
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    auto* first = new QHBoxLayout;
    _stateIcon = new AssetIconWidget(stateIcon(_goodsBean), 20, std::nullopt, {}, _content);
    _stateIcon->setObjectName(QStringLiteral("tableRowState"));
    first->addWidget(_stateIcon);
    _crossMark
        = new AssetIconWidget(QStringLiteral("images/icon_desk_goods_cross_out.png"), 25, std::nullopt, {}, _content);
    _crossMark->setObjectName(QStringLiteral("tableRowCrossMark"));
    first->addWidget(_crossMark);
    _name = label(_content, "tableRowName", 24, QColor(Theme::textDark));
    // The name takes the width that is left and is cut off when too long, so the quantity beside
    // it stays in view.
    _name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    first->addWidget(_name, 1);
    QLabel* times = label(_content, "tableRowTimes", 18, QColor(Theme::textDark));
    times->setText(QStringLiteral("x"));
    first->addWidget(times);
    _quantity = label(_content, "tableRowQuantity", 24, QColor(Theme::textDark));
    first->addWidget(_quantity);
    lines->addLayout(first);
    lines->addSpacing(10);

    auto* prices = new QHBoxLayout;
    _discount = label(_content, "tableRowDiscount", 20, QColor(Theme::hintGrey));
    // The discount keeps its whole text; the prices beside it give way.
    _discount->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    prices->addWidget(_discount, 10);
    auto* middle = new QHBoxLayout;
    middle->addStretch(1);
    _price = label(_content, "tableRowPrice", 20, QColor(Theme::textDark));
    middle->addWidget(_price);
    middle->addSpacing(6);
    _originalPrice = label(_content, "tableRowOriginalPrice", 20, QColor(Theme::textDark));
    middle->addWidget(_originalPrice);
    middle->addStretch(1);
    prices->addLayout(middle, 15);
    _total = label(_content, "tableRowTotal", 20, QColor(Theme::warning));
    _total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    prices->addWidget(_total, 10);
    lines->addLayout(prices);
    return lines;
}

// Checked out is tested before the type, so a checked-out line of type 2 is formatted with 3 and
// false, not 3 and true. Other lines use 0 and true. A missing number is read as 0.
QString RestaurantGoodsItemWidget::quantityText(const GoodsBean& line)
{
    const double number = line.number.value_or(0.0);
    if (line.orderStatus == 1)
        return NumberUtil::formatDoubleNumber(number, 3, false).value_or(QString());
    if (line.type == 2)
        return NumberUtil::formatDoubleNumber(number, 3, true).value_or(QString());
    return NumberUtil::formatDoubleNumber(number, 0, true).value_or(QString());
}

void RestaurantGoodsItemWidget::setLine(const GoodsBean& goodsBean, bool isBatch, bool showOrderStatus)
{
    // Every cart change rebinds every row: an unchanged one is left as it is.
    const QString language = Messages::text(QStringLiteral("str_zhekou"));
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    const bool taxesOn = config && config->isRate;
    // Whatever affects the row's look has to be part of this test, or a change to it would not be
    // drawn. On this return _goodsBean stays the earlier copy, and that is what goodsBean() and
    // the slide action hand out.
    if (_bound && isBatch == _isBatch && showOrderStatus == _showOrderStatus && language == _language
        && taxesOn == _taxesOn && CartRowTexts::sameShown(_goodsBean, goodsBean))
        return;
    _bound = true;
    _language = language;
    _taxesOn = taxesOn;
    _goodsBean = goodsBean;
    _isBatch = isBatch;
    _showOrderStatus = showOrderStatus;
    const CartRowTexts t = CartRowTexts::retail(_goodsBean);
    const bool out = checkedOut();
    // A checked-out line counts as 0 here, so it gets neither the cross mark nor the struck name.
    // With an alreadyCount of 2 on another line, both appear.
    const double already = out ? 0.0 : _goodsBean.alreadyCount.value_or(0.0);

    _checkIcon->setAsset(_goodsBean.isSelect == true ? QStringLiteral("images/icon_batch_select.png")
                                                     : QStringLiteral("images/icon_batch_un_select.png"));
    _check->setVisible(checkVisible());
    _stateIcon->setVisible(_showOrderStatus);
    if (_showOrderStatus)
        _stateIcon->setAsset(stateIcon(_goodsBean));
    _crossMark->setVisible(already != 0.0);
    _name->setText(t.name);
    if (_struckName != (already > 0.0)) {
        _struckName = already > 0.0;
        setStrike(_name, *_struckName);
    }
    _quantity->setText(quantityText(_goodsBean));
    _discount->setText(punctuation::captioned(Messages::text(QStringLiteral("str_zhekou")), t.discount));
    _price->setText(t.price);
    // When the prices differ, both are shown and the original one is struck and grey. When they
    // are equal, only the original price label is shown, unstruck and in the dark text colour.
    _price->setVisible(t.pricesDiffer);
    _originalPrice->setText(t.originalPrice);
    if (_struckPrice != t.pricesDiffer) {
        _struckPrice = t.pricesDiffer;
        setStrike(_originalPrice, t.pricesDiffer);
        _originalPrice->setStyleSheet(
            QStringLiteral("color: %1;").arg((t.pricesDiffer ? kStruckPrice : QColor(Theme::textDark)).name()));
    }
    _total->setText(Constant::rmb_sysbol() + t.total);
    const QString* texts[] = {&t.tax, &t.practice, &t.addOns, &t.remark};
    for (int i = 0; i < 4; ++i) {
        _extras[i]->setText(*texts[i]);
        _extras[i]->setVisible(!texts[i]->isEmpty());
    }
    // Must be set before applySizes below, which computes the row's height from it.
    _extraLines = t.extraLines();

    // Outside batch mode a ticked line is highlighted; in batch mode the check box tells.
    const bool highlight = !out && !_isBatch && _goodsBean.isSelect == true;
    if (_highlighted != highlight) {
        _highlighted = highlight;
        QPalette palette = _content->palette();
        palette.setColor(QPalette::Window, highlight ? kHighlight : QColor(Qt::white));
        _content->setPalette(palette);
    }
    // An ordered line offers str_tuicai, the others str_shanchu. A checked-out line cannot be
    // swiped, so its action is out of reach.
    _action->setText(
        Messages::text(_goodsBean.orderStatus == 0 ? QStringLiteral("str_tuicai") : QStringLiteral("str_shanchu")));
    setSwipeEnabled(!out);
    applySizes();
}

// With a check box the name starts at 20 + 50 = 70 units, without one at 48. The extra lines keep
// their 48 in both cases.
void RestaurantGoodsItemWidget::applySizes()
{
    _lead->setFixedWidth(SizeAdapter::w(checkVisible() ? 20 : 48));
    _check->setFixedSize(SizeAdapter::w(50), SizeAdapter::w(40));
    // isVisibleTo asks whether the label would show if _content did. isVisible would be false
    // while the row is hidden, and rows are bound before they are shown.
    for (QLabel* extra : _extras)
        extra->setContentsMargins(SizeAdapter::w(48), extra->isVisibleTo(_content) ? SizeAdapter::w(8) : 0,
                                  SizeAdapter::w(48), 0);
    // The height is fixed from the number of extra lines; placeContent follows because the sliding
    // parts have to fit the new height.
    setFixedHeight(SizeAdapter::w(CartRowTexts::designHeightFor(_extraLines)));
    placeContent();
}

// The press position is first mapped into _content, because the check box's geometry is relative
// to it and the content moves when swiped. A tap on the check box ends here even without a handler
// and does not count as a tap on the row.
void RestaurantGoodsItemWidget::onTap()
{
    // The check box takes its own taps; the rest of the row is the row's.
    if (checkVisible() && _check->geometry().contains(_content->mapFrom(this, pressPosition()))) {
        if (onCheckClick)
            onCheckClick();
        return;
    }
    if (onItemClick)
        onItemClick();
}

#include "moc_RestaurantGoodsItemWidget.cpp"
