#pragma once
// Goods records: the catalogue goods item, which is also every cart line, its add-on choices,
// the category tree and the goods list query.
#include "models/CashierModel.h"
#include "models/RecordKit.h"
#include "models/print/TicketPrintGoodsInfoBean.h"

#include <QHash>

#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp> // Json fields are held by value

// The catalogue part of a goods item; read on its own only as a related goods of a
// multi-specification item.
struct GoodsBaseBean {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<qint64> supplierId;
    std::optional<double> sellPrice;
    std::optional<double> buyPrice;
    std::optional<double> number;
    std::optional<qint64> type; // 1 standard, 2 weighed, 3 combined
    std::optional<double> inventoryNum;
    std::optional<bool> isDeleted;
    std::optional<qint64> shopId;
    std::optional<QString> barcode;
    std::optional<QString> supplierName;
    std::optional<QString> resUrl;
    std::optional<QString> images;
    std::optional<QString> spec;
    std::optional<QString> unit;
    std::optional<qint64> brandId;
    std::optional<QString> brand;
    std::optional<qint64> lableId;
    std::optional<QString> lableName;
    std::optional<double> memberDiscount = 100.0; // percent; 100 means none
    std::optional<qint64> parentId;
    std::optional<qint64> childId;
    std::optional<QString> categoryName;
    std::optional<double> commission;
    std::optional<qint64> style;
    std::optional<qint64> discountType;
    std::optional<double> memberPrice;
    std::optional<QString> activityName;
    std::optional<qint64> activityId;
    std::optional<qint64> foldUpFold;
    std::optional<double> fold;
    std::optional<double> minimumPrice;
    std::optional<qint64> goodsStatus; // 1 on sale, 2 discontinued
    std::optional<bool> stockTakingStatus;
    std::optional<double> commodityCost;
    std::optional<QString> shopName;
    std::optional<double> newPrice;
    std::optional<double> rateAmount;
    std::optional<qint64> rateType;
    std::optional<qint64> activityType;
    std::optional<std::vector<PracticeBean>> wayList;
    std::optional<std::vector<AssociatedBean>> associatedList;
    std::optional<std::vector<TaxBean>> taxList;
    // Unit price after the order discount is spread over the lines; a key of this record's own
    // form only, never carried by a GoodsBean.
    std::optional<double> averagePrice;

    static constexpr qint64 typeWeighed = 2;
    static constexpr qint64 typeCombined = 3;

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("name", name);
        v("supplierId", supplierId);
        v("sellPrice", sellPrice);
        v("buyPrice", buyPrice);
        v("number", number);
        v("type", type);
        v("inventoryNum", inventoryNum);
        v("isDeleted", isDeleted);
        v("shopId", shopId);
        v("barcode", barcode);
        v("supplierName", supplierName);
        v("resUrl", resUrl);
        v("images", images);
        v("spec", spec);
        v("unit", unit);
        v("brandId", brandId);
        v("brand", brand);
        v("lableId", lableId);
        v("lableName", lableName);
        v("memberDiscount", memberDiscount, rk::orDefault(100.0));
        v("parentId", parentId);
        v("childId", childId);
        v("categoryName", categoryName);
        v("commission", commission);
        v("style", style);
        v("discountType", discountType);
        v("memberPrice", memberPrice);
        v("activityName", activityName);
        v("activityId", activityId);
        v("foldUpFold", foldUpFold);
        v("fold", fold);
        v("minimumPrice", minimumPrice);
        v("goodsStatus", goodsStatus);
        v("stockTakingStatus", stockTakingStatus);
        v("commodityCost", commodityCost);
        v("shopName", shopName);
        v("newPrice", newPrice);
        v("rateAmount", rateAmount);
        v("rateType", rateType);
        v("activityType", activityType);
        v("wayList", wayList);
        v("associatedList", associatedList);
        v("taxList", taxList);
        v("averagePrice", averagePrice);
    }

    bool isWeighed() const { return type == typeWeighed; }
};

// One add-on choice of a cart line.
struct ChargingRelationItem {
    std::optional<qint64> commodityId;
    std::optional<QString> name;
    std::optional<double> commodityNum; // per unit of the main line
    std::optional<double> sellPrice;
    std::optional<QString> addMaterialId;
    std::optional<qint64> id;
    std::optional<qint64> associatedId;
    std::optional<qint64> valueId;

    template <class V>
    void fields(V& v)
    {
        v("commodityId", commodityId);
        v("name", name);
        v("commodityNum", commodityNum);
        v("sellPrice", sellPrice);
        v("addMaterialId", addMaterialId);
        v("id", id);
        v("associatedId", associatedId);
        v("valueId", valueId);
    }
};

// The add-on choices as the JSON text that order lines and parked lines carry; null text for
// a null list.
std::optional<QString> chargingItemsToText(const std::optional<std::vector<ChargingRelationItem>>& items);
std::optional<std::vector<ChargingRelationItem>> chargingItemsFromText(const QString& text, ReadError* err = nullptr);

