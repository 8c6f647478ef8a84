/*
 * Joins the cart, the operation tiles and the goods pane on one page and keeps them in step with
 * the retail cart. initState makes the cart controller and registers it; signals from it, from the
 * member controller and from the plate service lead back to refresh or refreshTiles, which write
 * the labels and tiles from the cart's present state. A scanned code goes through
 * queryGoodsByBarcode to a member login or a goods query, whose result passes onScanResult before
 * the cart takes the line. Longer steps are coroutines started through run, and they check that
 * the page still exists before they use it after a wait.
 */
#include "routes/cashier/retail/RetailPage.h"

#include "common/Constant.h"
#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/base/Navigator.h"
#include "routes/base/PaneNavigator.h"
#include "routes/cashier/common/CashierCommonWidget.h"
#include "routes/cashier/common/ScanCodeQueryCommodityService.h"
#include "routes/cashier/common/ScanFieldFocusKeeper.h"
#include "routes/cashier/goods/GoodsEditAfterService.h"
#include "routes/cashier/goods/GoodsInfoDialog.h"
#include "routes/cashier/goods/GoodsInfoPage.h"
#include "routes/cashier/goods/GoodsListPage.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/retail/ShopCartListWidget.h"
#include "routes/common/GlobalController.h"
#include "routes/common/NumberPlateService.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/member/MemberController.h"
#include "routes/main/HomePage.h"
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

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kRetailPagePlace = QStringLiteral("RetailPage");

// A static inside the function is built on first use, so the factory can be set before a page
// exists and does not depend on the order of static initialisation.
RetailPage::GoodsPaneFactory& goodsPaneFactory()
{
    static RetailPage::GoodsPaneFactory factory;
    return factory;
}

// Holds the pieces and the total at a fixed size: two fifths and three fifths of their row,
// one line high, set again only when the row's width or a font changes. A label of fixed size
// takes a new text without having the layouts above it done again up to the window, and these
// two change with every scan.
class FixedTotalLabels : public QObject {
public:
    // The filter is a child of the row, so Qt deletes it together with the row and the caller need
    // not keep a pointer to it.
    FixedTotalLabels(QWidget* row, QHBoxLayout* line, QLabel* pieces, QLabel* amount)
        : QObject(row)
        , _row(row)
        , _line(line)
        , _pieces(pieces)
        , _amount(amount)
    {
        // With a fixed width the label is usually wider than its text, so the stretch in the line
        // no longer brings the text to the right edge; the alignment has to.
        _amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (QObject* watched :
             {static_cast<QObject*>(row), static_cast<QObject*>(pieces), static_cast<QObject*>(amount)})
            watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the row's own resize counts. fit resizes the two labels, and their resize events
        // must not start it again. A font change matters because the height is taken from the
        // font.
        if ((watched == _row && event->type() == QEvent::Resize) || event->type() == QEvent::FontChange)
            fit();
        // False lets the event go on to the widget: the filter only watches and must not swallow
        // anything.
        return false;
    }

private:
    void fit()
    {
        const QMargins margins = _row->layout() ? _row->layout()->contentsMargins() : QMargins();
        // Three items in the line (the stretch between them): two spacings.
        const int width
            = std::max(0, _row->width() - margins.left() - margins.right() - 2 * std::max(0, _line->spacing()));
        // The amount gets what the integer division leaves, so both parts together fill the width
        // exactly: 503 gives 201 for the pieces and 302 for the amount.
        const int pieces = width * 2 / 5;
        _pieces->setFixedSize(pieces, _pieces->fontMetrics().height());
        _amount->setFixedSize(width - pieces, _amount->fontMetrics().height());
    }

    QWidget* _row;
    QHBoxLayout* _line;
    QLabel* _pieces;
    QLabel* _amount;
};

// Reads a run of characters as a number, with positions counted from zero: from 7 with length 5
// takes the eighth to the twelfth character.
double labelDigits(const QString& code, int from, int length)
{
    return SafeUtil::stringToDouble(code.mid(from, length));
}

} // namespace

RetailPage::RetailPage(QWidget* parent) : ScanCartPage(QStringLiteral("RetailPage"), kHomeIndex, parent) { }

RetailPage::~RetailPage() = default;

void RetailPage::install()
{
    HomePage::setPageFactory(kHomeIndex, [] { return new RetailPage; });
    // A factory set before install stays in place; the goods list is only the default.
    if (!goodsPaneFactory())
        setGoodsPaneFactory([](int navigatorId) -> QWidget* { return new GoodsListPage(navigatorId); });
    ShopCartForRetailController::installHooks();
}

