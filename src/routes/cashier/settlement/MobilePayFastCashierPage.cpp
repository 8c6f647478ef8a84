/*
 * Takes a payment for an order with a pay code that is already known, on a card over a blurred
 * picture of the window. initState() sets up a settlement controller and a payment handler, and
 * onBuildFinish() then saves and charges the order in a detached coroutine. The page closes when
 * the controller reports the settlement finished, or through leave(), which asks first while a
 * payment is pending. The handler is handed the controller and is shared with the coroutine, so
 * both can outlast the page; dispose() tells the handler that the page has gone.
 */
#include "routes/cashier/settlement/MobilePayFastCashierPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/Navigator.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/common/CommonToastDialog.h"
#include "routes/cashier/settlement/MobilePayScanCodePage.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/payment/MobilePaymentHandler.h"
#include "routes/cashier/settlement/payment/PaymentHandlerFactory.h"
#include "utils/MLog.h"
#include "widgets/CommonText.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/SizeAdapter.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QString kMobilePayFastCashierPagePlace = QStringLiteral("MobilePayFastCashierPage");
// The top byte is the alpha: 0x88 is 136 of 255, so black at about 53 percent.
constexpr QRgb kDim = 0x88000000;

// The window under the page, blurred once when the page opens.
QPixmap blurredBackdrop(QWidget* window)
{
    // Without a window, or with an empty grab, the result is a null pixmap and paintEvent() draws
    // just the dim colour.
    if (!window)
        return {};
    const QPixmap shot = window->grab();
    if (shot.isNull())
        return {};
    // Qt's blur effect works on an item or a widget, not on a bare pixmap, so a temporary scene
    // renders it. The scene owns the item and the item owns the effect, so both are freed on
    // return.
    QGraphicsScene scene;
    auto* item = new QGraphicsPixmapItem(shot);
    auto* blur = new QGraphicsBlurEffect;
    // A Gaussian of sigma 10 spreads over about 2.5 sigma.
    blur->setBlurRadius(25);
    item->setGraphicsEffect(blur);
    scene.addItem(item);
    QPixmap out(shot.size());
    // A new QPixmap has undefined content, so it is cleared before anything is painted on it.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    scene.render(&painter, QRectF(QPointF(), shot.size()), QRectF(QPointF(), shot.size()));
    return out;
}

} // namespace

MobilePayFastCashierPage::MobilePayFastCashierPage(SettleInfoParam settleInfoParam, QString payCode, QWidget* parent)
    : BaseCenterDialog(true, parent)
    , _settleInfoParam(std::move(settleInfoParam))
    , _payCode(std::move(payCode))
{
    setObjectName(QStringLiteral("mobilePayFastCashierPage"));
}

// Covers a page destroyed while its controller is still the current one. The comparison keeps a
// controller that another page has since made current.
MobilePayFastCashierPage::~MobilePayFastCashierPage()
{
    if (_settlementController && SettlementController::current() == _settlementController)
        SettlementController::setCurrent(nullptr);
}

SettlementController* MobilePayFastCashierPage::controller() const
{
    return _settlementController;
}

void MobilePayFastCashierPage::open(QWidget* context, const SettleInfoParam& order, const QString& payCode)
{
    Navigator* root = CashierDialogOpener::rootNavigatorFor(context);
    if (!root)
        return;
    QWidget* window = root->window();
    auto* page = new MobilePayFastCashierPage(order, payCode);
    // The picture is taken before the page is shown; afterwards the grab would include the page
    // itself.
    page->_backdrop = blurredBackdrop(window);
    root->showDialog(page, true, Qt::transparent);
}

void MobilePayFastCashierPage::initState()
{
    BaseCenterDialog::initState();
    auto settlement = std::make_unique<SettlementController>(_settleInfoParam);
    // This pointer stays usable after the unique_ptr is moved into the handler below. Everything
    // that goes through settlement itself has to come before that move.
    _settlementController = settlement.get();
    settlement->init(this);
    settlement->setupPaymentMode(PaymentMode::mobile, -1);
    _body = settlement->createOrderParams();
    if (_body)
        MLog::d(kMobilePayFastCashierPagePlace, QStringLiteral("createOrderParams"),
                QString::fromStdString(MLog::maskJson(toJson(*_body)).dump()));
    SettlementController::setCurrent(settlement.get());
    connect(settlement.get(), &SettlementController::settleFinishedChanged, this, [this] {
        // _closing is shared with leave(), so the page closes once, whichever side gets there
        // first.
        if (_closing)
            return;
        _closing = true;
        closeWith();
    });
    _handler = std::make_shared<MobilePaymentHandler>();
    _handler->isFastCashier = true;
    _handler->payCode = _payCode;
    // From here on the handler holds the code, and the page keeps no copy.
    _payCode.clear();
    _handler->setLoadingProxy(loadingProxy());
    _handler->setContext(this);
    _handler->keepSettlement(std::move(settlement));
    // init() comes last, once the handler has its code, loading proxy, context and settlement.
    _handler->init();
}

