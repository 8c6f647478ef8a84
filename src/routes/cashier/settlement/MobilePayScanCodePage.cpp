/*
 * Runs two ways of being paid side by side. readConfiguration() picks what the customer display
 * shows; with a payment link, onPayLink() starts a chain of scheduleStatusQuery(),
 * queryPayStatus(), onPayStatus() and queryOrderDetail() that repeats until the order is paid or
 * refused. A code scanned into the field goes through submitPayCode() to a charge service instead.
 * _isQueryingPayResult ties them together: each polling step checks it, so clearing it drops an
 * answer still under way. Polling and the cashier's confirmation end in paymentSuccess(), while
 * the charge service is given the payment handler itself.
 */
#include "routes/cashier/settlement/MobilePayScanCodePage.h"

#include "common/Constant.h"
#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "models/order/OrderPaid.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/cashier/settlement/payment/BusinessScanConsumerQrCodePayService.h"
#include "routes/cashier/settlement/payment/MobilePaymentHandler.h"
#include "routes/cashier/settlement/payment/PayStatusService.h"
#include "routes/cashier/settlement/payment/PayStepTimer.h"
#include "routes/common/MobilePayConfigurationService.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"
#include "utils/StringUtil.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/CommonText.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/CustomTextButtonWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/input/RawKeyboardTextField.h"
#include "widgets/input/TextFieldController.h"

#include <QVBoxLayout>

namespace {

const QString kMobilePayScanCodePagePlace = QStringLiteral("MobilePayScanCodePage");

CommonTextOptions centred()
{
    CommonTextOptions options;
    options.textAlign = Qt::AlignCenter;
    return options;
}

} // namespace

// Takes no settlement here: the controller is looked up in initState(), and the methods that run
// later check it for null. The field controller is a child of the page, so Qt deletes it with the
// page.
MobilePayScanCodePage::MobilePayScanCodePage(std::shared_ptr<MobilePaymentHandler> paymentHandler,
                                             SettleOrderInfoBean orderInfo, QWidget* parent)
    : BaseWidget(parent)
    , _paymentHandler(std::move(paymentHandler))
    , _orderInfo(std::move(orderInfo))
    , _payCodeFieldController(new TextFieldController(this))
{
    setObjectName(QStringLiteral("mobilePayScanCodePage"));
}

MobilePayScanCodePage::~MobilePayScanCodePage()
{
    // Gone without its disposal (its pane went with the settlement): the wait stops too.
    if (_bScanCPayService)
        _bScanCPayService->isCancelled = true;
}

void MobilePayScanCodePage::initState()
{
    BaseWidget::initState();
    _settlementController = SettlementController::current();
    _payCodeFieldController->initFocus();
    if (!_settlementController)
        return;
    // dispose() turns this on again, so the two calls must stay paired.
    _settlementController->setEnableMemberOperation(false);
    connect(_settlementController, &SettlementController::paymentModeChanged, this,
            [this] { PaneNavigator::popIn(this, SettlementMainPage::kPaneNavigatorId); });
    readConfiguration();
}

// Sets the flags that build() and onBuildFinish() read, so it has to run before both. It uses
// _settlementController unchecked; initState() calls it only after its own null check.
void MobilePayScanCodePage::readConfiguration()
{
    const MobilePayConfigurationService* service = _settlementController->mobilePayConfigurationService();
    // No service counts as no configuration: the flags stay false, nothing goes to the customer
    // display, and the scanner field is the way left to pay.
    const std::optional<MobilePayConfigurationBean> config
        = service ? service->mobilePayConfiguration : std::optional<MobilePayConfigurationBean>();
    _officeMobilePayOk = config && config->mobilePaymentFlag == true;
    if (!config)
        return;
    const QString wechat = config->wechatQRCodeUrl.value_or(QString());
    const QString alipay = config->alipayQRCodeUrl.value_or(QString());
    // One of the two addresses is enough for the receipt button. With both empty there is no shop
    // code to pay into, hence nothing for the cashier to confirm.
    _canConfirmReceipt = config->shopCodeFlag == 1 && (!wechat.isEmpty() || !alipay.isEmpty());
    if (_officeMobilePayOk && config->shopCodeFlag == 0) {
        // The link is asked for once the page shows, under its overlay.
        _isOfficialQrCodePay = true;
    } else if (config->shopCodeFlag == 1) {
        // The type goes with the codes sent: 3 with the shop's own addresses, 2 with the order's
        // link (see onPayLink()), 1 with no code at all.
        SettlementController::DisplayCodes codes;
        codes.mobilePayType = 3;
        codes.merchantWechatPayCodeImageUrl = config->wechatQRCodeUrl;
        codes.merchantAliPayCodeImageUrl = config->alipayQRCodeUrl;
        _settlementController->sendMessage2SubScreen(true, codes);
    } else if (!config->shopCodeFlag) {
        SettlementController::DisplayCodes codes;
        codes.mobilePayType = 1;
        _settlementController->sendMessage2SubScreen(true, codes);
    }
}

