#pragma once
// The print jobs of a saved order: the sale receipt, its kitchen ticket and the member
// recharge receipt. Pure conversions; the caller gathers what the shop and the settlement
// know in a Context first.
#include "enums/PaymentMode.h"
#include "models/SettleInfoParam.h"
#include "models/member/MemberInfoBean.h"
#include "models/order/SettleOrderInfoBean.h"
#include "models/print/KitchenTicketParam.h"
#include "models/print/MemberRechargeTicketPrintParam.h"
#include "models/print/TicketPrintParam.h"

#include <optional>

class SettlementController;

class PaymentTicketParams {
public:
    struct Context {
        std::optional<QString> shopName;
        std::optional<QString> cashierName;
        std::optional<QString> headerAdContent;
        std::optional<QString> footerAdContent;
        PaymentMode paymentMode = PaymentMode::cash;
        std::optional<QString> signBillPerson;
        // The diners of the table settled; none without a table or a count.
        std::optional<qint64> diners;
        // The logged-in member as just updated for this order, and their usable stored value.
        std::optional<MemberInfoBean> member;
        double memberAvailableBalance = 0.0;
    };

    // What the shop, the logged-in user and member and the settlement hold now.
    static Context contextOf(const SettlementController& settlement);
    // What the shop and the logged-in user hold now, for an order paid by mode without its
    // settlement.
    static Context contextOfShop(PaymentMode mode);

    // The member block of an order found booked earlier: its own member's figures as the back
    // office's record gives them (a figure it leaves out is not printed), never those of whoever
    // is logged in now; none when the order had no member.
    static void takeOwnMember(Context& context, const SettleOrderInfoBean& order);

    static TicketPrintParam saleTicket(const SettleOrderInfoBean& order, const Context& context);
    static std::vector<TicketPrintGoodsInfoBean> goodsLines(const SettleOrderInfoBean& order);
    // None when the order to settle has no goods.
    static std::optional<KitchenTicketParam>
    kitchenTicket(const SettleOrderInfoBean& order, const SettleInfoParam& settleInfo, const TicketPrintParam& sale);
    // The stored value printed is what the back office holds after the recharge: the saved
    // order's "memberBalance", else memberAfter, the member's record read back after it; none
    // leaves the figure blank rather than guess it.
    static MemberRechargeTicketPrintParam rechargeTicket(const SettleOrderInfoBean& order, const Context& context,
                                                         const SettleInfoParam& settleInfo,
                                                         const std::optional<MemberInfoBean>& memberAfter);
};
