#pragma once
// One line of a table pre-order as the server keeps it, with the conversions to and from the
// cart line.
#include "models/CashierModel.h"
#include "models/GoodsModel.h"
#include "models/RecordKit.h"

struct OrderDetail {
    std::optional<qint64> commodityId;
    std::optional<QString> name;
    // Unit sale price before any edit.
    std::optional<double> totalPrice;
    // The edited price when the line's price was edited, else the price before any edit.
    std::optional<double> price;
    // Unit sale price after discounts.
    std::optional<double> discountAfterPrice;
    std::optional<double> buyingPrice;
    std::optional<double> count;
    std::optional<QString> specification;
    std::optional<QString> unit;
    std::optional<QString> barcode;
    std::optional<QString> picPath;
    // 2 weighed goods.
    std::optional<qint64> type;
    std::optional<double> commission;
    std::optional<qint64> style;
    std::optional<qint64> salesmanId;
    std::optional<QString> salesman;
    // Taste ids joined by ","; "" for none.
    std::optional<QString> tastes;
    std::optional<QString> note;
    std::optional<qint64> parentId;
    std::optional<qint64> childId;
    std::optional<double> memberDiscount;
    std::optional<double> memberPrice;
    std::optional<qint64> memberType;
    // 1 when the price was edited, else 0.
    std::optional<qint64> isEditPrice;
    // 1 goods line, 2 add-on line.
    std::optional<qint64> commodityType;
    std::optional<QString> specsIds;
    // 1 edited new line, 2 replaced line, 3 returned dish.
    std::optional<qint64> updateType;
    std::optional<QString> reason;
    std::optional<QString> sunId;
    std::optional<QString> addMaterialId;
    std::optional<QString> wayValue;
    std::optional<QString> wayValueId;
    std::optional<QString> wayValueName;
    std::optional<std::vector<TaxBean>> taxList;
    std::optional<double> alreadyCount;
    std::optional<double> cancelAlreadyCount;

    // Server line -> cart line; none when "wayValue" is not a JSON list of practice groups.
    static std::optional<GoodsBean> convertGood(const OrderDetail& line, ReadError* err = nullptr);
    // Cart line -> server line. The line's taxes go without their record ids; the cart line
    // itself keeps them.
    static OrderDetail convertDetail(const GoodsBean& line);
    static std::vector<OrderDetail> convertDetaisList(const std::vector<GoodsBean>& lines);
    // Marks isCheck on every value whose valueId is one of the comma-separated ids.
    static void setupPracticeCheckStatus(std::optional<std::vector<PracticeBean>>& groups,
                                         const std::optional<QString>& ids);

    template <class V>
    void fields(V& v)
    {
        v("commodityId", commodityId);
        v("name", name);
        v("totalPrice", totalPrice);
        v("price", price);
        v("discountAfterPrice", discountAfterPrice);
        v("buyingPrice", buyingPrice);
        v("count", count);
        v("specification", specification);
        v("unit", unit);
        v("barcode", barcode);
        v("picPath", picPath);
        v("type", type);
        v("commission", commission);
        v("style", style);
        v("salesmanId", salesmanId);
        v("salesman", salesman);
        v("tastes", tastes);
        v("note", note);
        v("parentId", parentId);
        v("childId", childId);
        v("memberDiscount", memberDiscount);
        v("memberPrice", memberPrice);
        v("memberType", memberType);
        v("isEditPrice", isEditPrice);
        v("commodityType", commodityType);
        v("specsIds", specsIds);
        v("updateType", updateType);
        v("reason", reason);
        v("sunId", sunId);
        v("addMaterialId", addMaterialId);
        v("wayValue", wayValue);
        v("wayValueId", wayValueId);
        v("wayValueName", wayValueName);
        v("taxList", taxList);
        v("alreadyCount", alreadyCount);
        v("cancelAlreadyCount", cancelAlreadyCount);
    }
};
