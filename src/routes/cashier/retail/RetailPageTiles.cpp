// The operation column of the retail page and what its tiles do.
#include "routes/cashier/retail/RetailPage.h"

#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CashierCommonWidget.h"
#include "routes/cashier/common/GoodsWithNoCodeDialog.h"
#include "routes/cashier/goods/AiMainPageAndroid.h"
#include "routes/cashier/retail/HangOrderDialog.h"
#include "routes/cashier/retail/HangOrderGetService.h"
#include "routes/cashier/retail/NumberPlateDialog.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/retail/ShoppingGuideDialog.h"
#include "routes/common/GlobalController.h"
#include "routes/common/NativeStateController.h"
#include "routes/common/NumberPlateService.h"
#include "routes/common/goods/RecognitionSwitchBox.h"
#include "routes/common/database/hangorder/service/HangOrderService.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/member/MemberController.h"
#include "routes/common/UnknownAttempts.h"
#include "routes/common/UnpaidOrders.h"
#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kRetailPageTilesPlace = QStringLiteral("RetailPage");

// What the shell installs for the retail tab's settle and member tiles.
struct RetailOpeners {
    // Both openers may be empty, as long as nothing has been installed; calling an empty
    // std::function throws, so the tiles test them first.
    RetailPage::SettlementOpener settlement;
    RetailPage::MemberDialogOpener memberDialog;
};

// One set for the whole program, made on first use, so openers can be installed before the page is
// built.
RetailOpeners& retailOpeners()
{
    static RetailOpeners openers;
    return openers;
}

// No member controller counts as nobody logged in.
bool memberLoggedIn()
{
    const MemberController* member = MemberController::current();
    return member && member->isMemberLogin();
}

} // namespace

void RetailPage::setSettlementOpener(SettlementOpener opener)
{
    retailOpeners().settlement = std::move(opener);
}

void RetailPage::setMemberDialogOpener(MemberDialogOpener opener)
{
    retailOpeners().memberDialog = std::move(opener);
}

// Text, badge and visibility are fixed when the tile is built; a tile that has to show something
// else is replaced through rebuildTile. An invisible tile is still returned, so it can hold its
// place in the column.
QWidget* RetailPage::operationTile(const char* objectName, const QColor& colour, const char* icon, const char* textKey,
                                   std::function<void()> onTap, std::optional<int> badge, bool visible)
{
    QWidget* tile = CashierCommonWidget::buildCashierOperationButton(
        colour, QString::fromLatin1(icon), std::move(onTap), Messages::text(QString::fromLatin1(textKey)), badge,
        visible);
    tile->setObjectName(QString::fromLatin1(objectName));
    return tile;
}

QWidget* RetailPage::buildOperationColumn()
{
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("retailOperations"));
    _tileColumn = new QVBoxLayout(column);
    _tileColumn->setContentsMargins(0, 0, 0, 0);
    // The layout pointer is captured by value, so the lambda does not depend on the page's member.
    SizeAdapter::bind(_tileColumn, [layout = _tileColumn] { layout->setSpacing(SizeAdapter::w(8)); });

    _tileColumn->addWidget(operationTile("tileNoCode", Theme::primary, "images/icon_wuma.png", "str_wumashangping",
                                         [this] { run(addNoCodeGoods(), "noCode"); }));
    _tileColumn->addWidget(operationTile("tileReturns", Theme::darkBar, "images/icon_tuihuo.png", "str_tuihuo",
                                         [this] { refundByGoods(); }));
    _tileColumn->addWidget(operationTile("tileClean", Theme::darkBar, "images/icon_clean_bill.png",
                                         "str_qingkongshangping", [this] { run(cleanCart(), "cleanCart"); }));
    // The tiles whose text, badge or presence follow the cart and the shop's settings start
    // as empty stand-ins; the first refresh builds them.
    for (TileSlot* slot : {&_plateTile, &_parkTile, &_salesmanTile}) {
        slot->widget = new QWidget;
        slot->widget->hide();
        // An empty key differs from each key refreshTiles passes, such as on, off or 1/0, so the
        // first call is sure to build the tile.
        slot->shown.clear();
        _tileColumn->addWidget(slot->widget);
    }
    // Takes up the free height, which keeps the widgets added after it at the lower end of the
    // column.
    _tileColumn->addStretch(1);
    _tileColumn->addWidget(new RecognitionSwitchBox(
        kGoodsNavigatorId,
        [] {
            const NativeStateController* native = NativeStateController::current();
            return native && native->retailAiPageEntered;
        },
        [] { return new AiMainPageAndroid; }));
    _tileColumn->addWidget(
        operationTile("tileMember", Theme::amber, "images/icon_huiyuan.png", "str_huiyuan", [this] { openMember(); }));
    _tileColumn->addWidget(buildSettleTile());
    return column;
}

