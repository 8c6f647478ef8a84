/*
 * Runs the stock-in screen around one shared cart: the cart pane and its totals at one side, the
 * buttons in the middle, the goods navigator at the other. A scan goes to holdScan(), and
 * takeScan() then looks the code up, lets applyScannedCode() set the quantity and awaits the
 * cart's add(). The cart answers with its changed signal, which makes refresh() redraw the list
 * and the totals. initState() lends the cart this page's overlay, dialog context and scan sink,
 * and dispose() takes them back.
 */
#include "routes/setting/management/StockManagementPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/base/CashierDividerContainer.h"
#include "routes/base/PaneNavigator.h"
#include "routes/common/NativeStateController.h"
#include "routes/common/goods/RecognitionSwitchBox.h"
#include "routes/setting/management/StockAiPageAndroid.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "routes/cashier/common/CashierCommonWidget.h"
#include "routes/cashier/common/ScanCodeQueryCommodityService.h"
#include "routes/cashier/common/ScanFieldFocusKeeper.h"
#include "routes/main/HomePage.h"
#include "routes/setting/management/StockCartForRetailController.h"
#include "routes/setting/management/StockCartListWidget.h"
#include "routes/setting/management/StockGoodsListPage.h"
#include "routes/common/UnknownAttempts.h"
#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"
#include "utils/SafeUtil.h"
#include "widgets/CommonPadding.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/input/RawKeyboardTextField.h"
#include "widgets/input/TextFieldController.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kStockPagePlace = QStringLiteral("StockManagementPage");

} // namespace

StockManagementPage::StockManagementPage(QWidget* parent)
    : ScanCartPage(QStringLiteral("StockManagementPage"), kHomeIndex, parent)
{
}

StockManagementPage::~StockManagementPage() = default;

void StockManagementPage::install()
{
    // Registers a maker rather than a page, so each call of it builds a fresh page, while the cart
    // keeps its lines between pages.
    HomePage::setPageFactory(kHomeIndex, [] { return new StockManagementPage; });
    StockCartForRetailController::installHooks();
}

void StockManagementPage::initState()
{
    ScanCartPage::initState();
    _cart = StockCartForRetailController::instance();
    _cart->loadingProxy = loadingProxy();
    _cart->dialogContext = this;
    // The sink is stored in the cart, so it holds a QPointer: once the page is destroyed the
    // pointer is null and a late scan is dropped.
    QPointer<StockManagementPage> self(this);
    _cart->scanSink = [self](const QString& code) {
        if (self)
            self->holdScan(code);
    };
    connect(_cart, &StockCartForRetailController::changed, this, [this] { refresh(); });
    // Scans that came while a quantity was asked are taken as soon as the question ends. asking()
    // reads the same state, so the two must change together.
    connect(_cart, &StockCartForRetailController::askingQuantityChanged, this, [this](bool asking) {
        if (!asking)
            takeHeldScans();
    });
}

void StockManagementPage::dispose()
{
    // The cart outlives the page; its overlay and dialogs must not point here any more.
    if (_cart) {
        _cart->loadingProxy.reset();
        _cart->dialogContext = nullptr;
        _cart->scanSink = {};
    }
    ScanCartPage::dispose();
}

QWidget* StockManagementPage::buildContentWidget()
{
    auto* goods = new PaneNavigator(kGoodsNavigatorId);
    goods->setObjectName(QStringLiteral("stockGoodsNavigator"));
    goods->push(new StockGoodsListPage);
    auto* body = new CashierDividerContainer(buildCartPane(), buildButtonColumn(), goods);
    // The cart may already hold lines from an earlier page, and changed only tells of later
    // changes, so the new widgets are filled once here. It must come after buildCartPane(), as
    // refresh() does nothing without its labels.
    refresh();
    return body;
}