// One goods item as the server lists it and, the same record, one cart line.
// Equality and hash go by id alone.
struct GoodsBean : GoodsBaseBean {
    std::optional<QString> addMaterialId;
    std::optional<QString> beforeEditSpecMaterialId;
    std::optional<double> originalSellPrice;
    std::optional<bool> isPriceEdit = false;
    std::optional<bool> isSelect = false;
    std::optional<bool> isNoCode = false;
    std::optional<QString> remark;
    std::optional<qint64> orderStatus; // table lines: -1 not ordered, 0 ordered, 1 checked out
    std::optional<qint64> commodityExtraType = 1; // 1 main line, 2 add-on line
    std::optional<std::vector<GoodsBean>> chargings;
    std::optional<std::vector<ChargingRelationItem>> chargingRelationItems;
    std::optional<qint64> timesCardId;
    std::optional<qint64> consumeTimes;
    std::optional<qint64> operationTime; // epoch ms of the last addition or merge
    std::optional<double> disscountAmount;
    std::optional<std::vector<qint64>> tastes;
    std::optional<double> originalBuyNumber;
    std::optional<double> refundPrice;
    std::optional<bool> fromScanCodeAdd;
    std::optional<bool> isEditMultiSpec;
    std::optional<qint64> tableId;
    std::optional<QString> tableName;
    std::optional<bool> newAdd;
    qint64 useMemberFoldOrPriceStatus = 0;
    Json sumPrice = 0; // any number kept as sent: an integer stays an integer
    std::optional<qint64> updateType = 1; // table lines: 1 new or edited, 2 replaced, 3 returned
    std::optional<QString> relationInfoForKitchen;
    std::optional<TicketPrintGoodsInfoBean> relationInfoCommodity;
    std::optional<qint64> serialNumber;
    std::optional<qint64> modifyStatus;
    qint64 attribute = 0; // 4 with a weighed item: a scanned code takes quantity 1
    std::optional<double> poolDeductionRate;
    std::optional<bool> isAiDerection;
    std::optional<double> originalNumber;
    std::optional<double> alreadyCount;
    std::optional<double> cancelAlreadyCount;

    // Without a key: never written, read or copied.
    std::optional<QString> mergeFeature;
    std::optional<double> mergeCount;
    std::optional<qint64> deskOrderId;
    std::optional<QString> returnReason;

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("name", name);
        v("supplierId", supplierId);
        v("sellPrice", sellPrice);
        v("buyPrice", buyPrice);
        v("number", number, rk::readWith(rk::textAsNullDecimal));
        v("type", type);
        v("inventoryNum", inventoryNum);
        v("isDeleted", isDeleted);
        v("shopId", shopId);
        v("barcode", barcode);
        v("supplierName", supplierName);
        v("resUrl", resUrl); // falls back to images, see afterRead
        v("images", images);
        v("spec", spec);
        v("unit", unit);
        v("brandId", brandId);
        v("brand", brand);
        v("lableId", lableId);
        v("lableName", lableName);
        v("memberDiscount", memberDiscount);
        v("parentId", parentId);
        v("childId", childId);
        v("categoryName", categoryName);
        v("commission", commission);
        v("style", style);
        v("discountType", discountType);
        v("memberPrice", memberPrice);
        v("activityName", activityName);
        v("activityId", activityId);
        v("foldUpFold", foldUpFold);
        v("fold", fold);
        v("minimumPrice", minimumPrice);
        v("goodsStatus", goodsStatus);
        v("stockTakingStatus", stockTakingStatus);
        v("addMaterialId", addMaterialId);
        v("beforeEditSpecMaterialId", beforeEditSpecMaterialId);
        v("originalSellPrice", originalSellPrice);
        v("isPriceEdit", isPriceEdit);
        v("isSelect", isSelect);
        v("isNoCode", isNoCode);
        v("remark", remark);
        v("orderStatus", orderStatus);
        v("commodityExtraType", commodityExtraType);
        v("chargings", chargings);
        v("chargingRelationItems", chargingRelationItems);
        v("timesCardId", timesCardId);
        v("consumeTimes", consumeTimes);
        v("operationTime", operationTime);
        v("disscountAmount", disscountAmount);
        v("tastes", tastes);
        v("originalBuyNumber", originalBuyNumber);
        v("refundPrice", refundPrice);
        v("fromScanCodeAdd", fromScanCodeAdd);
        v("isEditMultiSpec", isEditMultiSpec);
        v("tableId", tableId);
        v("tableName", tableName);
        v("newAdd", newAdd);
        v("useMemberFoldOrPriceStatus", useMemberFoldOrPriceStatus);
        v("sumPrice", sumPrice, rk::readWith(rk::numberOrZero));
        v("updateType", updateType);
        v("relationInfoForKitchen", relationInfoForKitchen);
        v("relationInfoCommodity", relationInfoCommodity);
        v("serialNumber", serialNumber);
        v("modifyStatus", modifyStatus);
        v("attribute", attribute);
        v("poolDeductionRate", poolDeductionRate);
        v("shopName", shopName);
        v("commodityCost", commodityCost);
        v("isAiDerection", isAiDerection);
        v("originalNumber", originalNumber);
        v("newPrice", newPrice);
        v("rateAmount", rateAmount);
        v("rateType", rateType);
        v("activityType", activityType);
        v("wayList", wayList);
        v("associatedList", associatedList);
        v("taxList", taxList);
        v("alreadyCount", alreadyCount);
        v("cancelAlreadyCount", cancelAlreadyCount);
    }

    bool afterRead(const Json& obj, ReadError* err);

    // A GoodsBean made from a base record's written form; averagePrice is dropped.
    static GoodsBean fromBase(const GoodsBaseBean& base);

    // The unit price before discounts: the list price, or a price typed above it, which is the
    // line's own price and never a negative discount.
    double priceBeforeDiscount() const { return std::max(originalSellPrice.value_or(0.0), sellPrice.value_or(0.0)); }

    bool operator==(const GoodsBean& other) const { return this == &other || id == other.id; }
    // A base record is never equal to a goods line unless it is this very object.
    bool operator==(const GoodsBaseBean& other) const { return static_cast<const GoodsBaseBean*>(this) == &other; }
};

