#include "routes/cashier/settlement/payment/MobilePaymentHandler.h"

#include "common/Constant.h"
#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/Navigator.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/cashier/settlement/MobilePayScanCodePage.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/cashier/settlement/payment/BusinessScanConsumerQrCodePayService.h"
#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"
#include "routes/common/UnpaidOrders.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"

#include <QRegularExpression>

namespace {
const QString kMobilePaymentHandlerPlace = QStringLiteral("MobilePaymentHandler");
} // namespace

MobilePaymentHandler::MobilePaymentHandler() = default;

MobilePaymentHandler::~MobilePaymentHandler() = default;

SettlementController* MobilePaymentHandler::settlement() const
{
    return settlementController;
}

void MobilePaymentHandler::keepSettlement(std::unique_ptr<SettlementController> settlement)
{
    _ownedSettlement = std::move(settlement);
    settlementController = _ownedSettlement.get();
}

QCoro::Task<> MobilePaymentHandler::createOrderRequest(SettleMakeOrderParam body)
{
    const std::shared_ptr<MobilePaymentHandler> keep = shared_from_this();
    // Confirming the same settlement again pays the order it already saved.
    std::optional<SettleOrderInfoBean> order = co_await saveOrder(std::move(body), true);
    // Found paid already: the sale is over as that order, with nothing left to take.
    if (order && bookedSale)
        co_await onSaved(std::move(*order));
    else if (order)
        co_await onOrderSaved(std::move(*order));
}

QCoro::Task<> MobilePaymentHandler::onOrderSaved(SettleOrderInfoBean order)
{
    orderInfo = order;
    if (settlementController) {
        _ticketContext = PaymentTicketParams::contextOf(*settlementController);
        _settleInfo = settlementController->settleInfoParam;
    }
    _window = Navigator::rootOf(context);
    if (!isFastCashier) {
        // Without its pane the page is deleted by the pane's push, and only there.
        auto* page = new MobilePayScanCodePage(shared_from_this(), order);
        if (!PaneNavigator::pushIn(context, SettlementMainPage::kPaneNavigatorId, page))
            MLog::d(kMobilePaymentHandlerPlace, QStringLiteral("onOrderSaved"), QStringLiteral("no payment pane"));
        co_return;
    }
    // A page that went away while its save was out charges nobody: the order stays saved
    // unpaid, and the next attempt on the same cart pays that order.
    if (_pageGone) {
        MLog::d(kMobilePaymentHandlerPlace, QStringLiteral("onOrderSaved"),
                QStringLiteral("page gone, not charged: ") + order.orderNo.value_or(QString()));
        co_return;
    }
    if (!payCode.isEmpty())
        executeFastCashierMobileSettlement(order);
}

void MobilePaymentHandler::executeFastCashierMobileSettlement(const SettleOrderInfoBean& order)
{
    const std::weak_ptr<MobilePaymentHandler> weak = weak_from_this();
    CommonLoadingProxy proxy(
        [weak] {
            if (auto h = weak.lock())
                h->showLoading();
        },
        [weak] {
            if (auto h = weak.lock())
                h->hideLoading();
        });
    QPointer<QWidget> where = context;
    QPointer<SettlementController> settlement = settlementController;
    auto charge = std::make_shared<BusinessScanConsumerQrCodePayService>(
        order, shared_from_this(), std::move(proxy), [where, settlement] { showPayFailAlert(where, settlement); });
    charge->context = context;
    _fastCharge = charge;
    QString code = payCode;
    // The code is used once and kept nowhere.
    payCode.clear();
    startDetached(charge->requestPayment(std::move(code)), nullptr, QStringLiteral("fast cashier charge"));
}

void MobilePaymentHandler::cancelCharge()
{
    if (auto charge = _fastCharge.lock())
        charge->isCancelled = true;
}

void MobilePaymentHandler::leavePage()
{
    _pageGone = true;
    // The code is for this page's charge only.
    payCode.clear();
    cancelCharge();
}