QWidget* StockManagementPage::buildCartPane()
{
    QWidget* pane = nullptr;
    QVBoxLayout* column = startCartPane(QStringLiteral("stock"), pane);
    _list = new StockCartListWidget(pane);
    column->addWidget(_list, 1);
    // Over the totals while the stock-in got no answer and may be booked.
    auto* unknown = UnknownAttemptMark::ofSale([] { return postattempts::pageSale(postattempts::Kind::stockIn); },
                                               QStringLiteral("stockUnknownMark"), pane, "str_stock_in_not_confirmed");
    unknown->setAlignment(Qt::AlignCenter);
    column->addWidget(unknown);
    column->addWidget(buildTotals());
    return pane;
}

QWidget* StockManagementPage::buildTotals()
{
    QWidget* bottom = nullptr;
    QVBoxLayout* column = cartBottom(QStringLiteral("stock"), bottom);
    _kinds = cartText("stockKinds", 20, QColor(0xFF666666));
    column->addWidget(_kinds);
    _totalsRow = new QBoxLayout(QBoxLayout::LeftToRight);
    _amount = cartText("stockAmount", 24, QColor(Theme::payRed));
    _number = cartText("stockNumber", 20, QColor(0xFF666666));
    _totalsRow->addWidget(_amount);
    _totalsRow->addStretch(1);
    _totalsRow->addWidget(_number);
    column->addLayout(_totalsRow);
    _totals = bottom;
    // The width is not final while the pane is being built, so fitTotals() runs again on each
    // resize of this widget.
    bottom->installEventFilter(this);
    return bottom;
}

// The amount and the quantity share a line, the quantity at the right, when both fit (as
// in Chinese); else the quantity goes under the amount.
void StockManagementPage::fitTotals()
{
    if (!_totals || !_totalsRow)
        return;
    const QMargins insets = _totals->layout()->contentsMargins();
    const int room = _totals->width() - insets.left() - insets.right();
    // With 400 px of width and insets of 20 on each side there is room for 360: an amount of 200,
    // a spacing of 10 and a number of 140 need 350 and share the line; a number of 160 needs 370
    // and goes below.
    const int need = _amount->sizeHint().width() + _totalsRow->spacing() + _number->sizeHint().width();
    const auto direction = need <= room ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (_totalsRow->direction() != direction)
        _totalsRow->setDirection(direction);
}

bool StockManagementPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only watched here, not consumed: the event still goes on to the base class.
    if (watched == _totals && event->type() == QEvent::Resize)
        fitTotals();
    return ScanCartPage::eventFilter(watched, event);
}

QWidget* StockManagementPage::buildButtonColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(SizeAdapter::w(16));
    QPointer<StockManagementPage> self(this);
    QWidget* cancel = CashierCommonWidget::buildCashierOperationButton(
        QColor(Theme::darkBar), QStringLiteral("images/icon_clean_bill.png"),
        [self] {
            if (self)
                startDetached(self->cancelStockIn(), self, QStringLiteral("cancelStockIn"));
        },
        Messages::text(QStringLiteral("str_quxiaoruku")));
    cancel->setObjectName(QStringLiteral("stockCancel"));
    layout->addWidget(cancel);
    layout->addStretch(1);
    // The first function tells whether the AI page is entered, and without a current native
    // controller the answer is no. The second makes that page for the goods navigator.
    auto* recognition = new RecognitionSwitchBox(
        kGoodsNavigatorId,
        [] {
            const NativeStateController* native = NativeStateController::current();
            return native && native->stockAiPageEntered;
        },
        [] { return new StockAiPageAndroid; });
    recognition->setCaptionColour(Qt::white); // the column stands on the dark frame
    layout->addWidget(recognition);
    QWidget* stockIn = CashierCommonWidget::buildCashierOperationButton(
        QColor(Theme::primary), QStringLiteral("images/icon_stock.png"),
        [self] {
            if (self && self->_cart)
                startDetached(self->_cart->wareHouseGoods(), self, QStringLiteral("wareHouseGoods"));
        },
        Messages::text(QStringLiteral("str_ruku")));
    stockIn->setObjectName(QStringLiteral("stockIn"));
    layout->addWidget(stockIn);
    return column;
}

