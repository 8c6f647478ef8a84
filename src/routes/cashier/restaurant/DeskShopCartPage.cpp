/*
 * Shows the open table's cart, its operation buttons and a goods pane side by side, and turns
 * taps, tab changes and member logins into calls on the shared table cart. initState() picks up
 * the registered controllers and connects their signals, then onBuildFinish() has the cart read
 * the table's order. Cart changes come back as signals that end in refresh(), which redraws the
 * blocks from the cart. Pop-ups open in the kPopNavigatorId pane, with the cart's
 * isShowDinerKeyBoard flag recording that one is up.
 */
#include "routes/cashier/restaurant/DeskShopCartPage.h"

#include "routes/base/Navigator.h"
#include "routes/base/PaneNavigator.h"
#include "routes/cashier/goods/GoodsListPage.h"
#include "routes/cashier/restaurant/DeskGrideWidget.h"
#include "routes/cashier/restaurant/DeskNumKeyBoardWidget.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/common/GlobalController.h"
#include "routes/common/member/MemberController.h"
#include "routes/common/UnknownAttempts.h"
#include "utils/MLog.h"
#include "widgets/SizeAdapter.h"
#include "widgets/input/TextFieldController.h"

#include <QHBoxLayout>

namespace {

const QString kDeskShopCartPagePlace = QStringLiteral("DeskShopCartPage");

// One factory shared by the pages. As a function-local static it is built on the first call, so it
// can be set during start-up whatever the order of static initialisation.
DeskShopCartPage::GoodsPaneFactory& goodsPaneFactory()
{
    static DeskShopCartPage::GoodsPaneFactory factory;
    return factory;
}

} // namespace

// The pictures are compiled into this static library and must be registered by hand.
static void korvaneInitTableImages()
{
    // Q_INIT_RESOURCE must not be expanded inside a namespace, so this helper stays outside the
    // anonymous one above.
    Q_INIT_RESOURCE(korvane_table_images);
}

DeskShopCartPage::DeskShopCartPage(QWidget* parent) : BaseKeepAliveWithNoTitlePage(parent)
{
    // The static makes the registration run once, with the first page built; the comma expression
    // only supplies a value to store.
    static const bool imagesReady = (korvaneInitTableImages(), true);
    Q_UNUSED(imagesReady);
    setObjectName(QStringLiteral("DeskShopCartPage"));
    _scanController = new TextFieldController(this);
}

DeskShopCartPage::~DeskShopCartPage() = default;

// Takes effect for pages whose content is built afterwards; a pane already pushed stays as it is.
void DeskShopCartPage::setGoodsPaneFactory(GoodsPaneFactory factory)
{
    goodsPaneFactory() = std::move(factory);
}

int DeskShopCartPage::currentTab() const
{
    // Without a global controller there are no tabs, so the page counts as being on the restaurant
    // tab and scanning and member changes keep working.
    return _globalController ? _globalController->currentMenuTabIndex() : kRestaurantTab;
}

void DeskShopCartPage::initState()
{
    BaseKeepAliveWithNoTitlePage::initState();
    _homePageController = HomePageController::current();
    _cart = DeskShopCartController::current();
    if (_cart) {
        _cart->loadingProxy = loadingProxy();
        _cart->dialogContext = this;
        // The flag lives in the cart and can be left set by an earlier page. It is reset before
        // the connects below, so this reset does not call refreshDinerBlock() while the blocks are
        // not built.
        _cart->setShowDinerKeyBoard(false);
        _cart->setShownOnScreen(true);
        connect(_cart, &DeskShopCartController::versionChanged, this, [this] { refresh(); });
        connect(_cart, &DeskShopCartController::curDeskIndexChanged, this, [this] { refresh(); });
        connect(_cart, &DeskShopCartController::isShowDinerKeyBoardChanged, this, [this] { refreshDinerBlock(); });
    }
    _globalController = GlobalController::current();
    if (_globalController)
        connect(_globalController, &GlobalController::currentMenuTabIndexChanged, this,
                [this](int index) { onTabChanged(index); });
    _scanController->enabled = currentTab() == kRestaurantTab;
    _scanController->initFocus();
    if (_homePageController)
        _homePageController->addPageStatusListener(this);
    _memberController = MemberController::current();
    if (_memberController)
        _memberStatusEver = connect(_memberController, &MemberController::isMemberLoginChanged, this,
                                    [this] { onMemberLoginChanged(); });
}

