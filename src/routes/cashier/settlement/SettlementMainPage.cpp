/*
 * Lays out the settlement card, decides which pay mode may become current and guards the ways out
 * while a charge is unanswered. The SettlementController made here holds the state: initState
 * registers it as current and ties its signals to the menu and to close(), and the payment
 * handlers later find it through SettlementController::current(). A menu tap goes through
 * choosePaymentMode, which checks first, then changes the controller, then redraws the menu from
 * it. The start queries and the refund member lookup run detached after the build, so they test
 * whether the page still lives after each wait. dispose tells the sub screen, closes the
 * controller and withdraws the registration.
 */
#include "routes/cashier/settlement/SettlementMainPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/Navigator.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/Route.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/common/CommonToastDialog.h"
#include "routes/cashier/common/ShopCartSeam.h"
#include "routes/cashier/settlement/SettleCommonPage.h"
#include "routes/cashier/settlement/SettleTextFieldController.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/payment/SignBillPaymentPage.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/common/GlobalController.h"
#include "routes/common/MobilePayConfigurationService.h"
#include "routes/common/NumberPlateService.h"
#include "routes/common/member/MemberRequests.h"
#include "utils/MLog.h"
#include "utils/StringUtil.h"
#include "widgets/CommonText.h"
#include "widgets/CustomSwitch.h"
#include "widgets/PaintedBox.h"
#include "widgets/SettleTabBarItem.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/WindowFill.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {
const QString kSettlementMainPagePlace = QStringLiteral("SettlementMainPage");

// Room above and below the rule between the pay ways and the print switches, in design units.
constexpr double kMenuRuleRoom = 10;

// The print switches are no pay way: a thin rule with room on both sides sets them apart.
QWidget* menuRule(QWidget* menu)
{
    auto* rule = new PaintedBox(
        [](QPainter& p, const QRectF& box) {
            const double inset = SizeAdapter::w(16);
            p.setPen(QPen(QColor(Theme::menuText), 1));
            // The half pixel puts a 1-wide pen exactly on one pixel row: in a box 21 high from y 0
            // the centre is 10.5, floor gives 10, and the line at 10.5 covers 10 to 11. On a whole
            // number it would blur over two rows.
            const double y = std::floor(box.center().y()) + 0.5;
            p.drawLine(QPointF(box.left() + inset, y), QPointF(box.right() - inset, y));
        },
        menu);
    rule->setObjectName(QStringLiteral("settlementMenuRule"));
    SizeAdapter::bindFixedHeight(rule, 2 * kMenuRuleRoom + 1);
    return rule;
}

// A function-local static is built on first use, so the factory can be set from other start-up
// code whatever the initialisation order. It stays empty until setMemberPaneFactory fills it,
// which buildMemberColumn allows for.
SettlementMainPage::MemberPaneFactory& memberPaneFactory()
{
    static SettlementMainPage::MemberPaneFactory factory;
    return factory;
}

// label is a message key, looked up when the menu is built; plain char pointers let the table be
// constexpr.
struct MenuEntry {
    PaymentMode mode;
    const char* label;
    const char* selectedIcon;
    const char* icon;
};

// The order here is the order of the menu from top to bottom.
constexpr MenuEntry kMenu[] = {
    {PaymentMode::mobile, "str_shoujizhifu", "images/icon_phone_selectde.png", "images/icon_phone_normal.png"},
    {PaymentMode::cash, "str_xianjinzhifu", "images/icon_cash_selectde.png", "images/icon_cash_normal.png"},
    {PaymentMode::storedValue, "str_chuzhizhifu", "images/icon_chuzhi_selectde.png", "images/icon_chuzhi_normal.png"},
    {PaymentMode::card, "str_shuakazhifu", "images/icon_select_card.png", "images/icon_default_card.png"},
    {PaymentMode::signBill, "str_qiandan", "images/icon_qiandan_selectde.png", "images/icon_qiandan_normal.png"},
};

} // namespace