void RetailPage::setGoodsPaneFactory(GoodsPaneFactory factory)
{
    goodsPaneFactory() = std::move(factory);
}

// Until there is a focus keeper the page counts as standing on its own tab.
int RetailPage::currentTab() const
{
    return focusKeeper() ? focusKeeper()->currentTab() : kHomeIndex;
}

// Lets taps and callbacks, which cannot await, start a coroutine. The task is moved in, so it must
// not be used by the caller afterwards.
void RetailPage::run(QCoro::Task<> task, const char* step)
{
    startDetached(std::move(task), this, QString::fromLatin1(step));
}

void RetailPage::initState()
{
    ScanCartPage::initState();
    _homePageController = HomePageController::current();
    // The cart is a child of the page and lives no longer than it does, which is why dispose has
    // to take back the registration made on the next line.
    _cart = new ShopCartForRetailController(this);
    ShopCartForRetailController::setCurrent(_cart);
    ShopCartForRetailController::keepUnconfirmedSales();
    _cart->loadingProxy = loadingProxy();
    _cart->dialogContext = this;
    // Giving this page as the context of the connections makes Qt drop them when the page is
    // destroyed.
    connect(_cart, &ShopCartForRetailController::changed, this, [this] { refresh(); });
    connect(_cart, &ShopCartForRetailController::numberPlateChanged, this, [this] { refresh(); });
    connect(_cart, &ShopCartForRetailController::shoppingGuideEnabledChanged, this, [this] { refresh(); });

    _globalController = GlobalController::current();
    if (_globalController) {
        // Plate settings decide only whether a tile shows, so the tiles are enough and the amounts
        // are not worked out again.
        if (NumberPlateService* plates = _globalController->numberPlateService())
            connect(plates, &NumberPlateService::statusVersionChanged, this, [this] { refreshTiles(); });
    }
    // The member's points reduce the order amount and, through the average prices, the taxes of
    // the lines; hence the full refresh.
    if (MemberController* member = MemberController::current())
        connect(member, &MemberController::changed, this, [this] { refresh(); });
    if (_homePageController)
        _homePageController->addPageStatusListener(this);
}

void RetailPage::dispose()
{
    // The controller was given a plain pointer to this page, so the page has to take itself off
    // the list before it goes. The controller may have gone first, in which case the QPointer is
    // null.
    if (_homePageController)
        _homePageController->removePageStatusListener(this);
    // Cleared only while it is still this page's cart: a page made since may have registered its
    // own, which must stay.
    if (ShopCartForRetailController::current() == _cart)
        ShopCartForRetailController::setCurrent(nullptr);
    ScanCartPage::dispose();
}

QWidget* RetailPage::buildContentWidget()
{
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    SizeAdapter::bind(row, [row] { row->setSpacing(SizeAdapter::w(16)); });
    // The columns share the width by their stretch alone: a longer total or line name must not
    // move them, which would lay out and paint the whole tab again on a scan.
    QWidget* cart = buildCartPane();
    QWidget* operations = buildOperationColumn();
    // The numbers are stretch factors, not pixels: of 560 + 168 + 1088 = 1816 parts the cart gets
    // 560, a little under a third of the width left after the spacing.
    row->addWidget(cart, 560);
    row->addWidget(operations, 168);

    auto* goods = new PaneNavigator(kGoodsNavigatorId);
    goods->setObjectName(QStringLiteral("retailGoodsNavigator"));
    // The factory may be empty or return null; a text hint then fills the navigator, so push is
    // given a widget in either case.
    QWidget* pane = goodsPaneFactory() ? goodsPaneFactory()(kGoodsNavigatorId) : nullptr;
    if (!pane) {
        auto* hint = cartText("retailGoodsHint", 24, QColor(Theme::secondaryText));
        hint->setAlignment(Qt::AlignCenter);
        hint->setText(Messages::text(QStringLiteral("str_qstxm")));
        pane = hint;
    }
    goods->push(pane);
    row->addWidget(goods, 1088);
    // Ignored makes the layout disregard the width hints of the columns, which is what leaves the
    // stretch factors alone in charge. The vertical policy is kept as each column had it.
    for (QWidget* column : {cart, operations, static_cast<QWidget*>(goods)})
        column->setSizePolicy(QSizePolicy::Ignored, column->sizePolicy().verticalPolicy());
    refresh();
    return body;
}

