#pragma once
// Operations on goods lines shared by every cart, settlement, the order and takeout pages and
// the ticket printers: prices with add-ons, line and order taxes, refund amounts, the keys that
// decide whether two lines are the same line, their texts, order lines and print lines.
// No state and no messages; operations change only what they are handed.
#include "models/GoodsModel.h"
#include "models/order/OrderGoodsInfoBean.h"
#include "models/order/OrderInfoGoodsBean.h"
#include "models/print/TicketPrintGoodsInfoBean.h"
#include "models/takeout/TakeOutCommodityVOS.h"

#include <optional>
#include <vector>

class GoodsCommonHandler {
public:
    using Lines = std::vector<GoodsBean>;

    // ---- prices, discounts, taxes and refunds

    // originalSellPrice takes sellPrice when it has none.
    static void initSingleGoodsInfo(GoodsBean& line);
    // Unless the price was typed: sellPrice = newPrice, else originalSellPrice; then the same
    // for every add-on line, to any depth.
    static void updateCommoditySalePrice(GoodsBean& line);
    static void updateGoodsOperationTime(GoodsBean& line);
    // (price before discount - sellPrice) x number, exact; a raised price takes nothing off.
    static void updateCommodityDisscountAmount(GoodsBean& line);
    static void setupGoodsDiscountTypeGoods(GoodsBean& line);
    static void setupGoodsDiscountTypeGoodss(Lines& lines);
    // Unit price plus each add-on's price x its quantity per unit; not rounded.
    static double computeAssociatedGoodsSellPrice(const GoodsBean& line);
    static double computeAssociatedGoodsOriginalSellPrice(const GoodsBean& line);
    static bool checkGoodsContainAssociatedGoods(const GoodsBean& line);
    // Sum of the line's taxes, each base x rate% x number rounded to 2 decimals; writes each
    // tax's rateAmount unless useOriginalPrice (the tax on the price before discount) is asked.
    static double computeGoodsTaxAmount(GoodsBean& line, bool useOriginalPrice = false);
    static void updateGoodsTaxAmount(GoodsBean& line);
    // Taxes of an add-on line at a unit price and quantity; writes each rateAmount.
    static double computeTaxesAmount(std::optional<std::vector<TaxBean>>& taxes, double price, double number);
    // The shop's order taxes on an amount, not rounded; 0 while taxes are off.
    static double computeOrderTaxesAmount(double amount);
    // Refund amount and refund tax of an order line, and the refund tax of a takeout line.
    static double getSumPrice(const OrderInfoGoodsBean& line);
    static double getSumrateAmount(const OrderInfoGoodsBean& line, bool onlyUseShow = false);
    static double getTakeOutOrderSumRateAmount(const TakeOutCommodityVOS& line);

    // ---- keys, texts and conversions

    // "wayId[_chosen value id]" per group joined by "_"; none without practice groups.
    static std::optional<QString> createGoodsPracticeSelectedIdsValue(const GoodsBean& line);
    // "commodityId_sellPrice_commodityNum" per add-on, joined by "_"; "" without add-ons.
    // Sorts the line's chargingRelationItems by commodityId.
    static QString createGoodsAssociatedSelectedIdsValue(GoodsBean& line);
    static bool isGoodsPracticeSelectedSame(const GoodsBean& a, const GoodsBean& b);
    static bool isGoodsAssociatedSelectedSame(GoodsBean& a, GoodsBean& b);
    static std::optional<QString> generationGoodsPracticeJsonString(const GoodsBean& line);
    static std::optional<QString>
    generationGoodsPracticeChoiceNames(const std::optional<std::vector<PracticeBean>>& ways);
    static std::optional<QString>
    generationGoodsPracticeChoiceIds(const std::optional<std::vector<PracticeBean>>& ways);
    static std::optional<QString> generationRelationJsonString(const GoodsBean& line);
    // None for no text; an empty list (logged) for a text that is not a list of add-on links.
    static std::optional<std::vector<ChargingRelationItem>>
    recoveryChargingRelationData(const std::optional<QString>& text);
    // "taste，taste，remark" from the cached taste names.
    static std::optional<QString> getTasteRemark(const std::optional<QString>& remark,
                                                 const std::optional<std::vector<qint64>>& tastes);
    static std::optional<QString> getGoodsRemarksInfo(const GoodsBean& line);
    // As getTasteRemark with "4,9" taste ids; none when an id does not read.
    static std::optional<QString> getMutilRemark(const std::optional<QString>& remark,
                                                 const std::optional<QString>& tasteIds);
    static std::optional<QString> getTasteIds(const std::optional<std::vector<qint64>>& tastes);
    static std::vector<qint64> parserTaste(const std::optional<QString>& text);
    // The order line sent for a cart line; "totalPrice" = sellPrice x number, exact.
    static OrderGoodsInfoBean convertOrderGoodsFromGoodsBean(const GoodsBean& line);
    static std::vector<OrderGoodsInfoBean> convertOrderGoodsFromGoodsBeans(const std::optional<Lines>& lines);
    static GoodsBean createNoCodeGoodsBean(double price);
    // Finders: the first line with that goods id or local id, or every line with that goods id
    // (none for an empty list or a missing id).
    static GoodsBean* findGoodsById(Lines& lines, std::optional<qint64> id);
    static std::optional<Lines> findGoodsWithGoodsId(const Lines& lines, std::optional<qint64> id);
    static GoodsBean* findGoodsByLocalId(Lines& lines, const std::optional<QString>& localId);
    // "Pearls¥2x1，Cheese foam¥3.5x2" for a cart row.
    static std::optional<QString> formatChargingRelationGoodsString(const std::optional<Lines>& chargings);
    // The lines as JSON, for log lines only.
    static Json formatPrintGoodsBeanListInfo(const Lines& lines);

    // ---- print lines

    // Kitchen ticket line after a retail payment; add-ons from the line's own links.
    static TicketPrintGoodsInfoBean convertPrintGoodsInfo(const GoodsBean& line);
    // Kitchen ticket line of a table order; add-ons as the caller prepared them.
    static TicketPrintGoodsInfoBean convertRestaurantGoodsInfo(const GoodsBean& line);
    static std::optional<QString> formatGoodsPracticeInfoString(const GoodsBean& line);
    // Chosen value names joined by the language's list separator ("、" in Chinese); none when nothing is chosen.
    static std::optional<QString>
    formatGoodsPracticeListInfoString(const std::optional<std::vector<PracticeBean>>& ways);
    // The add-ons of a table-order main line found among the order's lines, as a print line and
    // as kitchen text; none without any.
    static std::optional<TicketPrintGoodsInfoBean> getRelationInfoForCommodity(const GoodsBean& main,
                                                                               const std::optional<Lines>& all);
    static std::optional<QString> getRelationInfoForKitchen(const GoodsBean& main, const std::optional<Lines>& all);
};