QCoro::Task<> StockManagementPage::cancelStockIn()
{
    QPointer<StockManagementPage> self(this);
    const bool confirmed
        = co_await CommonDialogHandler::confirm(this, Messages::text(QStringLiteral("str_xqrkjqkdqltsjqdqx")));
    // The page can be destroyed while the question is open. self must be tested first, because
    // _cart is a member of the page and may not be read once the page is gone.
    if (!self || !confirmed || !_cart)
        co_return;
    _cart->clean();
}

void StockManagementPage::refresh()
{
    // The cart can report a change before the content is built; the labels are still null then.
    if (!_cart || !_kinds)
        return;
    // The list gets the address of the cart's own lines, not a copy, so the cart stays their
    // owner.
    _list->setLines(&_cart->goodsList);
    _kinds->setText(punctuation::captioned(
        Messages::text(QStringLiteral("str_zongjim")),
        Messages::counted(QStringLiteral("str_nzsprknc"),
                          {QString::number(_cart->getGoodsType()), QString::number(_cart->goodsList.size())})));
    _amount->setText(punctuation::captioned(Messages::text(QStringLiteral("str_rukujinem")),
                                            QStringLiteral("¥") + NumberUtil::money(_cart->getTotalBuyAmount())));
    _number->setText(
        punctuation::captioned(Messages::text(QStringLiteral("str_rukushuliang8")), _cart->goodsNumberText()));
    // Must follow the new texts, since the fit is judged by the labels' size hints.
    fitTotals();
}

void StockManagementPage::applyScannedCode(GoodsBean& goods, const QString& code)
{
    // Characters 8 to 12 of a 13-character code are the weight in thousandths: 2100001012345 gives
    // 01234, so 1.234. The 13th character is not read. With any other length the number stays as
    // the lookup gave it.
    if (goods.type == 2 && code.size() == 13)
        goods.number = ArithmeticComputor::divide(SafeUtil::stringToDouble(code.mid(7, 5)), 1000.0);
    // Comes after the weight on purpose: goods with attribute 4 count as one piece even when the
    // code gave them a weight.
    if (goods.type == 2 && goods.attribute == 4)
        goods.number = 1.0;
    goods.fromScanCodeAdd = true;
}

void StockManagementPage::queryGoodsByBarcode(const QString& code)
{
    // No lookup happens here. The code joins the same queue as those from the cart's scan sink, so
    // both keep their turn.
    holdScan(code);
}

bool StockManagementPage::asking() const
{
    // A question opened by the cart holds scans back just as the base page's own reasons do.
    return ScanCartPage::asking() || (_cart && _cart->askingQuantity());
}

QCoro::Task<> StockManagementPage::takeScan(QString code)
{
    MLog::d(kStockPagePlace, QStringLiteral("scan"), MLog::mask(code));
    QPointer<StockManagementPage> self(this);
    auto* service = new ScanCodeQueryCommodityService(this);
    service->loadingProxy = loadingProxy();
    // The callback and this coroutine share the result slot, so the callback still has a valid
    // place to write to if the coroutine has ended. The slot stays empty when no goods are found.
    auto found = std::make_shared<std::optional<GoodsBean>>();
    service->onQueryResult = [found](const GoodsBean& goods) { *found = goods; };
    // The service is a child of the page and dies with it, so after the wait it may be touched
    // only through this pointer.
    QPointer<ScanCodeQueryCommodityService> lookup(service);
    co_await service->queryGoodsByBarcode(code);
    if (lookup)
        lookup->deleteLater();
    // No result means nothing is added. As above, self is tested before any member is read.
    if (!self || !*found || !_cart)
        co_return;
    GoodsBean goods = std::move(**found);
    applyScannedCode(goods, code);
    // Awaited rather than detached, so this scan is not finished until the cart is done with the
    // goods, including a quantity it may ask for.
    co_await _cart->add(std::move(goods));
}

#include "moc_StockManagementPage.cpp"