QWidget* RetailPage::buildSettleTile()
{
    auto* settleTile = new QPushButton(Messages::text(QStringLiteral("str_shouyin")));
    settleTile->setObjectName(QStringLiteral("tileSettle"));
    settleTile->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                             "border-radius: 6px; }")
                                  .arg(Theme::css(Theme::payRed)));
    SizeAdapter::bind(settleTile, [settleTile] {
        settleTile->setFixedHeight(SizeAdapter::w(120));
        QFont f = settleTile->font();
        // A font's pixel size must be above zero, and a very small scale could cut it down to 0.
        f.setPixelSize(std::max(1, int(SizeAdapter::textSize(32))));
        settleTile->setFont(f);
    });
    connect(settleTile, &QPushButton::clicked, this, [this] { run(settle(), "settle"); });
    return settleTile;
}

// Swaps a tile in place when its key changes. The key in shown has to cover everything the builder
// uses that can change: a value left out of it would stay on the screen as it was when the tile
// was last built.
void RetailPage::rebuildTile(TileSlot& slot, const QString& shown, const std::function<QWidget*()>& build)
{
    if (!slot.widget || slot.shown == shown)
        return;
    QWidget* fresh = build();
    // replaceWidget returns the layout item of the old widget, which now belongs to the caller and
    // is deleted here; the old widget itself is not deleted with it.
    delete _tileColumn->replaceWidget(slot.widget, fresh);
    // The old tile may be the one being tapped: it leaves the column now and goes later.
    slot.widget->setObjectName(QString());
    slot.widget->hide();
    slot.widget->deleteLater();
    // A tile left out by its builder stays hidden; the others show now, not on the next pass.
    if (!fresh->testAttribute(Qt::WA_WState_ExplicitShowHide))
        fresh->show();
    // Widget and key are stored together, so the next call compares with what is really in the
    // column.
    slot.widget = fresh;
    slot.shown = shown;
}

// Works out a key for each of the three changing tiles and leaves it to rebuildTile to decide
// whether anything is done. Calls with nothing new to show are therefore cheap, which matters
// because refresh ends here on each change of the cart.
void RetailPage::refreshTiles()
{
    if (!_tileColumn || !_cart)
        return;
    std::optional<NumberPlateStatusBean> plates;
    if (_globalController && _globalController->numberPlateService())
        plates = _globalController->numberPlateService()->numberPlateStatus;
    // The tile needs the service's settings, with plates enabled and of type 0; without a service,
    // plates stays empty and the tile is hidden.
    const bool plateShown = plates && plates->enableNumberPlate == true && plates->numberPlateType == 0;
    rebuildTile(_plateTile, plateShown ? QStringLiteral("on") : QStringLiteral("off"), [this, plateShown] {
        return operationTile(
            "tileNumberPlate", Theme::darkBar, "images/icon_number.png", "str_haomapai",
            [this] { run(chooseNumberPlate(), "numberPlate"); }, std::nullopt, plateShown);
    });

    // Holding goods: park them; empty: pick up, with the count of this cashier's parked orders.
    const bool park = !_cart->isEmpty();
    // The store is asked only while the cart is empty, since the count appears on the pick-up tile
    // alone; scanning into a filled cart costs no query.
    const int count = park ? 0 : HangOrderService().getHangOrderCountWithCurrentUser();
    // The key joins mode and count: 1/0 while the cart holds goods, 0/3 when it is empty and three
    // orders are parked. Further scans keep 1/0 and so the same tile, while a changed count gives
    // a new badge.
    rebuildTile(_parkTile, QStringLiteral("%1/%2").arg(int(park)).arg(count), [this, park, count] {
        return operationTile(
            "tilePark", Theme::darkBar, "images/icon_guadan.png", park ? "str_guadan" : "str_qudan",
            [this] { run(parkOrPickUp(), "parkOrPickUp"); }, park ? std::nullopt : std::optional<int>(count));
    });

    const bool guide = _cart->shoppingGuideEnabled();
    rebuildTile(_salesmanTile, guide ? QStringLiteral("on") : QStringLiteral("off"), [this, guide] {
        return operationTile(
            "tileSalesman", Theme::darkBar, "images/icon_server.png", "str_daogouyuan",
            [this] { run(chooseSalesman(), "salesman"); }, std::nullopt, guide);
    });
}

QCoro::Task<> RetailPage::addNoCodeGoods()
{
    QPointer<RetailPage> self(this);
    const std::optional<double> price = co_await GoodsWithNoCodeDialog::show(this);
    // A dialog closed without a price gives no value and adds nothing. Page and cart are checked
    // again because they may have gone during the wait.
    if (!self || !price || !_cart)
        co_return;
    co_await _cart->add(GoodsCommonHandler::createNoCodeGoodsBean(*price));
}