void DeskShopCartPage::onTabChanged(int index)
{
    if (isDisposed())
        return;
    MLog::d(kDeskShopCartPagePlace, QStringLiteral("currentMenuTabIndex"), QString::number(index));
    _scanController->enabled = index == kRestaurantTab;
}

void DeskShopCartPage::onMemberLoginChanged()
{
    const bool loggedIn = _memberController && _memberController->isMemberLogin();
    MLog::d(kDeskShopCartPagePlace, QStringLiteral("memberStatusEver"),
            loggedIn ? QStringLiteral("login") : QStringLiteral("logout"));
    // Only a member logged in or out on the restaurant tab concerns the table; one shown as the
    // cashier changes tabs was the table's already.
    if (currentTab() != kRestaurantTab || !_cart || (_memberController && _memberController->isSwitchingSale()))
        return;
    // The answer may arrive after the page is gone, hence the guarded pointer. The loading is
    // hidden on success and failure alike.
    QPointer<DeskShopCartPage> self(this);
    const auto done = [self](bool) {
        if (self)
            self->hideLoading();
    };
    showLoading();
    if (loggedIn && _memberController->memberInfo()) {
        const MemberInfoBean& info = *_memberController->memberInfo();
        _cart->bindMember(done, info.id.value_or(0), info.phone.value_or(QString()));
    } else {
        _cart->clearDeskMember(done);
    }
}

void DeskShopCartPage::onBuildFinish()
{
    BaseKeepAliveWithNoTitlePage::onBuildFinish();
    if (!_cart)
        return;
    // A copy, because the reference from getCurDesk() is only valid until deskList changes.
    const DeskModel desk = _cart->getCurDesk();
    // A newly opened table asks for its diners first. Either way a Place order of the table
    // whose answer was lost is looked up first, and the order is read: a table the map shows
    // as just opened may hold one already (placed on another till, or its status not yet set).
    if (desk.status == 2 && desk.isRelation != 1 && desk.dinersNum.value_or(0) == 0) {
        // No callback: the keypad opens at once instead of waiting for the read.
        _cart->openDeskOrder(desk, {});
        showInputDinerPop();
        return;
    }
    QPointer<DeskShopCartPage> self(this);
    _cart->openDeskOrder(desk, [self](bool ok) {
        if (self && ok)
            self->checkDeskMemberInfo();
    });
}

void DeskShopCartPage::checkDeskMemberInfo()
{
    if (!_cart || !_memberController)
        return;
    DeskModel desk = _cart->getCurDesk();
    // For a joint group the member is taken from the first table of the list, not from the current
    // one.
    if (desk.isRelation == 1 && !_cart->deskList.empty())
        desk = _cart->deskList.front();
    const QString phone = desk.memberPhone.value_or(QString());
    if (desk.memberId && !phone.isEmpty())
        _memberController->login(phone);
}

void DeskShopCartPage::showInputDinerPop()
{
    if (!_cart)
        return;
    PaneNavigator* pop = PaneNavigator::find(this, kPopNavigatorId);
    // A keypad already open keeps what was typed on it.
    if (pop && pop->findChild<DeskNumKeyBoardWidget*>())
        return;
    _cart->setShowDinerKeyBoard(true);
    const DeskModel desk = _cart->getCurDesk();
    // Starts from the saved diners, else the seats: 3 diners at a table for 6 gives 3, while 0 or
    // unset gives 6.
    const qint64 count = desk.dinersNum.value_or(0) != 0 ? *desk.dinersNum : desk.capacity.value_or(0);
    QPointer<DeskShopCartPage> self(this);
    auto* keypad = new DeskNumKeyBoardWidget(int(count), [self](const QString& text) {
        if (!self || !self->_cart)
            return;
        bool ok = false;
        const int value = text.toInt(&ok);
        // Looked up again on input, since the current table may have changed after the keypad
        // opened.
        DeskModel* current = self->_cart->curDesk();
        // An unchanged number sends nothing. Text that is not a number clears the count and is
        // still sent.
        if (!current || (ok && current->dinersNum == value))
            return;
        current->dinersNum = ok ? std::optional<qint64>(value) : std::nullopt;
        self->_cart->editeDinerPep(*current, [self](bool saved) {
            if (self && saved)
                self->refresh();
        });
    });
    if (pop)
        pop->showDialog(keypad, false, Qt::transparent);
    else
        delete keypad;
}