void MobilePayFastCashierPage::onBuildFinish()
{
    BaseCenterDialog::onBuildFinish();
    // Saved and charged once the page shows, under its overlay. An earlier unanswered save of
    // this cart is read back first: a mobile one is the order this code pays; any other was
    // booked in its own way, and the code is charged for nothing.
    auto pay = [](QPointer<MobilePayFastCashierPage> self, std::shared_ptr<MobilePaymentHandler> handler,
                  SettleMakeOrderParam body) -> QCoro::Task<> {
        // The handler is a shared_ptr parameter of this coroutine, so it stays alive across the
        // awaits even if the page is destroyed meanwhile.
        QCoro::Task<bool> held
            = PaymentHandlerFactory::resumeHeldSale(handler->settlement(), self->loadingProxy(), self, handler);
        // True ends the run here: the code is dropped and no new order is saved.
        if (co_await std::move(held)) {
            handler->payCode.clear();
            co_return;
        }
        // If the page went away during the wait, no order is created for it.
        if (!self)
            co_return;
        QCoro::Task<> request = handler->createOrderRequest(std::move(body));
        co_await std::move(request);
    };
    // Without order parameters nothing is started, so nothing is saved or charged.
    if (_body && _handler)
        startDetached(pay(this, _handler, std::move(*_body)), this, QStringLiteral("createOrderRequest"));
    // An optional that has been moved from still counts as set; the reset empties it, so the same
    // order can't be started a second time from here.
    _body.reset();
}

void MobilePayFastCashierPage::dispose()
{
    // Gone with its page: the charge stops, and a late answer touches no cart.
    if (_handler)
        _handler->leavePage();
    // The controller is told to close while it is still the current one, and is withdrawn only if
    // no other has replaced it.
    if (_settlementController) {
        // The display leaves its settlement view.
        _settlementController->sendMessage2SubScreen(false);
        _settlementController->onClose();
        if (SettlementController::current() == _settlementController)
            SettlementController::setCurrent(nullptr);
    }
    BaseCenterDialog::dispose();
}

QWidget* MobilePayFastCashierPage::buildChildWidget()
{
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("fastCashierCard"));
    SizeAdapter::bindFixedSize(card, 1000, 752);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    // Read once, while the card is built; a later change of paidAmount doesn't reach the amount
    // shown. Without a controller or an amount it is 0.
    const double paid = _settlementController ? _settlementController->paidAmount.value_or(0.0) : 0.0;
    MobilePayScanCodePage::addAmountAndCode(column, card, paid, QStringLiteral("fastCashierAmount"));
    CommonTextOptions centred;
    centred.textAlign = Qt::AlignCenter;
    column->addWidget(CommonText::of(Messages::text(QStringLiteral("str_auto_self_cashier_settle_page_tips")), 24,
                                     QColor(0xFF333333), centred, card));
    column->addStretch(1);
    return card;
}

void MobilePayFastCashierPage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The order matters: the picture is stretched over the page, the dim colour goes on top, and
    // the base class paints last.
    if (!_backdrop.isNull())
        painter.drawPixmap(rect(), _backdrop);
    painter.fillRect(rect(), QColor::fromRgba(kDim));
    BaseCenterDialog::paintEvent(event);
}

void MobilePayFastCashierPage::mousePressEvent(QMouseEvent* event)
{
    // Only taps beside the card get here.
    event->accept();
    // Other buttons are accepted too, so they go no further, but they don't leave the page.
    if (event->button() == Qt::LeftButton)
        leave();
}

bool MobilePayFastCashierPage::onWillPop()
{
    leave();
    // Refuses the caller's own pop, because leave() closes the page itself, perhaps only after a
    // question is answered.
    return false;
}

void MobilePayFastCashierPage::leave()
{
    if (_closing)
        return;
    // With no payment pending there is nothing to lose, so the page closes without asking.
    if (!_settlementController || !_settlementController->paymentPending()) {
        _closing = true;
        closeWith();
        return;
    }
    auto ask = [](QPointer<MobilePayFastCashierPage> self) -> QCoro::Task<> {
        const QStringList labels{Messages::text(QStringLiteral("str_cancel")),
                                 Messages::text(QStringLiteral("str_queren"))};
        QCoro::Task<std::optional<int>> question
            = CommonToastDialog::show(self, Messages::text(QStringLiteral("str_mobile_pay_pending_leave")), labels);
        const std::optional<int> chosen = co_await std::move(question);
        // The answer is a position in labels: 0 is cancel and 1 is confirm. A question dismissed
        // without an answer is unset, which also differs from 1, so the page stays. _closing is
        // checked again because the settlement may have finished while the question was open.
        if (!self || chosen != 1 || self->_closing)
            co_return;
        // The charge is cancelled before the page closes, while the handler is still at hand.
        if (self->_handler)
            self->_handler->cancelCharge();
        self->_closing = true;
        self->closeWith();
    };
    startDetached(ask(this), this, QStringLiteral("leave"));
}

#include "moc_MobilePayFastCashierPage.cpp"
