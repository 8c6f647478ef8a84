#pragma once
// Bank card on the shop's own terminal: the cashier picks the paying bank (its commission is
// added when the shop charges one), the order is saved, and the sale ends when the cashier
// confirms on the card page that the money arrived. Leaving the card page (a pay-mode change
// or closing the settlement) leaves the order saved unpaid and the sale open; the sale's next
// attempt, by card or another way, takes that order rather than saving a second one.
#include "models/CashierModel.h"
#include "routes/cashier/settlement/payment/BasePaymentHandler.h"

#include <vector>

class CardPaymentHandler : public BasePaymentHandler {
public:
    QCoro::Task<> createOrderRequest(SettleMakeOrderParam body) override;
    // The shop's banks in the server's order; none after a failed request (toasted).
    QCoro::Task<std::optional<std::vector<CardPayBankModel>>> queryCardPayBanks();
    // Finishes the saved order once the money has arrived.
    QCoro::Task<> paymentSuccess();

    const std::optional<SettleOrderInfoBean>& savedOrder() const { return orderInfo; }

protected:
    QCoro::Task<> onOrderSaved(SettleOrderInfoBean order) override;
    bool paidAfterSave() const override { return true; }
    void updateMember(const SettleOrderInfoBean& order) override;
    QString announcement(const SettleOrderInfoBean& order) const override;
    PaySuccessDialog* createSuccessDialog(const SettleOrderInfoBean& order) const override;

private:
    // The bank the cashier chose, or none; nullopt result also when the sale moved on.
    QCoro::Task<std::optional<SettleMakeOrderParam>> chooseBank(std::vector<CardPayBankModel> banks);
    bool stillPayingByCard() const;

    std::optional<SettleOrderInfoBean> orderInfo;
};