// Returns true when it closed something, which uses up the tap: tapping a block while a pop-up is
// open only closes it.
bool DeskShopCartPage::closePopUp()
{
    if (!_cart || !_cart->isShowDinerKeyBoard())
        return false;
    PaneNavigator::popIn(this, kPopNavigatorId);
    _cart->setShowDinerKeyBoard(false);
    return true;
}

void DeskShopCartPage::onDinerBlockTap()
{
    if (_cart && !closePopUp())
        showInputDinerPop();
}

void DeskShopCartPage::onDeskNameTap()
{
    if (!_cart || closePopUp())
        return;
    // The same flag covers the table list, so closePopUp() closes either pop-up.
    _cart->setShowDinerKeyBoard(true);
    if (PaneNavigator* pop = PaneNavigator::find(this, kPopNavigatorId))
        pop->showDialog(new DeskGrideWidget(_cart), false, Qt::transparent);
}

void DeskShopCartPage::onPause()
{
    BaseKeepAliveWithNoTitlePage::onPause();
    _scanController->enabled = false;
}

void DeskShopCartPage::onResume()
{
    BaseKeepAliveWithNoTitlePage::onResume();
    // Resuming on another tab must leave the scan field off; onTabChanged() turns it on later.
    if (currentTab() == kRestaurantTab && !isDisposed())
        _scanController->enabled = true;
}

void DeskShopCartPage::dispose()
{
    // Must come before the member leaves below: otherwise that logout would reach
    // onMemberLoginChanged(), which would clear the table's member on the server.
    disconnect(_memberStatusEver);
    // First off the customer display: the table's member leaving below re-prices its dishes.
    if (_cart) {
        _cart->setShownOnScreen(false);
        _cart->isBatch = false;
    }
    if (_homePageController)
        _homePageController->removePageStatusListener(this);
    // The binding stays on the server; the next opening logs the member in again.
    if (_cart)
        _cart->endTableMember();
    else if (_memberController)
        _memberController->logout();
    BaseKeepAliveWithNoTitlePage::dispose();
}

QWidget* DeskShopCartPage::buildContentWidget()
{
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    SizeAdapter::bind(row, [row] { row->setSpacing(SizeAdapter::w(16)); });
    // The widths are stretch factors, not pixels: of 908 free pixels the three columns get about
    // 280, 84 and 544, minimum sizes permitting.
    row->addWidget(buildLeftShopCartWidget(), 560);
    row->addWidget(buildOperationButtonGroup(), 168);

    auto* goods = new PaneNavigator(kGoodsNavigatorId);
    goods->setObjectName(QStringLiteral("tableGoodsNavigator"));
    // The default is installed only when none was set, so a factory given earlier wins.
    if (!goodsPaneFactory())
        setGoodsPaneFactory([](int navigatorId) -> QWidget* { return new GoodsListPage(navigatorId); });
    goods->push(goodsPaneFactory()(kGoodsNavigatorId));
    row->addWidget(goods, 1088);
    refresh();
    return body;
}

void DeskShopCartPage::refresh()
{
    // Cart signals are connected in initState(), so one may arrive before the blocks exist.
    if (!_cart || !_blocksLayout)
        return;
    refreshDeskName();
    refreshDinerBlock();
    // The totals first: they set the lines' average prices, on which the rows show their tax.
    refreshTotals();
    refreshGoodsList();
    refreshButtons();
    _unknownMark->refresh();
    _placeOrderMark->refresh();
    refreshUnreadNotice();
}

#include "moc_DeskShopCartPage.cpp"
