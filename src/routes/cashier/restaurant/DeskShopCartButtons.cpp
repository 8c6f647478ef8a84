// The operation column of the table cart page, its enabling rules and what its buttons do.
#include "routes/cashier/restaurant/DeskShopCartPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/TapArea.h"
#include "routes/cashier/common/CashierCommonWidget.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/retail/ShoppingGuideDialog.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/member/MemberController.h"
#include "routes/common/UnknownAttempts.h"
#include "utils/MLog.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kDeskShopCartButtonsPlace = QStringLiteral("DeskShopCartPage");
// Colours are written as alpha, red, green, blue. An alpha of AA is 170 of 255, about two thirds
// opaque; the dimmed place order colour is opaque and darker instead.
constexpr QRgb kPreCheckout = 0xFF07C160;
constexpr QRgb kPreCheckoutOff = 0xAA07C160;
constexpr QRgb kPlaceOrder = 0xFF3377FF;
constexpr QRgb kPlaceOrderOff = 0xFF2459BD;
constexpr QRgb kSettle = 0xFFFF483A;
constexpr QRgb kSettleOff = 0xAAFF483A;
constexpr QRgb kDimmedText = 0x48FFFFFF;

// What the shell installs for the table cart's member and table tiles.
struct DeskOpeners {
    // Both openers are empty until one is installed, so a caller tests them before the call.
    DeskShopCartPage::MemberDialogOpener memberDialog;
    DeskShopCartPage::TableSelectionOpener tableSelection;
};

// Created at the first call, so an opener can be installed before any page exists. All table cart
// pages share this one instance.
DeskOpeners& deskOpeners()
{
    static DeskOpeners openers;
    return openers;
}

// Without a cached configuration the salesman tile stays hidden.
bool salesmanShown()
{
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    return config && config->enableDaogou();
}

// An empty optional matches nothing, so a rule built on this treats an unknown status as not
// allowed: status 2 is found in 1, 2, 3, a missing one is not.
bool anyOf(std::optional<qint64> value, std::initializer_list<qint64> values)
{
    return value && std::find(values.begin(), values.end(), *value) != values.end();
}

// The tiles' column: 8 between tiles, no margin.
QVBoxLayout* tileColumn(QWidget* holder)
{
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(SizeAdapter::w(8));
    return layout;
}

// Hands back the same widget, so a tile can be named inside the call that adds it to a layout.
QWidget* named(QWidget* tile, const char* name)
{
    tile->setObjectName(QString::fromLatin1(name));
    return tile;
}

// Takes disabled, the opposite of the enabling rules, so callers negate those. The text is passed
// as a message key and translated here, at the time the tile is built.
QWidget* tableTile(const char* name, bool disabled, const char* disabledIcon, const char* icon, const char* textKey,
                   std::function<void()> onTap, std::optional<QColor> colour = std::nullopt,
                   std::optional<QColor> disabledColour = std::nullopt)
{
    return named(CashierCommonWidget::buildRestaurantOperationButton(
                     colour, disabled, QString::fromLatin1(disabledIcon), QString::fromLatin1(icon), std::move(onTap),
                     Messages::text(QString::fromLatin1(textKey)), disabledColour, {},
                     CashierCommonWidget::DisabledTile::Dimmed),
                 name);
}

// A tall button in one colour with its text centred, on two lines where one is too narrow;
// always tappable.
QWidget* colourButton(const char* name, QRgb colour, QRgb textColour, const QString& label, double height,
                      std::function<void()> onTap)
{
    auto* button = new TapArea(std::move(onTap));
    button->setObjectName(QString::fromLatin1(name));
    // fromRgba() keeps the alpha of the colour; the plain QColor constructor would ignore it and
    // show the dimmed colours at full strength.
    button->setFill(QColor::fromRgba(colour));
    SizeAdapter::bindFixedHeight(button, height);
    auto* layout = new QVBoxLayout(button);
    layout->setContentsMargins(0, 0, 0, 0);
    CommonTextOptions options;
    options.maxLines = 2;
    options.textAlign = Qt::AlignCenter;
    auto* text = CommonText::of(label, 28, QColor::fromRgba(textColour), options, button);
    text->setObjectName(QStringLiteral("buttonText"));
    layout->addWidget(text);
    // The label is a child widget, so the button itself has to be given its text for accessibility
    // tools.
    button->setAccessibleName(label);
    return button;
}

} // namespace

