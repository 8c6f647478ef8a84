#pragma once
// The whole-order refund of an order paid by combined payment: the refund body built from
// the loaded order, posted without the settlement pages, then the success toast, the refund
// receipt and a reload of the takeout list. A refund whose answer is lost asks, as on the
// settlement, and is held until a look-up finds it: booked, it finishes as its own answer would.
#include "models/order/OrderDetailBean.h"
#include "models/order/OrderRefundOriginalOrderInfo.h"
#include "models/order/RefundSettleMakeOrderParam.h"
#include "models/order/SettleOrderInfoBean.h"
#include "routes/cashier/settlement/payment/RefundOrderHandler.h"

#include <QCoroTask>

#include <optional>

#include <vector>

class QWidget;

class WholeOrderRefundService {
public:
    // The fields a refund line takes as they stand from a goods line of either kind of order.
    template <class Line>
    static void copyLineFields(const Line& g, RefundDetailsEntity& r)
    {
        r.totalPrice = g.totalPrice;
        r.discountPrice = g.discountPrice;
        r.name = g.name;
        r.specification = g.specification;
        r.commodityId = g.commodityId;
        r.barcode = g.barcode;
        r.type = g.type;
        r.commodityType = g.commodityType;
        r.sunId = g.sunId;
        r.addMaterialId = g.addMaterialId;
        r.wayValue = g.wayValue;
        r.wayValueId = g.wayValueId;
        r.wayValueName = g.wayValueName;
        r.sumPrice = 0;
    }
    // A refund line of goods line g: its own fields, the count refunded and what it takes back.
    template <class Line>
    static RefundDetailsEntity refundLine(const Line& g, std::optional<double> count, std::optional<double> price,
                                          std::optional<double> refundPrice, double sumPrice,
                                          std::optional<QString> picPath)
    {
        RefundDetailsEntity r;
        copyLineFields(g, r);
        r.refundCount = g.count;
        r.count = count;
        r.price = price;
        r.refundPrice = refundPrice;
        r.sumPrice = sumPrice;
        r.picPath = std::move(picPath);
        return r;
    }
    // The refund body's fields of the shop, the user, this till, the time and the original order
    // of either kind.
    template <class Order>
    static RefundSettleMakeOrderParam bodyOf(const Order& order)
    {
        RefundSettleMakeOrderParam body = bodyHead();
        body.orderType = order.orderType;
        body.originalOrderNo = order.orderNo;
        body.memberDiscount = 0.0;
        body.isOriginalRefund = true;
        body.originalAmount = order.paidAmount;
        body.paySoft = order.paySoft;
        body.memberId = order.memberId;
        body.orderSource = 3;
        body.payWay = order.payWay;
        return body;
    }
    // One refund line per line of the order, add-on lines included.
    // goodsAmount: what was paid for the goods (the paid amount when none), spread over the lines.
    static std::vector<RefundDetailsEntity> getRefundGoodsList(const OrderDetailBean& order,
                                                               std::optional<double> goodsAmount = std::nullopt);
    static RefundSettleMakeOrderParam createParams(const OrderDetailBean& order);
    // Posts a refund body under page's loading overlay (see RefundOrderHandler::postFromPage):
    // the saved return, an earlier one of its order found booked and finished, or none after a
    // toast or a question left for later. saleKey names the visit it is of; none: the whole
    // refund of its order. onlineOrder: the order is an online one, whose returns its own record
    // lists. paperFee, paperOriginal and paperTax: what the caller's refund paper prints beside
    // the saved return (a delivery fee, the refunded order's facts, the sale's tax), printed the
    // same when a look-up finds it booked.
    static QCoro::Task<RefundOrderHandler::PageRefund>
    post(QWidget* page, RefundSettleMakeOrderParam body, QString saleKey = {}, bool onlineOrder = false,
         std::optional<double> paperFee = std::nullopt,
         std::optional<OrderRefundOriginalOrderInfo> paperOriginal = std::nullopt,
         std::optional<double> paperTax = std::nullopt);
    // Looks up the refunds of the order numbered orderNo held from before (saleKey's first)
    // under page's overlay, before the page offers a new one (see RefundOrderHandler).
    static QCoro::Task<RefundOrderHandler::PageRefund> settleHeld(QWidget* page, QString orderNo, QString saleKey);
    // Tells the cashier over page that the refund was booked earlier, as earlier said it, so
    // nothing is paid back again.
    static void tellBookedEarlier(QWidget* page, const postattempts::Attempt& earlier);
    // Sends the refund under page's loading overlay; true once the server has refunded.
    static QCoro::Task<bool> wholeOrderRefund(QWidget* page, OrderDetailBean order);

private:
    static RefundSettleMakeOrderParam bodyHead();
};
