// The left pane of the table cart page: the table name bar with the diner block and the
// invisible scanner field, the goods list by order group, and the totals.
#include "routes/cashier/restaurant/DeskShopCartPage.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/base/NestedRouteNavigator.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/TapArea.h"
#include "routes/cashier/common/CashierCommonWidget.h"
#include "routes/cashier/common/QuantityScanCatcher.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/restaurant/OrderGroupItemWidget.h"
#include "routes/common/UnknownAttempts.h"
#include "utils/NumberUtil.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/CustomTextButtonWidget.h"
#include "widgets/DashLine.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/input/RawKeyboardTextField.h"
#include "widgets/input/TextFieldController.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The literals read as 0xAARRGGBB, but QColor built from such a number ignores the alpha byte and
// is opaque. A see-through colour has to be given in another way, as the strip of the table-name
// button does with its fourth argument.
const QColor kBar(0xFF3A3D45);
const QColor kBarGrey(0xFFA0A3AB);
const QColor kDiscount(0xFF8C9BBF);

// Makes the labels of this pane. A label made without a parent gets one when its layout is
// attached to a widget, so it must end up in a layout.
QLabel* text(const char* name, double size, const QColor& color, QWidget* parent = nullptr)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText); // table names come from the server
    // Mouse events pass through to the widget below, so a tap on the table name or the diner count
    // reaches the tap area that holds the label.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // HexArgb keeps the alpha in the style sheet; the default form of name() would drop it.
    l->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
    SizeAdapter::bindTextSize(l, size);
    return l;
}

} // namespace

// The top bar stays outside navigator 7006, which wraps the goods list together with the totals. A
// pop-up in that navigator therefore leaves the table name and the diner block in reach, and they
// can close it again.
QWidget* DeskShopCartPage::buildLeftShopCartWidget()
{
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("tableCartPane"));
    pane->setAttribute(Qt::WA_StyledBackground);
    // The rule is tied to the object name; a bare background rule would be passed on to the child
    // widgets too. Renaming the widget means changing the selector with it.
    pane->setStyleSheet(QStringLiteral("QWidget#tableCartPane { background: white; }"));
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopBar());
    column->addWidget(NestedRouteNavigator::build(buildShopCartGoodsList(), kPopNavigatorId), 1);
    return pane;
}