// Controller and login field are children of the page and die with it. The controller is not yet
// the current one: that waits for initState, so a page that is made but not shown leaves another
// settlement's registration alone.
SettlementMainPage::SettlementMainPage(SettleInfoParam order, QWidget* parent)
    : BaseCenterDialog(true, parent)
    , _controller(new SettlementController(std::move(order), this))
    , _loginField(new SettleTextFieldController({}, this))
{
    setObjectName(QStringLiteral("settlementMainPage"));
    // A tap on a keypad key must leave the focus in the field it types into.
    setFocusPolicy(Qt::NoFocus);
}

SettlementMainPage::~SettlementMainPage()
{
    // Covers a page destroyed while still registered, which would leave a dangling current
    // controller. The comparison spares a newer settlement that has registered since; the children
    // are deleted only after this body, so _controller is still valid.
    if (SettlementController::current() == _controller)
        SettlementController::setCurrent(nullptr);
}

void SettlementMainPage::open(QWidget* context, const SettleInfoParam& order)
{
    Navigator* root = CashierDialogOpener::rootNavigatorFor(context);
    // Without a root navigator nothing opens and the caller is not told.
    if (!root)
        return;
    root->showDialog(new SettlementMainPage(order), true, QColor(0, 0, 0, 140));
}

// The caller learns only that the page has closed, not whether the order was paid.
QCoro::Task<> SettlementMainPage::openAndWait(QWidget* context, SettleInfoParam order)
{
    auto* page = new SettlementMainPage(std::move(order));
    co_await CashierDialogOpener::showForResult(context, page);
}

void SettlementMainPage::setMemberPaneFactory(MemberPaneFactory factory)
{
    // Takes effect for pages built afterwards; a column already built stays as it is.
    memberPaneFactory() = std::move(factory);
}

void SettlementMainPage::initState()
{
    BaseCenterDialog::initState();
    // BasePaymentHandler::init reads the current settlement and its sale key from here, so this
    // must come before a payment handler is set up.
    SettlementController::setCurrent(_controller);
    _controller->init(this);
    _loginField->initFocus();
    // The slot ignores what the signal carries: a change of this state in either direction closes
    // the page.
    connect(_controller, &SettlementController::settleFinishedChanged, this, [this] { close(); });
    connect(_controller, &SettlementController::paymentModeChanged, this, [this] { refreshMenu(); });
    connect(_controller, &SettlementController::cartRepriced, this, [this] {
        ToastMan::show(Messages::text(QStringLiteral("str_bfsphdbgqcxjs")), this);
        close();
    });
    // The cart asks an open settlement to close when its prices changed under it.
    ShopCartSeam* cart = _controller->settleInfoParam.industryMode == IndustryMode::restaurant
        ? ShopCartSeam::tableCart()
        : ShopCartSeam::retailCart();
    // An order without an industry mode also lands on the retail cart, since an empty optional
    // never equals restaurant. With no cart there is simply nothing to listen to.
    if (cart)
        connect(cart, &ShopCartSeam::goodsActivityChangedChanged, this, [this, cart](bool changed) {
            // Lowering the flag below can raise this same signal with false; this check stops that
            // second round.
            if (!changed)
                return;
            cart->setGoodsActivityChanged(false);
            close();
        });
}

void SettlementMainPage::onBuildFinish()
{
    BaseCenterDialog::onBuildFinish();
    // A remembered sign-bill mode (or the refund of a sign-bill order) opens on its page.
    if (_controller->paymentModeValue() == PaymentMode::signBill)
        openSignBillPage();
    startDetached(startQueries(), this, QStringLiteral("startQueries"));
    startDetached(lookUpRefundMember(), this, QStringLiteral("refundMember"));
}