QWidget* RetailPage::buildCartPane()
{
    QWidget* pane = nullptr;
    QVBoxLayout* column = startCartPane(QStringLiteral("retail"), pane);
    pane->setAttribute(Qt::WA_StyledBackground);
    // The selector names one object, so the white background does not spread to the widgets inside
    // the pane.
    pane->setStyleSheet(QStringLiteral("QWidget#retailCartPane { background: white; }"));
    _cartList = new ShopCartListWidget(pane);
    // editLine and deleteLine take the line by value. They go on after a dialog, when the row that
    // passed the reference may have been rebuilt.
    _cartList->onTap = [this](const GoodsBean& line) { run(editLine(line), "editLine"); };
    _cartList->onDelete = [this](const GoodsBean& line) { run(deleteLine(line), "deleteLine"); };
    column->addWidget(_cartList, 1);
    // Over the total while the cart's sale has a payment the back office did not answer.
    _unknownMark = UnknownAttemptMark::ofSale([this] { return _cart ? _cart->saleKey() : QString(); },
                                              QStringLiteral("retailUnknownMark"), pane);
    _unknownMark->setAlignment(Qt::AlignCenter);
    column->addWidget(_unknownMark);
    column->addWidget(buildBottomRows());
    return pane;
}

QWidget* RetailPage::buildBottomRows()
{
    QWidget* bottom = nullptr;
    QVBoxLayout* column = cartBottom(QStringLiteral("retail"), bottom);
    auto* first = new QHBoxLayout;
    _salesman = cartText("retailSalesman", 20, QColor(0xFF666666));
    _plate = cartText("retailPlate", 20, QColor(0xFF666666));
    first->addWidget(_salesman);
    first->addStretch(1);
    first->addWidget(_plate);
    column->addLayout(first);
    auto* second = new QHBoxLayout;
    _pieces = cartText("retailPieces", 20, QColor(0xFF666666));
    _amount = cartText("retailAmount", 36, QColor(Theme::payRed));
    second->addWidget(_pieces);
    second->addStretch(1);
    second->addWidget(_amount);
    column->addLayout(second);
    // Made after both labels are in the line, since it reckons with three items there; it belongs
    // to the bottom widget from here on.
    new FixedTotalLabels(bottom, second, _pieces, _amount);
    return bottom;
}

// Writes everything the page shows from the cart, and can be called as often as wanted since it
// adds nothing to earlier calls. The cart's signals are connected in initState but the labels are
// made in buildContentWidget, so it returns at once until both have run.
void RetailPage::refresh()
{
    if (!_cartList || !_cart)
        return;
    // The amounts first: they spread the points over the lines' prices, and each row shows the
    // tax charged on its share.
    const double toPay = _cart->getOrderPaidAmount();
    // The list gets the address of the cart's own vector, whose average prices getOrderPaidAmount
    // has just brought up to date.
    _cartList->setLines(&_cart->goodsList);
    _salesman->setVisible(_cart->shoppingGuideEnabled());
    _salesman->setText(punctuation::captioned(
        Messages::text(QStringLiteral("str_daogouyuanm")),
        _cart->shopSaleMan ? _cart->shopSaleMan->assistantStaff.value_or(QString()) : QString()));
    _plate->setText(punctuation::captioned(Messages::text(QStringLiteral("str_haomapaim")), _cart->numberPlate()));
    const QString pieces = NumberUtil::formatDoubleNumber(_cart->getGoodsNumber(), 0, false).value_or(QString());
    _pieces->setText(punctuation::captioned(Messages::text(QStringLiteral("str_zongjim")),
                                            Messages::counted(QStringLiteral("str_jian"), {pieces})));
    _amount->setText(punctuation::captioned(Messages::text(QStringLiteral("str_hejim")), NumberUtil::money(toPay)));
    _unknownMark->refresh();
    // The tiles depend on the cart as well: the park tile turns into the pick-up tile when the
    // last line goes.
    refreshTiles();
}

void RetailPage::queryGoodsByBarcode(const QString& code)
{
    // The code is masked before it is logged, as it may be a member's.
    MLog::d(kRetailPagePlace, QStringLiteral("scan"), MLog::mask(code));
    if (code.size() == 19) {
        // A 19-character code ends here even when there is no member controller; it is not tried
        // as goods.
        if (MemberController* member = MemberController::current())
            member->login(code, std::nullopt, true);
        return;
    }
    auto* service = new ScanCodeQueryCommodityService(this);
    service->fastPaymentAllowed = true;
    service->loadingProxy = loadingProxy();
    // The answer comes later, when the page may be closed. The callback therefore holds a guarded
    // pointer and its own copy of the code.
    QPointer<RetailPage> self(this);
    service->onQueryResult = [self, code](const GoodsBean& goods) {
        if (self)
            self->run(self->onScanResult(goods, code), "scanResult");
    };
    service->start(code);
}