// Three columns of equal stretch hold the name, the diner block and the scanner field, which keeps
// the diner block in the middle while the name beside it changes. The scan controller must exist
// before this runs, because the field is built on it.
QWidget* DeskShopCartPage::buildTopBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("tableTopBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("QWidget#tableTopBar { background: %1; }").arg(kBar.name()));
    SizeAdapter::bindFixedHeight(bar, 80);
    auto* grid = new QGridLayout(bar);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    auto* nameHolder = new QWidget(bar);
    _deskNameLayout = new QVBoxLayout(nameHolder);
    _deskNameLayout->setContentsMargins(0, 0, 0, 0);
    _deskName = new QWidget(nameHolder);
    _deskNameLayout->addWidget(_deskName);
    grid->addWidget(nameHolder, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(buildDinerBlock(), 0, 1, Qt::AlignCenter);

    // Takes the scanner's keys while the restaurant tab is current: a table rings no code, and
    // the cashier is told so rather than the code going unseen.
    RawKeyboardTextFieldOptions options;
    options.width = 120;
    options.height = 40;
    // Background, borders, cursor, hint and text are all transparent rather than the field being
    // hidden, since a hidden widget cannot hold the keyboard focus.
    options.backgroundColor = Qt::transparent;
    options.focusedBorderColor = Qt::transparent;
    options.unfocusedBorderColor = Qt::transparent;
    options.cursorColor = QColor(Qt::transparent);
    options.hintText = Messages::text(QStringLiteral("str_qstxm"));
    options.hintStyle = TextStyle(14, QColor(Qt::transparent));
    options.textStyle = TextStyle(14, QColor(Qt::transparent));
    _scanField = new RawKeyboardTextField(
        _scanController,
        [this] {
            // The text is looked at before it is cleared, and cleared in either case so that the
            // next scan starts from nothing. A submit with an empty field shows no message.
            const bool scanned = !_scanController->text().value_or(QString()).isEmpty();
            _scanController->setText(std::nullopt);
            if (scanned)
                QuantityScanCatcher::tellNotTaken(this, QStringLiteral("str_scan_not_at_table"));
        },
        options, bar);
    _scanField->setObjectName(QStringLiteral("tableScanField"));
    grid->addWidget(_scanField, 0, 2, Qt::AlignRight | Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    return bar;
}

// Builds one of two forms from the cart's state at this moment: a button for several tables, or
// the name above the area for a single one. It connects to nothing, so a later change shows only
// when refreshDeskName builds it anew. Without a cart it works on a default table and shows empty
// texts.
QWidget* DeskShopCartPage::buildDeskNameWidget()
{
    const DeskModel desk = _cart ? _cart->getCurDesk() : DeskModel{};
    if (_cart && _cart->deskList.size() > 1) {
        auto* button = new TapArea([this] { onDeskNameTap(); });
        button->setObjectName(QStringLiteral("tableNameButton"));
        button->setFill(QColor(Theme::primary));
        SizeAdapter::bindFixedHeight(button, 56);
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(SizeAdapter::w(20), 0, 0, 0);
        row->setSpacing(SizeAdapter::w(16));
        QLabel* name = text("tableName", 24, Qt::white, button);
        // Only a table whose isRelation is 1 shows its own name here; another value, or none,
        // shows the fixed text instead.
        name->setText(desk.isRelation == 1 ? desk.deskName.value_or(QString())
                                           : Messages::text(QStringLiteral("str_bintai")));
        row->addWidget(name);
        auto* strip = new TapArea({}, button);
        // The strip is a tap area of its own and would catch the press on the arrow; this lets the
        // press through to the button around it.
        strip->setAttribute(Qt::WA_TransparentForMouseEvents);
        strip->setFill(QColor(255, 255, 255, 50));
        SizeAdapter::bindFixedWidth(strip, 40);
        auto* arrow = new QHBoxLayout(strip);
        arrow->setContentsMargins(0, 0, 0, 0);
        arrow->addWidget(new AssetIconWidget(QStringLiteral("images/icon_arrow_01.png"), 20, std::nullopt, {}, strip),
                         0, Qt::AlignCenter);
        row->addWidget(strip);
        return button;
    }
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("tableNameBlock"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(SizeAdapter::w(24), 0, 0, 0);
    column->setSpacing(SizeAdapter::w(2));
    QLabel* name = text("tableName", 24, Qt::white, block);
    name->setText(desk.deskName.value_or(QString()));
    column->addWidget(name);
    QLabel* area = text("tableArea", 16, kBarGrey, block);
    area->setText(desk.areaName.value_or(QString()));
    column->addWidget(area);
    return block;
}

// Rebuilds the name only when something it shows has changed, so frequent refreshes don't replace
// a button under the cashier's finger. The old block loses its object name, so that a search by
// name finds the new one even before the old one is deleted.
void DeskShopCartPage::refreshDeskName()
{
    if (!_deskNameLayout || !_cart)
        return;
    const DeskModel& desk = _cart->getCurDesk();
    // The state joins everything buildDeskNameWidget depends on; a new input there must be added
    // here or its change goes unseen. Two tables with isRelation 1 and the name A1 without an area
    // give 2|1|A1|| and then the fixed text, which is included so that a change of language
    // rebuilds too. The last three texts go in with one arg call, so a table name containing %4 is
    // not itself filled in.
    const QString shown = QStringLiteral("%1|%2|%3|%4|%5")
                              .arg(_cart->deskList.size())
                              .arg(desk.isRelation.value_or(-1))
                              .arg(desk.deskName.value_or(QString()), desk.areaName.value_or(QString()),
                                   Messages::text(QStringLiteral("str_bintai")));
    if (shown == _deskNameShown)
        return;
    _deskNameShown = shown;
    QWidget* fresh = buildDeskNameWidget();
    // replaceWidget hands back the old layout item, which the caller owns. Deleting it frees the
    // item alone, not the old widget.
    delete _deskNameLayout->replaceWidget(_deskName, fresh);
    // The old block may be the one being tapped: it goes later.
    _deskName->setObjectName(QString());
    // The old block has left the layout but is still a child of the holder, so it would stay
    // visible with the new one until it is deleted.
    _deskName->hide();
    _deskName->deleteLater();
    _deskName = fresh;
}

// Builds the block once with an empty count; refreshDinerBlock fills in the number and decides
// whether block and arrow show.
QWidget* DeskShopCartPage::buildDinerBlock()
{
    _dinerBlock = new TapArea([this] { onDinerBlockTap(); });
    _dinerBlock->setObjectName(QStringLiteral("tableDinerBlock"));
    auto* column = new QVBoxLayout(_dinerBlock);
    column->setContentsMargins(SizeAdapter::w(12), SizeAdapter::w(8), SizeAdapter::w(12), 0);
    column->setSpacing(SizeAdapter::w(4));
    auto* row = new QHBoxLayout;
    row->setSpacing(SizeAdapter::w(8));
    QLabel* label = text("tableDinerLabel", 18, kBarGrey, _dinerBlock);
    label->setText(Messages::text(QStringLiteral("str_jiucanrenshu")));
    row->addWidget(label);
    _dinerCount = text("tableDinerCount", 20, Qt::white, _dinerBlock);
    row->addWidget(_dinerCount);
    column->addLayout(row);
    _pullDown = new AssetIconWidget(QStringLiteral("images/icon_restaurant_bill_pull_dwon.png"), 24, std::nullopt, {},
                                    _dinerBlock);
    _pullDown->setObjectName(QStringLiteral("tableDinerPullDown"));
    column->addWidget(_pullDown, 0, Qt::AlignHCenter);
    return _dinerBlock;
}

void DeskShopCartPage::refreshDinerBlock()
{
    if (!_dinerBlock || !_cart)
        return;
    const DeskModel& desk = _cart->getCurDesk();
    // Compared with true, so a table that does not carry the flag shows its diners; only a flagged
    // one hides the block.
    _dinerBlock->setVisible(desk.isRelationDeskFlag != true);
    // A count of 0 is treated like a missing one and falls back to the capacity: 3 diners at a
    // table for 4 show 3, 0 or no count shows 4, and with neither value the block shows 0.
    const qint64 diners = desk.dinersNum.value_or(0) != 0 ? *desk.dinersNum : desk.capacity.value_or(0);
    _dinerCount->setText(Messages::counted(QStringLiteral("str_wei"), {QString::number(diners)}));
    // The arrow shows only while the diner keypad is closed.
    _pullDown->setVisible(!_cart->isShowDinerKeyBoard());
}

// Stacks the member label, the list, the notice, the two marks, the cut line and the totals. Only
// the list has a stretch, so when a notice or mark appears the list gives up the height and the
// totals stay at the bottom.
QWidget* DeskShopCartPage::buildShopCartGoodsList()
{
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("tableGoodsColumn"));
    column->setAttribute(Qt::WA_StyledBackground);
    column->setStyleSheet(QStringLiteral("QWidget#tableGoodsColumn { background: white; }"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CashierCommonWidget::buildMemberInfoLabel());

    _goodsScroll = new QScrollArea(column);
    _goodsScroll->setObjectName(QStringLiteral("tableGoodsList"));
    _goodsScroll->setFrameShape(QFrame::NoFrame);
    _goodsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _goodsScroll->setWidgetResizable(true);
    auto* blocks = new QWidget;
    blocks->setObjectName(QStringLiteral("tableGoodsBlocks"));
    _blocksLayout = new QVBoxLayout(blocks);
    _blocksLayout->setContentsMargins(0, 0, 0, 0);
    _blocksLayout->setSpacing(0);
    // The stretch stays the last item and pushes the blocks to the top. refreshGoodsList counts on
    // it when it inserts new blocks before it.
    _blocksLayout->addStretch(1);
    _goodsScroll->setWidget(blocks);
    layout->addWidget(_goodsScroll, 1);
    layout->addWidget(buildUnreadNotice(column));
    // The mark is given a function rather than a key, because the page's sale can change while the
    // mark lives. Once the cart is gone the key is empty.
    _unknownMark = UnknownAttemptMark::ofSale([this] { return _cart ? _cart->saleKey() : QString(); },
                                              QStringLiteral("tableUnknownCartMark"), column);
    _unknownMark->setAlignment(Qt::AlignCenter);
    layout->addWidget(_unknownMark);
    _placeOrderMark = new UnknownAttemptMark([this] { return _cart && !_cart->heldPlaces().empty(); },
                                             QStringLiteral("tablePlaceOrderUnknownMark"), column,
                                             "str_unknown_attempts_mark_place_order");
    _placeOrderMark->setAlignment(Qt::AlignCenter);
    layout->addWidget(_placeOrderMark);

    // The dashed line between the list and the totals, with a notch at each edge.
    auto* cut = new QWidget(column);
    SizeAdapter::bindFixedHeight(cut, 24);
    auto* cutRow = new QHBoxLayout(cut);
    cutRow->setContentsMargins(0, 0, 0, 0);
    cutRow->setSpacing(0);
    auto* left = new AssetIconWidget(QStringLiteral("images/icon_banyuan_left.png"), 24, std::nullopt, {}, cut);
    SizeAdapter::bindFixedSize(left, 12, 24);
    cutRow->addWidget(left);
    cutRow->addWidget(new DashLine(1, QColor(0xFFDDDDDD), 8, cut), 1, Qt::AlignVCenter);
    auto* right = new AssetIconWidget(QStringLiteral("images/icon_banyuan_right.png"), 24, std::nullopt, {}, cut);
    SizeAdapter::bindFixedSize(right, 12, 24);
    cutRow->addWidget(right);
    layout->addWidget(cut);
    layout->addWidget(buildShopCartBottomInfo());
    return column;
}

QWidget* DeskShopCartPage::buildUnreadNotice(QWidget* parent)
{
    _unreadNotice = new QWidget(parent);
    _unreadNotice->setObjectName(QStringLiteral("tableUnreadNotice"));
    auto* row = new QVBoxLayout(_unreadNotice);
    SizeAdapter::bind(row, [row] {
        row->setContentsMargins(SizeAdapter::w(16), SizeAdapter::w(8), SizeAdapter::w(16), SizeAdapter::w(8));
        row->setSpacing(SizeAdapter::w(8));
    });
    QLabel* said = text("tableUnreadText", 18, QColor(Theme::warning), _unreadNotice);
    said->setWordWrap(true);
    said->setAlignment(Qt::AlignCenter);
    said->setText(Messages::text(QStringLiteral("str_table_order_unread")));
    row->addWidget(said);
    CustomTextButtonWidget again
        = CustomTextButtonWidget::outlined(Messages::text(QStringLiteral("str_table_read_again")), 56, 18);
    // A tap after the cart is gone does nothing. A tap during a read starts no second one, because
    // readVisit then waits for the read under way.
    again.onPressed = [this] {
        if (_cart)
            _cart->readAgain();
    };
    QWidget* button = again.build(_unreadNotice);
    button->setObjectName(QStringLiteral("tableReadAgain"));
    row->addWidget(button);
    // Built hidden, so the pane opens without it until a refresh shows it.
    _unreadNotice->hide();
    return _unreadNotice;
}

// Shows one block per table when the current table carries the relation flag, otherwise one block
// per order group of that table. With no current table, or one without groups, the count stays 0
// and all blocks hide. The cart is used unchecked here and in refreshTotals, so the caller must
// make sure it is alive.
void DeskShopCartPage::refreshGoodsList()
{
    const DeskModel* desk = _cart->curDesk();
    const bool tableView = desk && desk->isRelationDeskFlag == true;
    std::size_t count = 0;
    if (tableView)
        count = _cart->deskList.size();
    else if (desk && desk->orderGroups)
        count = desk->orderGroups->size();
    // Blocks are kept and rebound; extra ones only hide (one may hold the tapped row).
    while (_blocks.size() < count) {
        auto* block = new OrderGroupItemWidget;
        // The index is the number of blocks held so far, which is the place just before the
        // stretch: with two blocks the third goes in at 2 and the stretch moves to 3. It must be
        // read before the block is added to the vector.
        _blocksLayout->insertWidget(int(_blocks.size()), block);
        _blocks.push_back(block);
    }
    // The group branch may dereference the table and its groups, since outside the table view the
    // count is above 0 only when both exist.
    for (std::size_t i = 0; i < count; ++i) {
        if (tableView)
            _blocks[i]->setDesk(_cart->deskList[i], int(i), _cart->isBatch);
        else
            _blocks[i]->setGroup((*desk->orderGroups)[i], int(i), _cart->isBatch, _cart->collectsUnpaidOrder());
    }
    // With five blocks held and three groups to show, blocks 3 and 4 hide and wait for a longer
    // order.
    for (std::size_t i = count; i < _blocks.size(); ++i)
        _blocks[i]->hide();
}

// Lays out the captions and leaves pieces, amount and discount empty; refreshTotals fills them, so
// it has to run after this.
QWidget* DeskShopCartPage::buildShopCartBottomInfo()
{
    auto* bottom = new QWidget;
    bottom->setObjectName(QStringLiteral("tableTotals"));
    auto* column = new QVBoxLayout(bottom);
    SizeAdapter::bind(column, [column] {
        column->setContentsMargins(SizeAdapter::w(32), SizeAdapter::w(8), SizeAdapter::w(32), SizeAdapter::w(16));
    });
    auto* first = new QHBoxLayout;
    QLabel* total = text("tableTotalLabel", 20, QColor(Theme::hintGrey));
    total->setText(Messages::text(QStringLiteral("str_zongjim")));
    first->addWidget(total);
    _pieces = text("tablePieces", 20, QColor(0xFF333333));
    first->addWidget(_pieces);
    first->addStretch(1);
    QLabel* sum = text("tableSumLabel", 20, QColor(Theme::hintGrey));
    sum->setText(Messages::text(QStringLiteral("str_hejim")));
    first->addWidget(sum);
    _amount = text("tableAmount", 36, QColor(Theme::warning));
    first->addWidget(_amount);
    // The labels of the row were made without a parent; adding the row to the column makes them
    // children of the totals widget.
    column->addLayout(first);
    auto* second = new QHBoxLayout;
    second->addStretch(1);
    _discount = text("tableDiscount", 18, kDiscount);
    second->addWidget(_discount);
    column->addLayout(second);
    return bottom;
}

void DeskShopCartPage::refreshTotals()
{
    // A whole number of pieces, halves upwards; money with two decimals, no currency symbol.
    const double pieces = std::floor(_cart->goodsNumber + 0.5);
    // Rounded, 2.5 pieces show as 3 and 2.4 as 2. The fixed format without decimals matters for
    // large counts, as the default one would write 1234567 in exponent form.
    _pieces->setText(Messages::counted(QStringLiteral("str_jian"), {QString::number(pieces, 'f', 0)}));
    // Amount and discount are asked of the cart and not added up from the blocks, so the totals
    // don't depend on what the list shows.
    _amount->setText(NumberUtil::money(_cart->getOrderPaidAmount()));
    _discount->setText(punctuation::captioned(Messages::text(QStringLiteral("str_youhuii")),
                                              NumberUtil::money(_cart->getDiscountAmount())));
}