// Turns the goods in the cart into a return and passes it to the settlement opener. It stops with
// a message for an empty cart, for a sale whose order was saved unpaid and for a logged-in member,
// tested in this order.
void RetailPage::refundByGoods()
{
    std::vector<GoodsBean> list = _cart->findSettleGoodsList();
    if (list.empty()) {
        ToastMan::show(Messages::text(QStringLiteral("str_qxtjsp")), this);
        return;
    }
    // Goods of an order saved unpaid were never paid for: nothing is paid back for them.
    if (const std::optional<unpaidorders::UnpaidOrder> unpaid = unpaidorders::of(_cart->saleKey())) {
        ToastMan::show(unpaidorders::namedIn("str_unpaid_order_no_return", *unpaid), this);
        return;
    }
    // The main lines of the list are the cart's own lines: their refund figures go there too.
    for (std::vector<GoodsBean>* lines : {&list, &_cart->goodsList}) {
        for (GoodsBean& line : *lines) {
            // The refund price is the line's unit price and sumPrice the whole line: 3 pieces at
            // 2.50 give 7.50. Missing prices or quantities count as 0.
            line.refundPrice = line.sellPrice;
            line.sumPrice = ArithmeticComputor::multiply(line.sellPrice.value_or(0.0), line.number.value_or(0.0), 2);
        }
    }
    if (memberLoggedIn()) {
        ToastMan::show(Messages::text(QStringLiteral("str_thspbnsyhy")), this);
        return;
    }
    SettleInfoParam order;
    order.orderType = OrderType::refundByGoods;
    // The goods going back are the cart's sale: a return held from before is looked up first.
    order.saleKey = _cart->saleKey();
    // A return carries a salesman entry even when none was chosen, then without id and name;
    // settle passes on the cart's optional as it stands.
    ShopSaleManBean man;
    if (_cart->shopSaleMan) {
        man.id = _cart->shopSaleMan->id;
        man.assistantStaff = _cart->shopSaleMan->assistantStaff;
    }
    man.isSelect = false;
    order.saleManInfo = man;
    // What the sale would charge, in cents; above the goods it is the taxes given back.
    order.refundAmount = _cart->getOrderPaidAmount();
    // With 108.00 to pay for goods of 100.00 the taxes given back are 8.00. The lower bound keeps
    // the figure from going below zero when the amount to pay is under the goods total.
    order.refundRateAmount
        = std::max(ArithmeticComputor::subtract(*order.refundAmount, _cart->getGoodsTotalAmount()), 0.0);
    // The list is moved into the order, so it must not be read after this line.
    order.goodsBeans = std::move(list);
    if (retailOpeners().settlement)
        retailOpeners().settlement(this, order);
    else
        MLog::d(kRetailPageTilesPlace, QStringLiteral("refundByGoods"), QStringLiteral("no settlement page installed"));
}

// Asks two questions in turn, and a no to the first skips the second. The sale key is a copy,
// since it is needed again after the first wait, when the cart may have changed.
QCoro::Task<bool> RetailPage::mayEndSale(QString sale)
{
    // A sale whose payment got no answer is asked about first; it stays listed either way. One
    // with an order saved unpaid names it: it stays unpaid on the back office.
    QPointer<RetailPage> self(this);
    const bool leave = co_await unknownattempts::mayLeave(this, sale, "str_unknown_attempts_ask_clear");
    // A page that has gone answers no, so the caller leaves the sale alone; it also must not serve
    // as the context of the second question.
    if (!self || !leave)
        co_return false;
    co_return co_await unpaidorders::mayEndSale(this, sale, "str_unpaid_order_ask_clear");
}

QCoro::Task<> RetailPage::cleanCart()
{
    QPointer<RetailPage> self(this);
    const QString sale = _cart ? _cart->saleKey() : QString();
    const bool go = co_await mayEndSale(sale);
    // The sale is dropped only on a yes, and only if page and cart outlived the questions.
    if (self && go && _cart)
        _cart->dropSale();
}

QCoro::Task<> RetailPage::deleteLine(GoodsBean line)
{
    QPointer<RetailPage> self(this);
    // The line is looked up by its id later, because its position can shift while a question is
    // open.
    const QString id = line.addMaterialId.value_or(QString());
    // While other lines remain the sale goes on, so the line is removed without asking; only a
    // cart of exactly one line gets to the questions below.
    if (!_cart || _cart->goodsList.size() != 1) {
        if (_cart)
            _cart->removeOneByLocalId(id);
        co_return;
    }
    // The last line takes the sale with it: asked as emptying the cart is.
    const QString sale = _cart->saleKey();
    // The key was read before this wait. Comparing it afterwards shows whether the cart still
    // holds the sale the cashier was asked about.
    const bool go = co_await mayEndSale(sale);
    if (!self || !go || !_cart)
        co_return;
    // Goods scanned meanwhile keep the sale: only the line goes.
    if (_cart->goodsList.size() == 1 && _cart->saleKey() == sale)
        _cart->dropSale();
    else
        _cart->removeOneByLocalId(id);
}