// Weight is at positions 7 to 11 in thousandths, money at 12 to 16 in hundredths, counted from
// zero. 230001201250018758 gives a weight of 1.25 and 18.75 as the unit price, because it starts
// with 23; starting with 24, the same digits would be the total of the line.
void RetailPage::applyScaleLabel(GoodsBean& goods, const QString& code)
{
    // These goods are sold as one piece at their own price; nothing is read from the label.
    if (goods.attribute == 4) {
        goods.number = 1.0;
        return;
    }
    // The weight ends at position 11, so a shorter code cannot hold it and the goods keep the
    // quantity they came with.
    if (code.size() < 12)
        return;
    const double weight = ArithmeticComputor::divide(labelDigits(code, 7, 5), 1000.0);
    goods.number = weight;
    // Money is read from codes of exactly 18 characters; other lengths from 12 up give the weight
    // only.
    if (code.size() != 18)
        return;
    if (code.startsWith(QLatin1String("23"))) {
        const double price = ArithmeticComputor::divide(labelDigits(code, 12, 5), 100.0);
        goods.originalSellPrice = goods.sellPrice;
        // An empty optional differs from any number, so goods without a price of their own count
        // as edited too.
        goods.isPriceEdit = goods.sellPrice != price;
        goods.sellPrice = price;
    } else if (code.startsWith(QLatin1String("24")) && weight != 0.0) {
        const double total = ArithmeticComputor::divide(labelDigits(code, 12, 5), 100.0);
        // The label is compared with what the line would charge anyway. At 15.00 a unit and a
        // weight of 1.25 that is 18.75: a printed 18.75 changes nothing, while 18.80 needs a new
        // unit price, here 15.04.
        const double computed = ArithmeticComputor::multiply(goods.sellPrice.value_or(0.0), weight, 2);
        if (total != computed) {
            goods.originalSellPrice = goods.sellPrice;
            // The line must charge the printed total: a unit price of 2 places when it gives
            // that total back, else one cut after 5 places, which always does (the weight is
            // below 100 kg, so the cut moves the amount by less than a tenth of a cent).
            double price = ArithmeticComputor::divideDecimal(total, weight, 2);
            // For a total of 10.00 and a weight of 3, the price 3.33 gives 9.99 and fails the
            // test; 3.33333 gives 9.99999, which rounds to 10.00.
            if (ArithmeticComputor::multiply(price, weight, 2) != total)
                price = ArithmeticComputor::divideDecimal(total, weight, 5);
            goods.sellPrice = price;
            goods.isPriceEdit = true;
        }
    }
}

// Goods and code are taken by value because they are used after the dialog has been waited for,
// when the caller's objects may be gone.
QCoro::Task<> RetailPage::onScanResult(GoodsBean goods, QString code)
{
    goods.fromScanCodeAdd = true;
    QPointer<RetailPage> self(this);
    if (goods.type == 2) {
        applyScaleLabel(goods, code);
    } else if (goods.wayList && !goods.wayList->empty()) {
        // Goods with practices are chosen in the editor first; closing it drops the scan.
        goods.commodityExtraType = 1;
        goods.number = 1.0;
        GoodsCommonHandler::initSingleGoodsInfo(goods);
        GoodsCommonHandler::updateCommoditySalePrice(goods);
        std::optional<GoodsBean> edited = co_await GoodsInfoDialog::edit(this, goods);
        if (!self || !edited)
            co_return;
        goods = std::move(*edited);
    }
    QPointer<ShopCartForRetailController> cart(_cart);
    if (!cart)
        co_return;
    // The flag is optional, so it is compared with true and an unset one counts as not edited.
    // Goods whose label changed the price take the addScanCode way, the others the ordinary add.
    if (goods.isPriceEdit == true)
        co_await cart->addScanCode(std::move(goods));
    else
        co_await cart->add(std::move(goods));
}

// The editor works on a copy of the line. When it is closed without a result the method ends
// before the service is called, and the cart is left as it was.
QCoro::Task<> RetailPage::editLine(GoodsBean line)
{
    QPointer<RetailPage> self(this);
    std::optional<GoodsBean> edited = co_await GoodsInfoPage::open(this, IndustryMode::retail, std::move(line));
    if (!self || !edited)
        co_return;
    // The service lives in the coroutine's frame and so lasts until the wait on it is over.
    GoodsEditAfterService service(this);
    co_await service.doEditAfter(std::move(*edited));
}

#include "moc_RetailPage.cpp"
