#pragma once
// Texts of an order's codes (type, status, pay way, discount type), the practice, add-on and
// tax texts of order lines, merged tax lines and the unit price of an order line with its
// add-ons. No state; arguments are never changed.
#include "models/order/CommodityDetail.h"
#include "models/order/OrderDetailBean.h"
#include "models/order/OrderInfoGoodsBean.h"

#include <optional>
#include <vector>

class OrderCommonHandler {
public:
    static QString getOrderType(std::optional<bool> isOrder, std::optional<qint64> orderType);
    static QString getOrderStatus(bool isRefundOrder, std::optional<qint64> isPay);
    static QString getPayWay(std::optional<qint64> payWay, std::optional<qint64> paySoft,
                             std::optional<bool> isOrderSettle = std::nullopt);
    // The way one of this till's own posts took or gave back its money, as its paper, its note
    // and its row in the list of posts not confirmed all name it: the wallet when the post says
    // which, else "Mobile payment" (the till never knows the wallet of a payment it took).
    static QString settledPayWay(std::optional<qint64> payWay, std::optional<qint64> paySoft);
    // Pay ways that took the money by mobile payment: the mobile pay mode's own (2), WeChat (3),
    // Alipay (4) and the face payments (8 WeChat, 9 Alipay).
    static bool isMobileWay(std::optional<qint64> payWay);
    // The wallet ("paySoft" 0 WeChat, 1 Alipay) a mobile sale was paid from: by its pay way, else
    // as the back office booked it; none when it was never learnt or the sale was not mobile.
    static std::optional<qint64> walletOf(std::optional<qint64> payWay, std::optional<qint64> paySoft);
    // The refund channel ("refundType") of a mobile refund of such a sale: 1 WeChat, 2 Alipay, a
    // face payment's own way; none when the wallet is not known (2 would read as Alipay).
    static std::optional<qint64> mobileRefundType(std::optional<qint64> payWay, std::optional<qint64> paySoft);
    static QString getDiscountTypeString(std::optional<qint64> discountType,
                                         const std::optional<QString>& activityName);

    // Chosen practice names joined by the language's list separator ("、" in Chinese); none when none is chosen or the
    // text is not a list of practice groups.
    static std::optional<QString> formatPracticeStringFromJson(const std::optional<QString>& text);
    static std::optional<QString> formatGoodsPracticeString(const OrderInfoGoodsBean& line);
    // "Cheese¥2.5x2": each add-on with its price and its count per unit of the main line.
    static std::optional<QString>
    formatChargingRelationGoodsString(const std::optional<std::vector<OrderInfoGoodsBean>>& chargings,
                                      double mainCount);
    // "3.5 (VAT：1.5，Service：2)"
    static std::optional<QString> getTaxAmountInfoStringFromTaxList(const std::optional<std::vector<TaxBean>>& taxes);
    // "1.50(VAT：1.50)": the order's own tax amount, then its taxes merged by taxId.
    static std::optional<QString> getOrderTaxAmountInfoString(const OrderDetailBean& order);
    // The same from the order's tax amount and every tax line of its goods lines.
    static std::optional<QString> formatOrderTaxInfo(std::optional<double> rateAmount,
                                                     const std::vector<TaxBean>& lineTaxes);
    // Copies of the tax lines, one per taxId with the amounts summed; a line without taxId
    // stays its own entry.
    static std::optional<std::vector<TaxBean>> mergeOrderSameTaxInfo(const std::optional<std::vector<TaxBean>>& taxes);

    // Unit price of an order line including its add-ons (each add-on's count spread over the
    // main line's count); from discountPrice, price or refundPrice.
    static double computeGoodsSellPrice(const OrderInfoGoodsBean& line);
    static double computeGoodsOriginalSellPrice(const OrderInfoGoodsBean& line);
    static double computeRefundOrderGoodsRefundPrice(const OrderInfoGoodsBean& line);
    // Unit price of a saved order line including the add-on links of its sunId.
    static double computeGoodsSellPriceV2(const CommodityDetail& line);
    // The unit price the line was sold at (its price when it has none), with its add-ons.
    static double computeGoodsChargedPriceV2(const CommodityDetail& line);
    static double computeRefundGoodsSellPriceV2(const CommodityDetail& line);
};