void DeskShopCartPage::setMemberDialogOpener(MemberDialogOpener opener)
{
    deskOpeners().memberDialog = std::move(opener);
}

void DeskShopCartPage::setTableSelectionOpener(TableSelectionOpener opener)
{
    deskOpeners().tableSelection = std::move(opener);
}

// A change needs a cart with a single table of status 1, 2 or 3. One table of status 2 may change;
// after a merge the list holds more than one and the tile goes off.
bool DeskShopCartPage::changeDeskEnabled(const std::vector<DeskModel>& deskList, const DeskModel& current)
{
    if (deskList.size() > 1)
        return false;
    return anyOf(current.status, {1, 2, 3});
}

bool DeskShopCartPage::mergeDeskEnabled(const DeskModel& current)
{
    if (anyOf(current.isRelation, {1, 2, 3}))
        return false;
    // Reached with isRelation 0, empty or another value. Only 0 brings the status into play: an
    // empty optional differs from 0, so a table without the field passes whatever its status is.
    return current.isRelation != 0 || anyOf(current.status, {1, 2});
}

// Unlike the merge, this stays on for isRelation 1 and 3, because the same tile then cancels the
// joint group. A merged table, 2, is refused, and with 0 the status decides.
bool DeskShopCartPage::joinDeskEnabled(const DeskModel& current)
{
    if (current.isRelation == 2)
        return false;
    return current.isRelation != 0 || anyOf(current.status, {1, 2, 3});
}

// Asks up to two questions, about the order and then about the sale; a refusal of the first skips
// the second. True means that the page still exists and both were passed.
QCoro::Task<bool> DeskShopCartPage::mayLeaveTable()
{
    // A table whose Place order or payment got no answer is asked about first; it stays listed.
    QPointer<DeskShopCartPage> self(this);
    const QString placed = _cart ? _cart->placeOrderKey() : QString();
    const bool leaveOrder
        = co_await unknownattempts::mayLeave(this, placed, "str_unknown_attempts_ask_leave_table_order");
    if (!self || !leaveOrder)
        co_return false;
    // Read only now, as the cart may have changed or gone while the first question was open.
    const QString sale = _cart ? _cart->saleKey() : QString();
    const bool go = co_await unknownattempts::mayLeave(this, sale, "str_unknown_attempts_ask_leave_table");
    co_return self&& go;
}

// Leaves after the questions of mayLeaveTable(). Page and cart are tested again, because either
// can disappear while a question is open.
QCoro::Task<> DeskShopCartPage::leaveTable()
{
    QPointer<DeskShopCartPage> self(this);
    const bool go = co_await mayLeaveTable();
    if (self && go && _cart)
        _cart->goBackCheck({}, true);
}

QCoro::Task<> DeskShopCartPage::openTableSelectionAsked(int mode)
{
    QPointer<DeskShopCartPage> self(this);
    // A table operation moves the order: one that could not be read is read first.
    if (_cart && _cart->orderUnread()) {
        // Starts again from openTableSelection() once the order is read, so the questions about
        // leaving are asked against the state of that moment. The callback can outlive this task
        // and the page, hence the guarded pointer.
        _cart->whenRead([self, mode] {
            if (self)
                self->openTableSelection(mode);
        });
        co_return;
    }
    const bool go = co_await mayLeaveTable();
    if (self && go)
        afterSave([this, mode] {
            if (deskOpeners().tableSelection)
                deskOpeners().tableSelection(this, mode);
            else
                MLog::d(kDeskShopCartButtonsPlace, QStringLiteral("tableSelection"),
                        QStringLiteral("none installed for mode %1").arg(mode));
        });
}