void MobilePayScanCodePage::onBuildFinish()
{
    BaseWidget::onBuildFinish();
    if (_isOfficialQrCodePay)
        requestPayLink();
}

void MobilePayScanCodePage::requestPayLink()
{
    showLoading();
    // The lambda captures nothing and takes its data as parameters by value: these are copied into
    // the coroutine's frame, while captures would die with the lambda when this method returns.
    // The other queries here follow the same pattern.
    auto request = [](QPointer<MobilePayScanCodePage> self, SettleOrderInfoBean order) -> QCoro::Task<> {
        const RequestOutcome answer = co_await paystatus::requestPayLink(order);
        // The page may be gone after the wait, so self is tested before anything touches it.
        if (!self || !answer.settleOn(self))
            co_return;
        self->onPayLink(answer.data);
    };
    startDetached(request(this, _orderInfo), this, QStringLiteral("requestPayLink"));
}

// Without an object under "resp_data" there is no link, so neither the display nor the polling is
// started.
void MobilePayScanCodePage::onPayLink(const Json& answer)
{
    if (!answer.is_object() || !answer.contains("resp_data") || !answer["resp_data"].is_object())
        return;
    // A "counter_url" that is absent or no string becomes an empty text here, as
    // get<std::string>() would throw on another type.
    const Json url = answer["resp_data"].value("counter_url", Json());
    SettlementController::DisplayCodes codes;
    codes.mobilePayType = 2;
    codes.wtPayCodeImageUrl = QString::fromStdString(url.is_string() ? url.get<std::string>() : std::string());
    if (_settlementController)
        _settlementController->sendMessage2SubScreen(true, codes);
    // A code may have been scanned while the link was being fetched. Its charge then decides the
    // outcome, and polling is not started beside it.
    if (_officeMobilePayOk && _isOfficialQrCodePay && !_bScanCPayService) {
        _isQueryingPayResult = true;
        scheduleStatusQuery();
    }
}

// Books a single query. The next one is booked only from the answer to this one, so a slow server
// stretches the interval instead of piling up requests.
void MobilePayScanCodePage::scheduleStatusQuery()
{
    if (!_isQueryingPayResult)
        return;
    QPointer<MobilePayScanCodePage> self(this);
    // The timer can outlast the page, and a scan or the disposal can clear the flag during the
    // wait, so both are tested again when it fires.
    PayStepTimer::schedule(PayStepTimer::kStepMs, [self] {
        if (self && self->_isQueryingPayResult)
            self->queryPayStatus();
    });
}

void MobilePayScanCodePage::queryPayStatus()
{
    auto query = [](QPointer<MobilePayScanCodePage> self, SettleOrderInfoBean order) -> QCoro::Task<> {
        const RequestOutcome answer = co_await paystatus::queryPayStatus(order);
        if (!self)
            co_return;
        if (!answer.ok) {
            if (!answer.silent)
                self->onQueryError(answer.error);
        } else if (self->_isQueryingPayResult) {
            // A missing record is passed on as a null Json, which onPayStatus() treats as no news
            // and asks again.
            const Json* status = answerRecordJson(answer.data, answer.noData);
            self->onPayStatus(status ? *status : Json());
        }
    };
    startDetached(query(this, _orderInfo), this, QStringLiteral("queryPayStatus"));
}

// Serves both queries: a failed order query also goes back to the status query, so a passing
// network error doesn't end the wait.
void MobilePayScanCodePage::onQueryError(const HttpError& error)
{
    if (!_isQueryingPayResult)
        return;
    ToastMan::show(error.messageText(), this);
    scheduleStatusQuery();
}

