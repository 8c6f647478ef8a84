#pragma once
// Every refund settled on the settlement page: builds the refund body from the order to
// settle, posts it once, then announces, prints the refund receipt, resets the retail cart
// for a refund by goods, shows the refund success dialog, closes the settlement and tells
// the page that asked for the refund.
#include "models/order/RefundSettleMakeOrderParam.h"
#include "routes/cashier/settlement/payment/BasePaymentHandler.h"

class RefundOrderHandler : public BasePaymentHandler {
public:
    // Completes when the attempt has ended (refunded or failed).
    QCoro::Task<> createRefundOrder();
    // The refund body as it would be sent now.
    RefundSettleMakeOrderParam createRefundParams() const;
    // The refund lines of the order to settle; empty without goods.
    std::vector<RefundDetailsEntity> getRefundGoodsList() const;
    // Posts a refund body under the overlay: the saved return, or none after a toast. Without a
    // settlement it is the whole refund of its order: one held from before is looked up first
    // (found booked, that return; found absent, a new one goes); given, sale names the visit
    // of the page it is of instead.
    QCoro::Task<std::optional<SettleOrderInfoBean>> postRefund(RefundSettleMakeOrderParam body, QString sale = {});
    // The refund is of an online order (one posted without a settlement says so here).
    void setOnlineOrder(bool online) { onlineOrder = online; }
    // What the paper of a refund posted without a settlement prints beside the saved record.
    void setPaper(std::optional<double> fee, std::optional<OrderRefundOriginalOrderInfo> original)
    {
        refundPaperFee = fee;
        refundPaperOriginal = std::move(original);
    }

protected:
    void updateMember(const SettleOrderInfoBean&) override { }
    QString announcement(const SettleOrderInfoBean& order) const override;
    PaySuccessDialog* createSuccessDialog(const SettleOrderInfoBean& order) const override;
    std::optional<double> ticketSendAmount() const override;
    // Cash paid back opens the drawer, with or without its paper.
    bool opensBox() const override;
};