QCoro::Task<> SettlementMainPage::lookUpRefundMember()
{
    const SettleInfoParam& order = _controller->settleInfoParam;
    if (!_controller->isRefund || !order.memberId || !StringUtil::isNotEmpty(order.orderRefundMemberPhone))
        co_return;
    QPointer<SettlementMainPage> self(this);
    // Copied before the wait: order refers into the controller, which may be gone with the page
    // when the answer comes.
    const qint64 memberId = *order.memberId;
    try {
        MemberInfoBean member = co_await memberrequests::findByPhone(*order.orderRefundMemberPhone);
        // The search goes by phone, and the number may now belong to someone else. If the order
        // names member 12 and the phone finds 15, the answer is dropped rather than showing
        // another member's balance.
        if (!self || member.id != memberId)
            co_return;
        _controller->setRefundMember(std::move(member));
    } catch (const std::exception& e) {
        // Without the member the balance reads 0.00; the refund itself does not need it.
        MLog::d(kSettlementMainPagePlace, QStringLiteral("refundMember"), QString::fromUtf8(e.what()));
    }
}

// Fetches a number plate for the sale and the mobile pay configuration, each only when needed.
// With neither wanted it returns before showLoading, so no overlay appears.
QCoro::Task<> SettlementMainPage::startQueries()
{
    QPointer<SettlementMainPage> self(this);
    GlobalController* global = GlobalController::current();
    if (!global)
        co_return;
    QPointer<NumberPlateService> plates(global->numberPlateService());
    QPointer<MobilePayConfigurationService> pay(global->mobilePayConfigurationService());
    // An order without a type counts as a cashier sale, here as in the menu and in
    // choosePaymentMode.
    const OrderType type = _controller->settleInfoParam.orderType.value_or(OrderType::cashier);
    const bool wantsPlate = (type == OrderType::cashier || type == OrderType::consumeTimesCard) && plates
        && plates->numberPlateStatus && plates->numberPlateStatus->enableNumberPlate == true
        && plates->numberPlateStatus->numberPlateType == 1;
    const bool wantsConfiguration = pay && !pay->mobilePayConfiguration;
    if (!wantsPlate && !wantsConfiguration)
        co_return;
    showLoading();
    // Both run side by side; the overlay stays until both have ended.
    std::optional<QCoro::Task<std::optional<QString>>> plateTask;
    std::optional<QCoro::Task<>> configurationTask;
    // A QCoro task starts running when it is called, not when it is awaited. Both requests are
    // thus under way before the first co_await: answers after 2 and 3 seconds take 3 seconds
    // together, not 5.
    if (wantsPlate)
        plateTask.emplace(plates->autoGenerateNumberPlate());
    if (wantsConfiguration)
        configurationTask.emplace(pay->queryConfiguration());
    std::optional<QString> plate;
    if (plateTask)
        plate = co_await std::move(*plateTask);
    if (configurationTask)
        co_await std::move(*configurationTask);
    // The services are held by QPointer and the page by self, as either may go during the waits;
    // from here on members are touched only if the page is still there.
    if (!self)
        co_return;
    hideLoading();
    if (wantsPlate) {
        // A failed request leaves the sale without a plate.
        _controller->numberPlate = plate;
        MLog::d(kSettlementMainPagePlace, QStringLiteral("numberPlate"), plate.value_or(QStringLiteral("none")));
    }
}

void SettlementMainPage::dispose()
{
    // The display leaves its settlement view.
    _controller->sendMessage2SubScreen(false);
    _controller->onClose();
    if (SettlementController::current() == _controller)
        SettlementController::setCurrent(nullptr);
    BaseCenterDialog::dispose();
}