// Builds the frame of the column: the leave tile on top, a scrolling part that takes the spare
// height, and a fixed part at the bottom. The two parts start with empty placeholder widgets,
// which refreshButtons() swaps for real buttons. The leave tile lies outside both and is never
// rebuilt by it.
QWidget* DeskShopCartPage::buildOperationButtonGroup()
{
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("tableOperations"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    SizeAdapter::bind(layout, [layout] { layout->setSpacing(SizeAdapter::w(8)); });
    layout->addWidget(named(CashierCommonWidget::buildCashierOperationButton(
                                QColor(Theme::darkBar), QStringLiteral("images/icon_back_table_list.png"),
                                [this] { startDetached(leaveTable(), this, QStringLiteral("leaveTable")); },
                                Messages::text(QStringLiteral("str_zuotaicaozuo"))),
                            "tileLeave"));

    auto* scroll = new QScrollArea(column);
    scroll->setObjectName(QStringLiteral("tableOperationScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* scrolled = new QWidget;
    _scrollButtonsLayout = new QVBoxLayout(scrolled);
    _scrollButtonsLayout->setContentsMargins(0, 0, 0, 0);
    _scrollButtons = new QWidget(scrolled);
    _scrollButtonsLayout->addWidget(_scrollButtons);
    // Takes the height that is left over, so a few tiles stay together at the top.
    _scrollButtonsLayout->addStretch(1);
    scroll->setWidget(scrolled);
    layout->addWidget(scroll, 1);

    auto* bottom = new QWidget(column);
    _bottomButtonsLayout = new QVBoxLayout(bottom);
    _bottomButtonsLayout->setContentsMargins(0, 0, 0, 0);
    _bottomButtons = new QWidget(bottom);
    _bottomButtonsLayout->addWidget(_bottomButtons);
    layout->addWidget(bottom);
    return column;
}

QString DeskShopCartPage::buttonsState() const
{
    // Everything the column shows; it is rebuilt only when this changes.
    const DeskModel& desk = _cart->getCurDesk();
    // One bit for each condition that the buttons show. With goods in the cart, some of them
    // ordered, and all else false, bits 1 and 14 give 2 + 16384 = 16386. A button that comes to
    // depend on something new needs a bit here, or it keeps its old look. The cart must exist.
    const int flags = int(_cart->isBatch) | int(_cart->goodsNumber != 0) << 1
        | int(_cart->selectUnOrderGoodsCount >= 1 && _cart->selectOrderedGoodsCount == 0) << 2
        | int(_cart->selectOrderedGoodsCount >= 1 && _cart->selectUnOrderGoodsCount == 0) << 3
        | int(_cart->isCanCrossOut()) << 4 | int(_cart->isCanRomoveOrder()) << 5
        | int(changeDeskEnabled(_cart->deskList, desk)) << 6 | int(mergeDeskEnabled(desk)) << 7
        | int(joinDeskEnabled(desk)) << 8 | int(anyOf(desk.isRelation, {1, 3})) << 9 | int(salesmanShown()) << 10
        | int(_cart->isCanEditGoods()) << 11 | int(_cart->isCanCrossOutOrCancel()) << 12
        | int(_cart->isCanCrossOutCancel()) << 13 | int(_cart->orderedGoodsCount != 0) << 14
        | int(_cart->unOrderGoodsCount != 0) << 15;
    // A translated text is added so that a change of language changes the state too and the labels
    // are rebuilt.
    return QString::number(flags) + Messages::text(QStringLiteral("str_piliang"));
}

// Builds the tiles for the present mode: batch mode offers the actions on the selected goods,
// normal mode those on the table and its order. The callbacks hold a guarded pointer to the cart,
// as a tile may live longer than the cart does.
QWidget* DeskShopCartPage::buildScrollingButtons()
{
    auto* holder = new QWidget;
    QVBoxLayout* layout = tileColumn(holder);
    DeskShopCartController* cart = _cart;
    QPointer<DeskShopCartController> c(cart);
    layout->addWidget(tableTile("tileBatch", cart->goodsNumber == 0, "images/icon_batch_disable.png",
                                "images/icon_batch.png", cart->isBatch ? "str_quxiaopiliang" : "str_piliang",
                                [this] { onBatchTap(); }));
    if (cart->isBatch) {
        layout->addWidget(
            tableTile("tileDelete", !(cart->selectUnOrderGoodsCount >= 1 && cart->selectOrderedGoodsCount == 0),
                      "images/icon_batch_delete_disable.png", "images/icon_batch_delete.png", "str_shanchu", [c] {
                          if (c)
                              startDetached(c->removeAllGoods(2), c.data(), QStringLiteral("removeAllGoods"));
                      }));
        layout->addWidget(tableTile(
            "tileReturn", !(cart->selectOrderedGoodsCount >= 1 && cart->selectUnOrderGoodsCount == 0),
            "images/icon_batch_refund_food_disable.png", "images/icon_batch_refund_food.png", "str_tuicai", [c] {
                if (c)
                    startDetached(c->removeAllGoods(1), c.data(), QStringLiteral("removeAllGoods"));
            }));
        layout->addWidget(tableTile("tileCrossOut", !cart->isCanCrossOut(), "images/icon_chedan_disable.png",
                                    "images/icon_chedan.png", "str_desk_goods_cross_out", [c] {
                                        if (c)
                                            c->crossOutDeskGoods({}, 1);
                                    }));
        return holder;
    }
    const DeskModel desk = cart->getCurDesk();
    layout->addWidget(tableTile("tileCancelOrder", !cart->isCanRomoveOrder(), "images/icon_chedan_disable.png",
                                "images/icon_chedan.png", "str_chedan", [c] {
                                    if (c)
                                        c->cancelOrder();
                                }));
    layout->addWidget(tableTile("tileChangeTable", !changeDeskEnabled(cart->deskList, desk),
                                "images/icon_change_table_disable.png", "images/icon_change_table.png", "str_zhuantai",
                                [this] { onChangeDeskTap(); }));
    layout->addWidget(tableTile("tileMergeTable", !mergeDeskEnabled(desk), "images/icon_merge_table_disable.png",
                                "images/icon_merge_table.png", "str_bintai", [this] { onMergeDeskTap(); }));
    layout->addWidget(tableTile("tileJoinTable", !joinDeskEnabled(desk), "images/icon_relation_table_disable.png",
                                "images/icon_relation_table.png",
                                anyOf(desk.isRelation, {1, 3}) ? "str_quxiaoliantai" : "str_dinner_table_relation_desk",
                                [this] { onJoinDeskTap(); }));
    // Its visibility is part of buttonsState(), so the tile appears or goes at the next refresh
    // after the setting has changed.
    if (salesmanShown())
        layout->addWidget(named(CashierCommonWidget::buildCashierOperationButton(
                                    QColor(Theme::darkBar), QStringLiteral("images/icon_server.png"),
                                    [this] { onSalesmanTap(); }, Messages::text(QStringLiteral("str_daogouyuan"))),
                                "tileSalesman"));
    layout->addWidget(tableTile("tileEdit", !cart->isCanEditGoods(), "images/icon_chedan_disable.png",
                                "images/icon_chedan.png", "str_desk_goods_edit", [c] {
                                    if (c)
                                        startDetached(c->editSelectedGoods(), c.data(),
                                                      QStringLiteral("editSelectedGoods"));
                                }));
    // Crossing out comes first: the cancel label shows only when the selection can be cancelled
    // and not crossed out. onCrossOutOrCancelTap() decides in the same order, so the label matches
    // the action.
    const bool cancelCrossOut = cart->isCanCrossOutOrCancel() && !cart->isCanCrossOut();
    layout->addWidget(tableTile("tileCrossOutOrCancel", !cart->isCanCrossOutOrCancel(),
                                "images/icon_chedan_disable.png", "images/icon_chedan.png",
                                cancelCrossOut ? "str_desk_goods_cross_out_cancel" : "str_desk_goods_cross_out",
                                [this] { onCrossOutOrCancelTap(); }));
    return holder;
}

// Builds the fixed part. Place order and settle are dimmed by colour alone and pass each tap to
// the cart, so it is the cart that deals with a tap when there is nothing to order or settle.
QWidget* DeskShopCartPage::buildBottomButtons()
{
    auto* holder = new QWidget;
    QVBoxLayout* layout = tileColumn(holder);
    DeskShopCartController* cart = _cart;
    QPointer<DeskShopCartController> c(cart);
    layout->addWidget(tableTile(
        "tilePreCheckout", cart->orderedGoodsCount == 0, "images/icon_cashier_pre_payment_btn_disable.png",
        "images/icon_cashier_pre_payment_btn.png", "str_yujiezhang", [this] { onPreCheckoutTap(); },
        QColor::fromRgba(kPreCheckout), QColor::fromRgba(kPreCheckoutOff)));
    layout->addWidget(named(CashierCommonWidget::buildCashierOperationButton(
                                QColor(Theme::amber), QStringLiteral("images/icon_huiyuan.png"),
                                [this] { onMemberTap(); }, Messages::text(QStringLiteral("str_huiyuan"))),
                            "tileMember"));
    const bool unOrdered = cart->unOrderGoodsCount != 0;
    layout->addWidget(colourButton("tilePlaceOrder", unOrdered ? kPlaceOrder : kPlaceOrderOff,
                                   unOrdered ? 0xFFFFFFFF : kDimmedText, Messages::text(QStringLiteral("str_xiadan")),
                                   100, [c] {
                                       if (c)
                                           c->placeOrder();
                                   }));
    const bool goods = cart->goodsNumber != 0;
    layout->addWidget(colourButton("tileSettle", goods ? kSettle : kSettleOff, goods ? 0xFFFFFFFF : kDimmedText,
                                   Messages::text(QStringLiteral("str_jiesuan")), 100, [c] {
                                       if (c)
                                           c->settle();
                                   }));
    return holder;
}

// Rebuilds both parts when buttonsState() differs from the state shown last, and otherwise does
// nothing, which makes it cheap to call after any change of the cart. Without the layouts or the
// cart it returns, so it may be called before the column is built.
void DeskShopCartPage::refreshButtons()
{
    if (!_scrollButtonsLayout || !_cart)
        return;
    const QString state = buttonsState();
    if (state == _buttonsShown)
        return;
    _buttonsShown = state;
    // The old buttons may hold the one being tapped: they leave now and go later.
    const std::pair<QVBoxLayout*, QWidget**> parts[]
        = {{_scrollButtonsLayout, &_scrollButtons}, {_bottomButtonsLayout, &_bottomButtons}};
    // The second element points to the member that holds the current widget, so the loop can store
    // the new one there for the next refresh.
    for (const auto& [layout, widget] : parts) {
        QWidget* fresh = layout == _scrollButtonsLayout ? buildScrollingButtons() : buildBottomButtons();
        // replaceWidget() returns the layout item of the old widget and leaves it to the caller,
        // hence the delete. The old widget itself is not deleted by this; it remains a child of
        // the page until its deferred deletion.
        delete layout->replaceWidget(*widget, fresh);
        (*widget)->hide();
        (*widget)->deleteLater();
        *widget = fresh;
        fresh->show();
    }
}

void DeskShopCartPage::onBatchTap()
{
    if (!_cart)
        return;
    _cart->isBatch = !_cart->isBatch;
    // Called on entering and on leaving batch mode, so goods picked in one mode are not acted on
    // in the other.
    _cart->cleanAllGoodsSelectStatus(true);
}

// Runs next once the cart reports that its check succeeded. On a failure, without a cart, or when
// the page has gone meanwhile, the step is dropped, so it must not hold work that has to happen.
void DeskShopCartPage::afterSave(std::function<void()> next)
{
    if (!_cart)
        return;
    QPointer<DeskShopCartPage> self(this);
    _cart->goBackCheck([self, next = std::move(next)](bool ok) {
        if (self && ok && next)
            next();
    });
}

// The common entry of change, merge and join. The modes 1, 2 and 3 are the values of
// DeskSelectPage::Mode and have to stay equal to them.
void DeskShopCartPage::openTableSelection(int mode)
{
    startDetached(openTableSelectionAsked(mode), this, QStringLiteral("tableSelection"));
}

void DeskShopCartPage::onChangeDeskTap()
{
    openTableSelection(1);
}

void DeskShopCartPage::onMergeDeskTap()
{
    openTableSelection(2);
}

// Serves two actions: a table of a joint group, isRelation 1 or 3, has its group cancelled, and
// any other goes on to the selection.
void DeskShopCartPage::onJoinDeskTap()
{
    if (!_cart)
        return;
    // A joint group is cancelled straight away; its own flow saves what needs saving.
    if (anyOf(_cart->getCurDesk().isRelation, {1, 3})) {
        QPointer<DeskShopCartController> cart(_cart.data());
        // The order is read first if need be. The task then belongs to the cart and not to the
        // page, so it is tied to the life of the cart.
        _cart->whenRead([cart] {
            if (cart)
                startDetached(cart->cancelDeskRelation(), cart.data(), QStringLiteral("cancelDeskRelation"));
        });
        return;
    }
    openTableSelection(3);
}

// When both are possible, crossing out wins. When neither is, the tap has no effect.
void DeskShopCartPage::onCrossOutOrCancelTap()
{
    if (!_cart)
        return;
    if (_cart->isCanCrossOut())
        _cart->crossOutDeskGoods({}, 1);
    else if (_cart->isCanCrossOutCancel())
        _cart->crossOutDeskGoods({}, 2);
}

// Prints the bill of the current table, or of each member of a joint group. It needs the print
// function, which is tested here because it may not have been set.
void DeskShopCartPage::onPreCheckoutTap()
{
    if (!_cart || !_cart->singleDeskMakeOrderPrint)
        return;
    // The bill is the order's: one that could not be read is read first.
    if (_cart->orderUnread()) {
        QPointer<DeskShopCartPage> self(this);
        // Enters the method again after the reading, so that all conditions are checked anew
        // against the cart as it is then.
        _cart->whenRead([self] {
            if (self)
                self->onPreCheckoutTap();
        });
        return;
    }
    // Tickets of the ordered groups; nothing is saved and the cart stays open.
    DeskModel* current = _cart->curDesk();
    if (!current)
        return;
    // The flag is optional: unset counts as an ordinary table, which is printed alone.
    if (current->isRelationDeskFlag != true) {
        current->handleType = 8;
        _cart->singleDeskMakeOrderPrint(*current, QString(), false);
        return;
    }
    for (DeskModel& desk : _cart->deskList)
        desk.handleType = 8;
    // The loop runs over a copy, so it does not depend on the cart's list staying unchanged during
    // printing. Of a group 50 with the members 7 and 9 only 7 and 9 are printed, as 50 is the
    // virtual table.
    const std::vector<DeskModel> tables = _cart->deskList;
    for (const DeskModel& desk : tables)
        if (desk.isRelationDeskFlag != true)
            _cart->singleDeskMakeOrderPrint(desk, QString(), false);
}

void DeskShopCartPage::onMemberTap()
{
    const MemberController* member = MemberController::current();
    // Three cases reach the opener: no value when no member is logged in, an empty text for a
    // member without a phone, and otherwise the number.
    std::optional<QString> phone;
    if (member && member->isMemberLogin() && member->memberInfo())
        phone = member->memberInfo()->phone.value_or(QString());
    if (deskOpeners().memberDialog)
        deskOpeners().memberDialog(this, phone);
    else
        MLog::d(kDeskShopCartButtonsPlace, QStringLiteral("member"), QStringLiteral("no member dialogs installed"));
}

void DeskShopCartPage::onSalesmanTap()
{
    // The page is passed as a parameter and not captured. Parameters are copied into the
    // coroutine, whereas captures live in the lambda object, which is destroyed when this method
    // returns with the dialog still open.
    auto choose = [](QPointer<DeskShopCartPage> self) -> QCoro::Task<> {
        const std::optional<ShopSaleManBean> man = co_await ShoppingGuideDialog::show(self.data());
        // A dialog closed without a choice gives no value, and the salesman set before is kept.
        if (!self || !man || !self->_cart)
            co_return;
        self->_cart->saleMan = *man;
        // Sent after the assignment, so that the message can carry the new salesman.
        self->_cart->sendMessage2SubScreen();
    };
    startDetached(choose(this), this, QStringLiteral("salesman"));
}