inline size_t qHash(const GoodsBean& goods, size_t seed = 0)
{
    return qHash(goods.id.value_or(0), seed);
}

template <>
struct std::hash<GoodsBean> {
    size_t operator()(const GoodsBean& goods) const noexcept { return std::hash<qint64>{}(goods.id.value_or(0)); }
};

// One node of the goods category tree.
struct GoodsCategoryBean {
    std::optional<qint64> level;
    std::optional<qint64> id;
    std::optional<qint64> shopId;
    std::optional<QString> name;
    std::optional<qint64> parentId; // null or 0 on a top node
    std::optional<qint64> queue;
    std::optional<std::vector<GoodsCategoryBean>> childList;

    // Without a key: state of the single-choice category dialog.
    std::optional<bool> isChecked;
    std::optional<qint64> checkStatus; // top node: 0 none, 1 itself, 2 a child chosen
    std::optional<qint64> expandStatus; // 1 open
    std::optional<std::vector<GoodsCategoryBean>> subCategories;

    template <class V>
    void fields(V& v)
    {
        v("level", level);
        v("id", id);
        v("shopId", shopId);
        v("name", name);
        v("parentId", parentId);
        v("queue", queue);
        v("childList", childList);
    }
};

// The base of paged queries: page number from 1 and page size. Derived queries write the two
// keys first.
struct QueryPage {
    std::optional<qint64> page;
    std::optional<qint64> size;
};

// Query of the goods list (written only).
struct GoodsQueryParam : QueryPage {
    std::optional<qint64> shopId;
    Json type;
    std::optional<qint64> parentId;
    std::optional<qint64> childId;
    Json login;
    Json memberLevel;
    std::optional<qint64> systemType; // 1 from the goods lists
    Json isStop;
    Json queryStockTakingStatus;
    std::optional<QString> keyword;
    std::optional<qint64> memberId;
    std::optional<qint64> goodsStatus;
    std::optional<std::vector<qint64>> ids;
    std::optional<std::vector<qint64>> goodsStatusList;
    std::optional<bool> isNotCategory;

    template <class V>
    void fields(V& v)
    {
        v("page", page);
        v("size", size);
        v("shopId", shopId);
        v("type", type);
        v("parentId", parentId);
        v("childId", childId);
        v("login", login);
        v("memberLevel", memberLevel);
        v("systemType", systemType);
        v("isStop", isStop);
        v("queryStockTakingStatus", queryStockTakingStatus);
        v("keyword", keyword);
        v("memberId", memberId);
        v("goodsStatus", goodsStatus);
        v("ids", ids);
        v("goodsStatusList", goodsStatusList);
        v("isNotCategory", isNotCategory);
    }
};

// One line of a deposit (type 1) or pick-up (type 2) (written only).
struct GoodsStorageParam {
    static constexpr qint64 typeDeposit = 1;
    static constexpr qint64 typePickUp = 2;

    std::optional<qint64> memberId;
    std::optional<qint64> commodityId;
    std::optional<double> inventoryCount;
    std::optional<qint64> type;
    // This terminal and the local time of the attempt: together they name one deposit or
    // pick-up, so a save sent again after no answer is known as the same one.
    std::optional<QString> macNo;
    std::optional<QString> createTime;

    template <class V>
    void fields(V& v)
    {
        v("memberId", memberId);
        v("commodityId", commodityId);
        v("inventoryCount", inventoryCount);
        v("type", type);
        v("macNo", macNo);
        v("createTime", createTime);
    }
};