void SettlementMainPage::askBeforeLeavingPayment(std::function<void()> then)
{
    // The lambda captures nothing on purpose: parameters are copied into the coroutine frame,
    // while captures would die with the lambda object when this function returns, long before the
    // cashier answers.
    auto ask = [](QPointer<SettlementMainPage> self, std::function<void()> next) -> QCoro::Task<> {
        const QStringList labels{Messages::text(QStringLiteral("str_cancel")),
                                 Messages::text(QStringLiteral("str_queren"))};
        QCoro::Task<std::optional<int>> question
            = CommonToastDialog::show(self, Messages::text(QStringLiteral("str_mobile_pay_pending_leave")), labels);
        const std::optional<int> chosen = co_await std::move(question);
        // Only index 1, the confirm label, goes on; 0 or a dialog closed without a choice stays.
        // The pending state is read again because the charge may have been answered while the
        // question stood open, and then there is nothing left to abandon.
        if (!self || chosen != 1 || !self->_controller->paymentPending())
            co_return;
        // Must come before next(): choosePaymentMode tests the same state and would otherwise ask
        // again.
        self->_controller->setPaymentPending(false);
        next();
    };
    startDetached(ask(this, std::move(then)), this, QStringLiteral("askBeforeLeavingPayment"));
}

// The question is answered later, so this pop is refused at once and a yes closes the page through
// close() instead.
bool SettlementMainPage::onWillPop()
{
    if (!_controller->paymentPending())
        return BaseCenterDialog::onWillPop();
    askBeforeLeavingPayment([this] { close(); });
    return false;
}

void SettlementMainPage::mousePressEvent(QMouseEvent* event)
{
    // Only taps beside the card get here.
    if (event->button() == Qt::LeftButton && _controller->paymentPending()) {
        event->accept();
        askBeforeLeavingPayment([this] { close(); });
        return;
    }
    BaseCenterDialog::mousePressEvent(event);
}

void SettlementMainPage::close()
{
    // Payment done, a repriced cart and a confirmed leave can all ask to close, even one after
    // another. The flag is never reset, so closeWith runs once and cannot pop a second time.
    if (_closing)
        return;
    _closing = true;
    closeWith();
}

QWidget* SettlementMainPage::buildChildWidget()
{
    auto* card = new QWidget;
    // Of the 1458 units the menu takes 128 and the member column 330, which leaves 1000 for the
    // pane. A change to one width moves the pane's.
    SizeAdapter::bindFixedSize(card, 1458, 752);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(buildMenu(card));
    auto* pane = new PaneNavigator(kPaneNavigatorId, card);
    pane->setObjectName(QStringLiteral("settlementPane"));
    // The amount page is the bottom of the pane's stack; the sign-bill page is pushed over it.
    pane->push(new SettleCommonPage(_loginField));
    row->addWidget(pane, 1);
    row->addWidget(buildMemberColumn(card));
    return card;
}

