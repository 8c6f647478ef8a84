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
    // A refund posted by a page of its own, without a settlement: an order's whole refund, an
    // online order's refund to its channel.
    struct PageRefund {
        // The return booked: this post's own, or an earlier one of its order found booked.
        std::optional<SettleOrderInfoBean> saved;
        // Set when saved is an earlier post's, found booked by a look-up: that return was
        // finished as its own answer would (its paper, the drawer for its cash), and the page
        // only tells the cashier (bookedEarlierText) and shows the order refunded.
        std::optional<postattempts::Attempt> earlier;
        // An earlier one is still not confirmed and the cashier left it for later: nothing went.
        bool waiting = false;
    };
    // Posts body for a page under its overlay. The refunds of its order held from before (this
    // visit's first) are looked up before it goes; a lost answer asks, as on the settlement,
    // until the cashier checks again or leaves it for later. sale names the visit of the page it
    // is of; empty, it is the whole refund of its order, once.
    QCoro::Task<PageRefund> postFromPage(RefundSettleMakeOrderParam body, QString sale = {});
    // Looks up the refunds of the order numbered orderNo held from before (sale's first), until
    // one is found booked (finished as its own answer would, and given as earlier), every one is
    // found absent, or one stays unknown and the cashier leaves it for later (waiting).
    QCoro::Task<PageRefund> settleHeldReturns(QString orderNo, QString sale);
    // The refund is of an online order (one posted without a settlement says so here).
    void setOnlineOrder(bool online) { onlineOrder = online; }
    // What the paper of a refund posted without a settlement prints beside the saved record: an
    // online order's delivery fee, the refunded order's facts, the tax a whole refund gives back
    // where its record names none.
    void setPaper(std::optional<double> fee, std::optional<OrderRefundOriginalOrderInfo> original,
                  std::optional<double> tax = std::nullopt)
    {
        refundPaperFee = fee;
        refundPaperOriginal = std::move(original);
        refundPaperTax = tax;
    }

protected:
    // A refund onto stored value: the member it went to, when logged in, is read again, so the
    // member bar shows the balance and points the back office now holds.
    void updateMember(const SettleOrderInfoBean& order) override;
    QString announcement(const SettleOrderInfoBean& order) const override;
    PaySuccessDialog* createSuccessDialog(const SettleOrderInfoBean& order) const override;
    std::optional<double> ticketSendAmount() const override;
    // Cash paid back opens the drawer, with or without its paper.
    bool opensBox() const override;

private:
    // The member of memberId, when logged in, read again after their refund.
    static void readRefundedMember(std::optional<qint64> memberId);
    // A held refund of the order numbered orderNo: sale's, else any unknown one of that order.
    static std::optional<postattempts::Attempt> heldReturnOf(const QString& orderNo, const QString& sale);
};