void MobilePaymentHandler::noteWallet(std::optional<qint64> paySoft)
{
    if (orderInfo && orderInfo->payWay == 2 && !orderInfo->paySoft && (paySoft == 0 || paySoft == 1))
        orderInfo->paySoft = paySoft;
}

std::optional<qint64> MobilePaymentHandler::walletOfCode(const QString& code)
{
    // WeChat's codes start 10 to 15, Alipay's 25 to 30.
    static const QRegularExpression weChat(QStringLiteral("^1[0-5]"));
    static const QRegularExpression aliPay(QStringLiteral("^(2[5-9]|30)"));
    if (weChat.match(code).hasMatch())
        return 0;
    if (aliPay.match(code).hasMatch())
        return 1;
    return std::nullopt;
}

void MobilePaymentHandler::showPayFailAlert(QWidget* context, SettlementController* settlement)
{
    QPointer<SettlementController> alive(settlement);
    auto* dialog = new ShowAlertDialog(
        Messages::text(QStringLiteral("str_ddzfsbqcxjs")),
        [alive](int position) {
            if (position == 0 && alive)
                alive->setSettleFinished(true);
        },
        {Messages::text(QStringLiteral("str_queren"))}, false);
    dialog->setObjectName(QStringLiteral("mobilePayFailAlert"));
    CommonDialogHandler::showCommonConfirmDialog(context, dialog);
}

QCoro::Task<> MobilePaymentHandler::paymentSuccess()
{
    const std::shared_ptr<MobilePaymentHandler> keep = shared_from_this();
    const QString number = orderInfo ? orderInfo->orderNo.value_or(QString()) : QString();
    if (_paid || !orderInfo)
        co_return;
    if (_pageGone || !settlementController || settlementController->settleFinished()) {
        _paid = true;
        MLog::d(kMobilePaymentHandlerPlace, QStringLiteral("paymentSuccess"),
                QStringLiteral("paid after its settlement ended: ") + number);
        paidLate();
        co_return;
    }
    _paid = true;
    settlementController->setPaymentPending(false);
    MLog::d(kMobilePaymentHandlerPlace, QStringLiteral("paymentSuccess"), number);
    co_await onSaved(*orderInfo);
}

void MobilePaymentHandler::paidLate()
{
    // The sale ended another way, and the cart may hold a new one: nothing of it is touched.
    // The server holds the order as paid; the cashier must know, so the money is not taken
    // twice, and the customer gets the receipt. Paid, its order is no sale's unpaid one any more.
    unpaidorders::forgetOrder(orderInfo->orderNo);
    if (_ticketContext && _settleInfo)
        printSaleTicket(*orderInfo, *_ticketContext, *_settleInfo);
    const QString amount = NumberUtil::money(orderInfo->paidAmount.value_or(0.0), Constant::rmb_sysbol());
    const QString text = Messages::text(
        QStringLiteral("str_late_mobile_payment"),
        {orderInfo->orderNo.value_or(QString()), amount, Messages::text(QStringLiteral("str_shoujizhifu"))});
    auto* dialog = new ShowAlertDialog(text, {}, {Messages::text(QStringLiteral("str_queren"))}, false);
    dialog->setObjectName(QStringLiteral("latePaymentAlert"));
    CommonDialogHandler::showCommonConfirmDialog(_window, dialog);
}

QString MobilePaymentHandler::announcement(const SettleOrderInfoBean&) const
{
    return saleAnnouncement(PaymentMode::mobile, paid(), totalDiscount(), isMemberLogin());
}

PaySuccessDialog* MobilePaymentHandler::createSuccessDialog(const SettleOrderInfoBean& order) const
{
    MobilePaySuccessDialogParam param;
    const SaleFigures figures = saleFigures(order);
    param.totalAmount = figures.receivable;
    param.discountAmount = figures.discount;
    param.paidAmount = figures.paid;
    return new MobilePaySuccessDialog(param);
}