QWidget* SettlementMainPage::buildMenu(QWidget* parent)
{
    auto* menu = new QWidget(parent);
    menu->setObjectName(QStringLiteral("settlementMenu"));
    SizeAdapter::bindFixedWidth(menu, 128);
    fillWindow(menu, QColor(Theme::menuBackground));
    auto* column = new QVBoxLayout(menu);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Stored value and sign bill never pay a recharge or a times card: they are not offered.
    const OrderType type = _controller->settleInfoParam.orderType.value_or(OrderType::cashier);
    const bool topUp = type == OrderType::memberRecharge || type == OrderType::purchaseTimesCard;
    for (const MenuEntry& entry : kMenu) {
        if (topUp && (entry.mode == PaymentMode::storedValue || entry.mode == PaymentMode::signBill))
            continue;
        SettleTabBarItemValues values;
        values.selectedIcon = QString::fromLatin1(entry.selectedIcon);
        values.icon = QString::fromLatin1(entry.icon);
        values.title = Messages::text(QString::fromLatin1(entry.label));
        values.selected = _controller->paymentModeValue() == entry.mode;
        const PaymentMode mode = entry.mode;
        values.onTap = [this, mode] { choosePaymentMode(mode); };
        auto* item = new SettleTabBarItem(values, menu);
        item->setObjectName(QStringLiteral("payMode_") + QString::fromLatin1(enumName(mode)));
        // The item itself knows no pay mode; refreshMenu reads this property back to decide which
        // one is selected.
        item->setProperty("payMode", int(mode));
        column->addWidget(item);
        _items << item;
    }
    // The stretch takes the spare height, so the pay ways stay at the top and the print switches
    // at the bottom.
    column->addStretch(1);
    column->addWidget(menuRule(menu));
    const auto toggle = [menu, column](const char* key, const char* name, bool value, std::function<void(bool)> set) {
        auto* box = new QWidget(menu);
        auto* boxLayout = new QVBoxLayout(box);
        SizeAdapter::bind(boxLayout, [boxLayout] {
            boxLayout->setContentsMargins(SizeAdapter::w(4), SizeAdapter::w(6), SizeAdapter::w(4), SizeAdapter::w(6));
            boxLayout->setSpacing(SizeAdapter::w(6));
        });
        CommonTextOptions options;
        options.textAlign = Qt::AlignCenter;
        options.maxLines = std::nullopt; // a narrow menu: a long name takes the lines its words need
        CommonTextLabel* caption
            = CommonText::of(Messages::text(QString::fromLatin1(key)), 18, Qt::white, options, box);
        boxLayout->addWidget(caption);
        auto* control = new CustomSwitch(value, std::move(set), box);
        control->setObjectName(QString::fromLatin1(name));
        boxLayout->addWidget(control, 0, Qt::AlignHCenter);
        column->addWidget(box);
        return control;
    };
    _labelSwitch = toggle("str_biaoqiandayin", "printLabelSwitch", SettlementController::enablePrintLabelSwitch(),
                          [this](bool on) {
                              // Stored first, then read back by refreshMenu, so the switch shows
                              // the value the controller holds rather than the tap.
                              SettlementController::updatePrintLabelSwitch(on);
                              refreshMenu();
                          });
    _ticketSwitch = toggle("str_xiaopiaodayin", "printTicketSwitch", SettlementController::enablePrintTicketSwitch(),
                           [this](bool on) {
                               SettlementController::updatePrintTicketSwitch(on);
                               refreshMenu();
                           });
    return menu;
}

QWidget* SettlementMainPage::buildMemberColumn(QWidget* parent)
{
    QWidget* column = nullptr;
    // Whether no factory is set or it returns null, an empty widget takes the column's place and
    // the pane keeps its width.
    if (memberPaneFactory())
        column = memberPaneFactory()(_controller, _loginField, parent);
    if (!column)
        column = new QWidget(parent);
    column->setObjectName(QStringLiteral("settlementMemberColumn"));
    SizeAdapter::bindFixedWidth(column, 330);
    return column;
}

// Redraws from the controller alone and keeps no selection of its own, so it can be called after
// any change, more than once as well. The switches are null until buildMenu has made them.
void SettlementMainPage::refreshMenu()
{
    for (SettleTabBarItem* item : _items) {
        SettleTabBarItemValues values = item->values();
        values.selected = item->property("payMode").toInt() == int(_controller->paymentModeValue());
        item->setValues(values);
    }
    if (_labelSwitch)
        _labelSwitch->setValue(SettlementController::enablePrintLabelSwitch());
    if (_ticketSwitch)
        _ticketSwitch->setValue(SettlementController::enablePrintTicketSwitch());
}