// Sorts one status answer. Status 0 with payStatus "DEAL", "0" or "1" means another round; status
// 1 leads to the order query; the rest, such as status 0 with payStatus "2", ends polling with a
// message. payStatus is compared as text, so a numeric 0 does not match "0".
void MobilePayScanCodePage::onPayStatus(const Json& answer)
{
    if (!answer.is_object() || !answer.contains("status") || !answer["status"].is_number()) {
        // An empty answer says nothing about the payment: ask again.
        scheduleStatusQuery();
        return;
    }
    const qint64 status = answer["status"].get<qint64>();
    const Json payStatus = answer.value("payStatus", Json());
    if (status == 0 && (payStatus == "DEAL" || payStatus == "0" || payStatus == "1")) {
        scheduleStatusQuery();
    } else if (status == 1) {
        // Status 1 alone doesn't complete the sale: the order's own record has to say it is paid.
        // The flag stays set meanwhile, so a scan or the disposal can still call this off.
        queryOrderDetail();
    } else {
        _isQueryingPayResult = false;
        ToastMan::show(Messages::text(QStringLiteral("str_ddzfsb")), this);
    }
}

void MobilePayScanCodePage::queryOrderDetail()
{
    auto query = [](QPointer<MobilePayScanCodePage> self, SettleOrderInfoBean order) -> QCoro::Task<> {
        const RequestOutcome answer = co_await paystatus::queryOrder(order);
        if (!self)
            co_return;
        if (!answer.ok) {
            if (!answer.silent)
                self->onQueryError(answer.error);
            co_return;
        }
        const Json* detail = answerRecordJson(answer.data, answer.noData);
        if (!self->_isQueryingPayResult || !detail)
            co_return;
        if (orderpaid::isPaid(*detail)) {
            // Cleared before the success is reported, so no further round can report the same
            // payment again.
            self->_isQueryingPayResult = false;
            // The handler learns the wallet before paymentSuccess() starts, as that call takes no
            // argument to carry it.
            if (self->_paymentHandler)
                self->_paymentHandler->noteWallet(postattempts::intIn(*detail, "paySoft"));
            self->paymentSuccess();
        } else {
            // The status ran ahead of the order's record: go round again from the status query.
            self->scheduleStatusQuery();
        }
    };
    startDetached(query(this, _orderInfo), this, QStringLiteral("queryOrderDetail"));
}

// Reached from the button that build() adds for shop code flag 1, whereas polling needs flag 0, so
// the two never compete for one order. _confirming is released only on failure; after a success it
// stays set and a second tap can't confirm again.
void MobilePayScanCodePage::confirmReceipt()
{
    if (_confirming)
        return;
    _confirming = true;
    showLoading();
    auto confirm = [](QPointer<MobilePayScanCodePage> self, SettleOrderInfoBean order) -> QCoro::Task<> {
        const RequestOutcome answer = co_await paystatus::confirmReceipt(order.id, order.point);
        if (!self)
            co_return;
        // Taken down for both outcomes, before the failure message or the next step.
        self->hideLoading();
        if (!answer.ok) {
            self->_confirming = false;
            answer.toastFailure(self);
            co_return;
        }
        self->paymentSuccess();
    };
    startDetached(confirm(this, _orderInfo), this, QStringLiteral("confirmReceipt"));
}

void MobilePayScanCodePage::submitPayCode()
{
    QString code = _payCodeFieldController->text().value_or(QString());
    // Emptied before the checks, so that a refused code is not left in front of the next scan's
    // characters.
    _payCodeFieldController->setText(std::nullopt);
    if (code.isEmpty())
        return;
    if (!StringUtil::matcherMobilePayCode(code)) {
        ToastMan::show(Messages::text(QStringLiteral("str_mobile_pay_must_use_wechat_or_alipay_code")), this);
        return;
    }
    if (_bScanCPayService && !_bScanCPayService->isFinished()) {
        // A charge under its overlay takes no second code; one left waiting is replaced.
        if (!_bScanCPayService->isWaiting() || (_settlementController && !_settlementController->paymentPending()))
            return;
        // The page keeps a single service pointer, replaced just below. The old wait must be
        // cancelled while it can still be reached.
        _bScanCPayService->isCancelled = true;
    }
    QPointer<MobilePayScanCodePage> self(this);
    QPointer<SettlementController> settlement = _settlementController;
    // The failure callback holds guarded pointers, as the service may call it after the page or
    // the settlement has gone.
    _bScanCPayService = std::make_shared<BusinessScanConsumerQrCodePayService>(
        _orderInfo, _paymentHandler, loadingProxy(),
        [self, settlement] { MobilePaymentHandler::showPayFailAlert(self, settlement); });
    _bScanCPayService->context = this;
    // From here the charge settles the order: a booked query does nothing when its timer fires,
    // and a status answer already on its way is dropped.
    _isQueryingPayResult = false;
    startDetached(_bScanCPayService->requestPayment(std::move(code)), this, QStringLiteral("requestPayment"));
}

