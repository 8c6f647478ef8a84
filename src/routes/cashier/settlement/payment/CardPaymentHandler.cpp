/*
 * Takes a card sale from the bank list to the finished order. createOrderRequest() fetches the
 * banks, lets chooseBank() rebuild the order parameters for the chosen one, and saves the order;
 * onOrderSaved() then opens the confirmation page and calls paymentSuccess() when that page
 * returns true. Each page is awaited, and the settlement can change or end meanwhile, so its state
 * is checked again before the sale goes on. orderInfo keeps the saved order between these steps.
 */
#include "routes/cashier/settlement/payment/CardPaymentHandler.h"

#include "common/Global.h"
#include "http/HttpManager.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/Route.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/cashier/settlement/payment/CardPayBanksPage.h"
#include "routes/cashier/settlement/payment/CardPayPersonalChannelPage.h"
#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"
#include "routes/common/CashierConfigurationService.h"
#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"

#include <nlohmann/json.hpp>

namespace {
const QString kCardPaymentHandlerPlace = QStringLiteral("CardPaymentHandler");
} // namespace

QCoro::Task<std::optional<std::vector<CardPayBankModel>>> CardPaymentHandler::queryCardPayBanks()
{
    Json params{{"page", 1}, {"size", 1000}, {"shopId", Global::getShopId().value_or(0)}};
    try {
        QCoro::Task<Json> request
            = HttpManager::instance().getAsync(QStringLiteral("EsShopBank/list"), std::move(params), QString());
        const Json data = co_await std::move(request);
        std::vector<CardPayBankModel> banks;
        // A reply without a content array gives an empty list, not nullopt, which is kept for a
        // request that failed.
        const auto content = data.is_object() ? data.find("content") : data.end();
        if (data.is_object() && content != data.end() && content->is_array()) {
            for (const Json& item : *content) {
                // One entry that cannot be read is logged and skipped; the remaining banks keep
                // their order.
                ReadError err;
                if (std::optional<CardPayBankModel> bank = fromJson<CardPayBankModel>(item, &err))
                    banks.push_back(std::move(*bank));
                else
                    MLog::d(kCardPaymentHandlerPlace, QStringLiteral("queryCardPayBanks"),
                            QStringLiteral("bank not read: ") + QString::fromStdString(err.reason));
            }
        }
        co_return banks;
    } catch (...) {
        MLog::d(kCardPaymentHandlerPlace, QStringLiteral("queryCardPayBanks"), QStringLiteral("request failed"));
        ToastMan::showErrorMessage(std::current_exception(), context);
    }
    co_return std::nullopt;
}

bool CardPaymentHandler::stillPayingByCard() const
{
    // True only while the settlement exists, is unfinished and still has card as its pay mode.
    return settlementController && !settlementController->settleFinished()
        && settlementController->paymentModeValue() == PaymentMode::card;
}

QCoro::Task<std::optional<SettleMakeOrderParam>> CardPaymentHandler::chooseBank(std::vector<CardPayBankModel> banks)
{
    // The page gets its own copy of the banks. The list here stays unchanged, so the index that
    // comes back still points to the same bank.
    QPointer<Route> route
        = PaneNavigator::pushIn(context, SettlementMainPage::kPaneNavigatorId, new CardPayBanksPage(banks));
    const QVariant chosen = co_await Route::result(route);
    // The bank page went away with the pay mode or the settlement: nothing is saved.
    if (!stillPayingByCard())
        co_return std::nullopt;
    std::optional<CardPayBankModel> bank;
    // Leaving without a choice gives an invalid QVariant, whose toInt() would be 0; without the
    // isValid() test the first bank would be taken.
    if (chosen.isValid() && chosen.toInt() >= 0 && chosen.toInt() < int(banks.size()))
        bank = banks[size_t(chosen.toInt())];
    // The rate stays 0 unless a bank is chosen and the shop charges commission. A commission of
    // 0.6 percent becomes 0.006, from which createOrderParams() makes the new parameters.
    double rate = 0.0;
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    if (bank && config && config->isCommission)
        rate = ArithmeticComputor::divide(bank->commission.value_or(0.0), 100.0);
    std::optional<SettleMakeOrderParam> body = settlementController->createOrderParams(rate);
    if (body)
        body->payBank = bank ? bank->name.value_or(QString()) : QString();
    co_return body;
}

QCoro::Task<> CardPaymentHandler::createOrderRequest(SettleMakeOrderParam body)
{
    showLoading();
    std::optional<std::vector<CardPayBankModel>> banks = co_await queryCardPayBanks();
    hideLoading();
    // With no banks, or after a failed bank request, the order is saved with the parameters it
    // came with and no bank page is shown.
    if (banks && !banks->empty()) {
        std::optional<SettleMakeOrderParam> withBank = co_await chooseBank(std::move(*banks));
        // Nothing has been saved at this point, so stopping here leaves no order behind.
        if (!withBank)
            co_return;
        body = std::move(*withBank);
    }
    // Confirming the same settlement again takes the order it already saved.
    std::optional<SettleOrderInfoBean> order = co_await saveOrder(std::move(body), true);
    // Found paid already: the sale is over as that order, with nothing left to take.
    if (order && bookedSale)
        co_await onSaved(std::move(*order));
    else if (order)
        co_await onOrderSaved(std::move(*order));
}

QCoro::Task<> CardPaymentHandler::onOrderSaved(SettleOrderInfoBean order)
{
    // The order is kept before the settlement is checked, so savedOrder() has it even when the
    // page is not opened.
    orderInfo = std::move(order);
    if (!settlementController || settlementController->settleFinished())
        co_return;
    QPointer<Route> route = PaneNavigator::pushIn(context, SettlementMainPage::kPaneNavigatorId,
                                                  new CardPayPersonalChannelPage(*orderInfo));
    // The card page closes with true once the order is marked paid.
    const QVariant paid = co_await Route::result(route);
    // A page closed in another way returns no true value, and the order is then not finished here.
    if (paid.toBool())
        co_await paymentSuccess();
}

QCoro::Task<> CardPaymentHandler::paymentSuccess()
{
    // The settlement may have ended while the card page was open; the sale is then only logged and
    // not finished a second time.
    if (!orderInfo || !settlementController || settlementController->settleFinished()) {
        MLog::d(kCardPaymentHandlerPlace, QStringLiteral("paymentSuccess"),
                QStringLiteral("settlement already finished, order ")
                    + (orderInfo ? orderInfo->orderNo.value_or(QString()) : QString()));
        co_return;
    }
    co_await onSaved(*orderInfo);
}

void CardPaymentHandler::updateMember(const SettleOrderInfoBean& order)
{
    if (isMemberLogin())
        updateMemberPoints(order);
    // Points are updated for any logged-in member, but crediting a recharge needs both a recharge
    // sale and a login.
    if (isMemberRecharge() && isMemberLogin())
        creditRechargedMember();
}

QString CardPaymentHandler::announcement(const SettleOrderInfoBean& order) const
{
    return saleAnnouncement(PaymentMode::card, order.paidAmount.value_or(0.0), totalDiscount(), isMemberLogin());
}

PaySuccessDialog* CardPaymentHandler::createSuccessDialog(const SettleOrderInfoBean& order) const
{
    MobilePaySuccessDialogParam param;
    const SaleFigures figures = saleFigures(order);
    param.totalAmount = figures.receivable;
    param.discountAmount = figures.discount;
    param.paidAmount = figures.paid;
    return new MobilePaySuccessDialog(param);
}