// Decides by the way the order was first paid, not by the mode now current. The original way 7
// permits signBill alone; the other branches all permit cash, some with one more mode.
bool SettlementMainPage::refundAllows(PaymentMode mode)
{
    const SettleInfoParam& order = _controller->settleInfoParam;
    // -1 marks an order without a recorded pay way; it matches none of the numbers compared here.
    const qint64 payWay = order.originalPayWay.value_or(-1);
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    const auto refuse = [this](const char* key) {
        ToastMan::show(Messages::text(QString::fromLatin1(key)), this);
        return false;
    };
    // refuse shows its toast and returns false, and || reaches it only when no permitted mode
    // matched. For way 5, storedValue gives true silently, while card shows the message and gives
    // false.
    if (payWay == 5 || payWay == 10)
        return mode == PaymentMode::cash || mode == PaymentMode::storedValue || refuse("str_bdznczzf");
    if (OrderCommonHandler::isMobileWay(payWay)) {
        // With no cached configuration the refund is treated as if isOriginRefund were off, which
        // rules out mobile.
        if (config && config->isOriginRefund)
            return mode == PaymentMode::cash || mode == PaymentMode::mobile || refuse("str_bdznsjzf");
        // Stored value needs a member to credit, so an order without one is left with cash.
        if (!order.memberId)
            return mode == PaymentMode::cash || refuse("str_order_refund_current_only_use_cash_refund");
        return mode == PaymentMode::cash || mode == PaymentMode::storedValue
            || refuse("str_order_refund_current_only_use_cash_or_store_value_refund");
    }
    if (payWay == 7)
        return mode == PaymentMode::signBill || refuse("str_sign_bill_order_refund_settlement_only_use_sign_bill");
    return mode == PaymentMode::cash || refuse("str_order_refund_settlement_only_use_cash");
}

// True means the mode was changed by this very call. The checks come before setupPaymentMode, so a
// refusal leaves controller and menu as they were.
bool SettlementMainPage::choosePaymentMode(PaymentMode mode)
{
    // A second tap on the current mode also returns false, which keeps another sign-bill page from
    // being stacked on the first.
    if (mode == _controller->paymentModeValue())
        return false;
    if (_controller->paymentPending()) {
        // After a yes the whole choice runs again from the top, so the refund and amount checks
        // still apply. The caller has its false by then and does not hear of the later outcome.
        askBeforeLeavingPayment([this, mode] { choosePaymentMode(mode); });
        return false;
    }
    if (_controller->isRefund && !refundAllows(mode))
        return false;
    const auto refuse = [this](const char* key) {
        ToastMan::show(Messages::text(QString::fromLatin1(key)), this);
        return false;
    };
    // Compared in whole cents, not as a double. An order of zero accepts no change of mode.
    if (SettlementController::centsOf(_controller->originalTotalAmount) == 0)
        return refuse("str_ddjewlqsyxjzf");
    if (mode == PaymentMode::mobile && !_controller->canUseMobilePay())
        return refuse("str_sjzfgnwkt");
    const OrderType type = _controller->settleInfoParam.orderType.value_or(OrderType::cashier);
    // buildMenu already leaves these modes out, but this method is public and can be called
    // without a menu tap, so the rule is kept here too.
    if (type == OrderType::memberRecharge) {
        if (mode == PaymentMode::signBill)
            return refuse("str_hyczbnsyqdzf");
        if (mode == PaymentMode::storedValue)
            return refuse("str_hyczbnsyczzf");
    }
    if (type == OrderType::purchaseTimesCard) {
        if (mode == PaymentMode::signBill)
            return refuse("str_gmckbnsyqdzf");
        if (mode == PaymentMode::storedValue)
            return refuse("str_gmckbnsyczzf");
    }
    // Must precede refreshMenu, which reads the current mode from the controller.
    _controller->setupPaymentMode(mode, _controller->settleInfoParam.originalPayWay.value_or(-1));
    refreshMenu();
    if (mode == PaymentMode::signBill)
        openSignBillPage();
    return true;
}

void SettlementMainPage::openSignBillPage()
{
    // Each call makes a new page, so callers must come here only on entering the mode: once after
    // the build, or after an accepted choice.
    PaneNavigator::pushIn(this, kPaneNavigatorId, new SignBillPaymentPage);
}

#include "moc_SettlementMainPage.cpp"