void MobilePayScanCodePage::paymentSuccess()
{
    if (_paymentHandler)
        startDetached(_paymentHandler->paymentSuccess(), this, QStringLiteral("paymentSuccess"));
}

// Appends to the end of column, so the caller decides the position by when it calls. The object
// name is a parameter because each page names its own amount label.
void MobilePayScanCodePage::addAmountAndCode(QVBoxLayout* column, QWidget* parent, double paid,
                                             const QString& amountName)
{
    auto* amount
        = CommonText::of(Constant::rmb_sysbol() + NumberUtil::money(paid), 48, QColor(0xFF333333), centred(), parent);
    amount->setObjectName(amountName);
    column->addWidget(amount);
    column->addWidget(
        CommonText::of(Messages::text(QStringLiteral("str_shishoujine")), 20, QColor(0xFF999999), centred(), parent));
    column->addSpacing(SizeAdapter::h(30));
    column->addWidget(
        new AssetIconWidget(QStringLiteral("images/icon_scan_qr_code.png"), 290, std::nullopt, {}, parent), 0,
        Qt::AlignHCenter);
    column->addSpacing(SizeAdapter::h(20));
}

void MobilePayScanCodePage::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    // Read once: the label does not follow later changes of the amount. Without a settlement it
    // shows zero.
    const double paid = _settlementController ? _settlementController->paidAmount.value_or(0.0) : 0.0;
    addAmountAndCode(column, this, paid, QStringLiteral("mobilePayAmount"));
    column->addWidget(CommonText::of(Messages::text(QStringLiteral("str_mobile_pay_customer_scan_qrcode_pay_hint")), 20,
                                     QColor(0xFF666666), centred(), this));
    if (_canConfirmReceipt) {
        column->addSpacing(SizeAdapter::h(30));
        CustomTextButtonWidget button;
        button.width = 380;
        button.height = 60;
        button.radius = 8;
        button.text = Messages::text(QStringLiteral("str_ysdgkkx"));
        button.textSize = 22;
        button.onPressed = [this] { confirmReceipt(); };
        QWidget* built = button.build(this);
        built->setObjectName(QStringLiteral("confirmReceiptButton"));
        column->addWidget(built, 0, Qt::AlignHCenter);
    }
    // Text, hint, cursor and borders are transparent instead of the field being hidden: Qt gives
    // no keyboard focus to a hidden widget, and the scanner's characters would be lost.
    RawKeyboardTextFieldOptions options;
    options.backgroundColor = Qt::transparent;
    options.focusedBorderColor = Qt::transparent;
    options.unfocusedBorderColor = Qt::transparent;
    options.cursorColor = QColor(Qt::transparent);
    options.textStyle = TextStyle(16, Qt::transparent);
    options.hintStyle = TextStyle(16, Qt::transparent);
    options.hintText = Messages::text(QStringLiteral("str_qsmgkfkm"));
    options.width = 300;
    options.height = 40;
    auto* field = new RawKeyboardTextField(
        _payCodeFieldController, [this] { submitPayCode(); }, options, this);
    field->setObjectName(QStringLiteral("payCodeField"));
    column->addWidget(field, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

// Ends both kinds of waiting and gives back what initState() took. The flag stops the polling
// chain, isCancelled tells the charge service, and the base class comes last, once the page has
// let go of everything.
void MobilePayScanCodePage::dispose()
{
    _isQueryingPayResult = false;
    if (_settlementController)
        _settlementController->setEnableMemberOperation(true);
    if (_bScanCPayService)
        _bScanCPayService->isCancelled = true;
    // A wait under this page's overlay takes the overlay down with the page.
    hideLoading();
    MLog::d(kMobilePayScanCodePagePlace, QStringLiteral("dispose"), _orderInfo.orderNo.value_or(QString()));
    BaseWidget::dispose();
}

#include "moc_MobilePayScanCodePage.cpp"
