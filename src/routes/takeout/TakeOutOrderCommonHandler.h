#pragma once
// What every takeout screen and ticket reckons the same way: status texts, add-on lines
// grouped under their main line, unit prices with add-ons, the discount total, the tax text,
// the refund test and the countdown text. No state.
#include "models/GoodsModel.h"
#include "models/takeout/TakeOutOrderDetailModel.h"

#include <QString>

#include <optional>
#include <vector>

class TakeOutOrderCommonHandler {
public:
    using Lines = std::vector<TakeOutCommodityVOS>;

    // The main and plain lines in order, each main line carrying its add-on lines in
    // "charging"; add-on lines themselves are left out. The detail's own main lines get their
    // add-ons too. An add-on line named by several main lines is shared between them by what
    // each took. None for no detail, empty for one without lines.
    static std::optional<Lines> filterOrderGoodsList(TakeOutOrderDetailModel* detail);
    // A quantity shared by weights: each part to the thousandth, the last the rest, so the parts
    // make the whole; equal parts when no weight is above 0.
    static std::vector<double> sharesOf(double whole, const std::vector<double>& weights);
    // Unit price of a line with its add-ons' shares (add-on count / line count), from
    // "discountPrice" or, for a refund, "refundPrice".
    static double computeOrderGoodsSellPrice(const TakeOutCommodityVOS& line, bool isRefund = false);
    // The same from the list prices ("price").
    static double computeOrderGoodsOriginalSellPrice(const TakeOutCommodityVOS& line);
    // Sum over every line of (price - discountPrice) x count.
    static double computeGoodsDiscountAmount(const std::optional<TakeOutOrderDetailModel>& detail);
    // "0.75(VAT：0.75)": the order's tax, then the lines' taxes merged by tax id; none without lines.
    static std::optional<QString> getOrderTaxAmountInfoString(const TakeOutOrderDetailModel& detail);
    // "Pearlsx1 (¥2)" per add-on of a "sunId"; none without add-ons.
    static std::optional<QString> formatChargingRelationGoodsString(const std::optional<QString>& sunId);
    // Texts of codes 1..12, "" for any other.
    static QString getOrderStatus(std::optional<qint64> status);
    // Refunding, refunded or refund failed, with the order it refunds.
    static bool isRefundOrder(std::optional<qint64> status, const std::optional<QString>& originalOrderNo);
    // "prefix 01:02:03"; a negative duration counts as 0.
    static QString getOrderTimerStr(const QString& prefix, qint64 durationMs);
    // A takeout line as a cart line (for a cash refund): prices, quantity, add-on links and the
    // practices with the chosen ones marked.
    static GoodsBean convertOrderInfoGoodsBean2GoodsBean(const TakeOutCommodityVOS& line);
};