QCoro::Task<> RetailPage::chooseNumberPlate()
{
    QPointer<RetailPage> self(this);
    const std::optional<QString> plate = co_await NumberPlateDialog::show(this);
    // No value means the dialog was closed, and the old plate stays. An empty text is a value: it
    // passes this test and clears the plate.
    if (!self || !plate || !_cart)
        co_return;
    _cart->setNumberPlate(*plate);
}

// The cart's state at the moment of the tap decides between parking and picking up, not the text
// the tile shows. Parking runs straight through, while picking up waits for the dialog.
QCoro::Task<> RetailPage::parkOrPickUp()
{
    QPointer<RetailPage> self(this);
    if (!_cart->isEmpty()) {
        showLoading();
        const bool stored = _cart->park();
        hideLoading();
        // Only a stored order may leave the cart.
        if (!stored) {
            ToastMan::show(Messages::text(QStringLiteral("str_qingqiushibai")), this);
            co_return;
        }
        // The member goes with the parked order; picking the order up logs them in again.
        if (MemberController* member = MemberController::current())
            member->logout();
        co_return;
    }
    // Counted anew rather than taken from the badge, so the dialog opens only if this cashier has
    // a parked order now.
    if (HangOrderService().getHangOrderCountWithCurrentUser() == 0) {
        ToastMan::show(Messages::text(QStringLiteral("str_mygdsj")), this);
        co_return;
    }
    const std::optional<HangOrderInfo> order = co_await HangOrderDialog::show(this);
    if (!self)
        co_return;
    // Without a chosen order the cart is left alone.
    if (order)
        HangOrderGetService().getOrder(*order);
    // Done with or without a chosen order, so the count on the pick-up tile is read again after
    // the dialog.
    refresh();
}

QCoro::Task<> RetailPage::chooseSalesman()
{
    // A salesman is chosen for goods in the cart, so an empty one ends with a message before the
    // dialog opens.
    if (_cart->isEmpty()) {
        ToastMan::show(Messages::text(QStringLiteral("str_qxtjsp")), this);
        co_return;
    }
    QPointer<RetailPage> self(this);
    const std::optional<ShopSaleManBean> man = co_await ShoppingGuideDialog::show(this);
    if (!self || !man || !_cart)
        co_return;
    _cart->setShopSaleMan(*man);
    refresh();
}

void RetailPage::openMember()
{
    const MemberController* member = MemberController::current();
    // Stays without a value when nobody is logged in, which leads to the login. A logged-in member
    // with no phone gives an empty text instead, so the two cases remain apart.
    std::optional<QString> phone;
    if (member && member->isMemberLogin() && member->memberInfo())
        phone = member->memberInfo()->phone.value_or(QString());
    if (retailOpeners().memberDialog)
        retailOpeners().memberDialog(this, phone);
    else
        MLog::d(kRetailPageTilesPlace, QStringLiteral("openMember"), QStringLiteral("no member dialogs installed"));
}

// Hands the cart's goods to the settlement page first and then asks whether their activities have
// changed. The opener does not wait for the page, so the question runs while settlement is open,
// and its answer reaches the cart as a flag.
QCoro::Task<> RetailPage::settle()
{
    std::vector<GoodsBean> list = _cart->findSettleGoodsList();
    if (list.empty()) {
        ToastMan::show(Messages::text(QStringLiteral("str_qxtjsp")), this);
        co_return;
    }
    SettleInfoParam order;
    order.industryMode = IndustryMode::retail;
    order.orderType = OrderType::cashier;
    order.saleManInfo = _cart->shopSaleMan;
    // The order's plate is left without a value when the cart has none, rather than set to an
    // empty text.
    if (!_cart->numberPlate().isEmpty())
        order.numberPlate = _cart->numberPlate();
    order.goodsBeans = std::move(list);
    if (retailOpeners().settlement)
        retailOpeners().settlement(this, order);

    QPointer<RetailPage> self(this);
    // Guarded separately from the page, because the cart is used again after the wait below.
    QPointer<ShopCartForRetailController> cart(_cart);
    showLoading();
    const std::optional<std::vector<GoodsBean>> changed = co_await cart->queryGoodsActivityInfo();
    // Comes before hideLoading, which is a call on the page and must not be made once the page has
    // gone.
    if (!self || !cart)
        co_return;
    hideLoading();
    // Neither a missing result nor an empty list counts as a change; the message and the flag need
    // at least one changed item.
    if (changed && !changed->empty()) {
        ToastMan::show(Messages::text(QStringLiteral("str_bfsphdbgqcxjs")), this);
        cart->setGoodsActivityChanged(true);
    }
}
