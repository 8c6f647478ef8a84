#pragma once
// Small cashier records: taxes, practices and add-ons nested in goods lines, multi-size groups,
// advertisements, bundle parts, chain stock, parked orders, shop taxes and banks and the
// call-number query.
#include "models/RecordKit.h"

// One tax of a goods or order line.
struct TaxBean {
    std::optional<qint64> id;
    std::optional<qint64> commodityId;
    std::optional<qint64> taxId;
    std::optional<qint64> commodityRate; // 1: included in the price, 2: charged on top
    std::optional<QString> name;
    std::optional<double> rate; // percent
    std::optional<double> rateAmount;

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("commodityId", commodityId);
        v("taxId", taxId);
        v("commodityRate", commodityRate);
        v("name", name);
        v("rate", rate);
        v("rateAmount", rateAmount);
    }
};

// One value of a practice group.
struct PracticeInfo {
    std::optional<qint64> id;
    std::optional<qint64> wayId;
    std::optional<qint64> valueId;
    std::optional<QString> name;
    std::optional<bool> isHigh;
    std::optional<bool> isSelect;
    std::optional<bool> isCheck; // chosen on the line

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("wayId", wayId);
        v("valueId", valueId);
        v("name", name);
        v("isHigh", isHigh);
        v("isSelect", isSelect);
        v("isCheck", isCheck);
    }
};

// One practice group of a goods item (a cooking way and its values).
struct PracticeBean {
    std::optional<qint64> id;
    std::optional<qint64> wayId;
    std::optional<QString> wayName;
    std::optional<std::vector<PracticeInfo>> valueList;

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("wayId", wayId);
        v("wayName", wayName);
        v("valueList", valueList);
    }

    // The group's choice: the first value marked isCheck.
    const PracticeInfo* checkedValue() const;
};

// The practices of a line as the JSON text order lines and parked lines carry: each group that
// has values, with only its chosen value (an empty list when none is chosen); null text when no
// group has values.
std::optional<QString> practicesToText(const std::optional<std::vector<PracticeBean>>& groups);
// Reads that text back; none when the text is not a list of practice groups.
std::optional<std::vector<PracticeBean>> practicesFromText(const QString& text, ReadError* err = nullptr);

// One add-on goods of an add-on group.
struct AssociatedGoodsBean {
    std::optional<qint64> id;
    std::optional<qint64> associatedId;
    std::optional<qint64> valueId;
    std::optional<qint64> commodityId;
    std::optional<QString> name;
    std::optional<double> originalSellPrice;
    std::optional<double> sellPrice;
    std::optional<bool> isHigh;
    std::optional<bool> isSelect;
    std::optional<bool> isShow;
    std::optional<bool> isCheck;
    std::optional<double> number;
    std::optional<QString> addMaterialId;
    std::optional<bool> isEditPrice;

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("associatedId", associatedId);
        v("valueId", valueId);
        v("commodityId", commodityId);
        v("name", name);
        v("originalSellPrice", originalSellPrice);
        v("sellPrice", sellPrice);
        v("isHigh", isHigh);
        v("isSelect", isSelect);
        v("isShow", isShow);
        v("isCheck", isCheck);
        v("number", number);
        v("addMaterialId", addMaterialId);
        v("isEditPrice", isEditPrice);
    }
};

// One add-on group of a goods item.
struct AssociatedBean {
    std::optional<qint64> id;
    std::optional<qint64> associatedId;
    std::optional<qint64> commodityId;
    std::optional<QString> name;
    std::optional<qint64> type;
    std::optional<std::vector<AssociatedGoodsBean>> valueList;

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("associatedId", associatedId);
        v("commodityId", commodityId);
        v("name", name);
        v("type", type);
        v("valueList", valueList);
    }
};

// One value of a specification group.
struct Spec {
    std::optional<qint64> id;
    std::optional<qint64> specId;
    std::optional<QString> value;
    std::optional<bool> isSelect;

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("specId", specId);
        v("value", value);
        v("isSelect", isSelect);
    }
};

// One specification group of a multi-specification goods item.
struct SpecGroup {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<std::vector<Spec>> list;

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("name", name);
        v("list", list);
    }
};

// One advertisement of the customer display.
struct MediaResource {
    static constexpr double defaultSeconds = 5.0;

    std::optional<qint64> id;
    std::optional<QString> adCode;
    std::optional<qint64> type;
    std::optional<double> adSecond;
    std::optional<qint64> resouceId;
    std::optional<QString> resouceUrl;
    std::optional<qint64> resouceType; // 0 image, 1 video

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("adCode", adCode);
        v("type", type);
        v("adSecond", adSecond);
        v("resouceId", resouceId);
        v("resouceUrl", resouceUrl);
        v("resouceType", resouceType);
    }

    double showSeconds() const { return adSecond.value_or(defaultSeconds); }
    bool isVideo() const { return resouceType == 1; }
};

// One part of a combined goods item (a bundle).
struct CombinedCommodityDetailModel {
    std::optional<qint64> id;
    std::optional<qint64> commodityId;
    std::optional<QString> name;
    std::optional<double> number;
    std::optional<qint64> type;
    std::optional<QString> resUrl;
    std::optional<QString> spec;

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("commodityId", commodityId);
        v("name", name);
        v("number", number);
        v("type", type);
        v("resUrl", resUrl);
        v("spec", spec);
    }
};

// The stock of one goods item in one shop of the chain.
struct QueryShopGoodsInventoryBean {
    std::optional<qint64> id;
    std::optional<qint64> shopId;
    std::optional<QString> name;
    std::optional<QString> barcode;
    std::optional<double> sellPrice;
    std::optional<qint64> type;
    std::optional<QString> spec;
    std::optional<QString> brand;
    std::optional<QString> unit;
    std::optional<double> commodityCost;
    std::optional<qint64> style;
    std::optional<bool> inControl;
    std::optional<QString> viceBarcode;
    std::optional<QString> shopName;
    std::optional<QString> address;
    std::optional<QString> remark;
    std::optional<QString> categoryName;
    std::optional<qint64> putawayStatus;
    std::optional<bool> isDeleted;
    std::optional<double> commission;
    std::optional<qint64> attribute;
    std::optional<double> buyPrice;
    std::optional<double> onlinePrice;
    std::optional<bool> inventoryManage;
    std::optional<qint64> activityTime;
    std::optional<qint64> updateTime;
    std::optional<qint64> parentId;
    std::optional<double> inventoryNum;
    std::optional<qint64> goodsStatus;
    std::optional<qint64> createTime;
    std::optional<bool> labelPrinting;

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("shopId", shopId);
        v("name", name);
        v("barcode", barcode);
        v("sellPrice", sellPrice);
        v("type", type);
        v("spec", spec);
        v("brand", brand);
        v("unit", unit);
        v("commodityCost", commodityCost);
        v("style", style);
        v("inControl", inControl);
        v("viceBarcode", viceBarcode);
        v("shopName", shopName);
        v("address", address);
        v("remark", remark);
        v("categoryName", categoryName);
        v("putawayStatus", putawayStatus);
        v("isDeleted", isDeleted);
        v("commission", commission);
        v("attribute", attribute);
        v("buyPrice", buyPrice);
        v("onlinePrice", onlinePrice);
        v("inventoryManage", inventoryManage);
        v("activityTime", activityTime);
        v("updateTime", updateTime);
        v("parentId", parentId);
        v("inventoryNum", inventoryNum);
        v("goodsStatus", goodsStatus);
        v("createTime", createTime);
        v("labelPrinting", labelPrinting);
    }
};

// One line of a parked order as read back from the record store (written only, for the log).
struct HangOrderGoodsInfo {
    std::optional<QString> orderId;
    std::optional<QString> commodityId;
    std::optional<QString> commodityName;
    std::optional<double> commoditySalesPrice;
    std::optional<double> commodityBuyingPrice;
    std::optional<double> commodityNumber;
    std::optional<qint64> commodityType;
    std::optional<QString> commoditySpecifications;
    std::optional<QString> commodityUnit;
    std::optional<QString> barCode;
    std::optional<QString> commodityImageUrl;
    std::optional<bool> isNoCode;
    std::optional<double> originalPrice;
    std::optional<double> memberPrice;
    std::optional<qint64> discountType;
    std::optional<bool> isPriceEdit;
    std::optional<double> commission;
    std::optional<qint64> style;
    std::optional<qint64> salesmanId;
    std::optional<QString> salesman;
    std::optional<QString> note;
    std::optional<QString> tastes;
    std::optional<qint64> parentId;
    std::optional<qint64> childId;
    std::optional<QString> activityName;
    std::optional<qint64> activityId;
    std::optional<qint64> foldUpFold;
    std::optional<double> fold;
    std::optional<qint64> commodityExtraType;
    std::optional<qint64> updateType;
    std::optional<QString> sunId;
    std::optional<QString> addMaterialId;
    // The whole cart line as JSON text; null for lines parked by earlier versions.
    std::optional<QString> cartLine;

    template <class V>
    void fields(V& v)
    {
        v("orderId", orderId);
        v("commodityId", commodityId);
        v("commodityName", commodityName);
        v("commoditySalesPrice", commoditySalesPrice);
        v("commodityBuyingPrice", commodityBuyingPrice);
        v("commodityNumber", commodityNumber);
        v("commodityType", commodityType);
        v("commoditySpecifications", commoditySpecifications);
        v("commodityUnit", commodityUnit);
        v("barCode", barCode);
        v("commodityImageUrl", commodityImageUrl);
        v("isNoCode", isNoCode);
        v("originalPrice", originalPrice);
        v("memberPrice", memberPrice);
        v("discountType", discountType);
        v("isPriceEdit", isPriceEdit);
        v("commission", commission);
        v("style", style);
        v("salesmanId", salesmanId);
        v("salesman", salesman);
        v("note", note);
        v("tastes", tastes);
        v("parentId", parentId);
        v("childId", childId);
        v("activityName", activityName);
        v("activityId", activityId);
        v("foldUpFold", foldUpFold);
        v("fold", fold);
        v("commodityExtraType", commodityExtraType);
        v("updateType", updateType);
        v("sunId", sunId);
        v("addMaterialId", addMaterialId);
        v("cartLine", cartLine);
    }
};

// A parked order with its lines, for the parked-order dialog (written only, for the log).
struct HangOrderInfo {
    std::optional<QString> orderId;
    std::optional<qint64> cashierId;
    std::optional<qint64> createTime;
    std::optional<qint64> waiterId;
    std::optional<QString> waiterName;
    std::optional<QString> numberCard;
    std::optional<QString> memberPhone;
    std::optional<std::vector<HangOrderGoodsInfo>> detail;
    // The member parked with it; none in orders parked before it was kept (their phone whole).
    std::optional<qint64> memberId;

    template <class V>
    void fields(V& v)
    {
        v("orderId", orderId);
        v("cashierId", cashierId);
        v("createTime", createTime);
        v("waiterId", waiterId);
        v("waiterName", waiterName);
        v("numberCard", numberCard);
        v("memberPhone", memberPhone, rk::masked);
        v("detail", detail);
        v("memberId", memberId);
    }
};

// Query of the call-number, take-meal and kitchen screens (written only).
struct QueryCallNumberOrdersParam {
    std::optional<qint64> hqId;
    std::optional<qint64> shopId;
    std::optional<qint64> size;
    std::optional<qint64> page;
    std::optional<QString> keyword;
    std::optional<qint64> orderSource;
    std::optional<qint64> sendType;
    std::optional<qint64> dinnerType;
    std::optional<bool> isTable;
    std::optional<bool> isPick;
    std::optional<bool> isHave;

    template <class V>
    void fields(V& v)
    {
        v("hqId", hqId);
        v("shopId", shopId);
        v("size", size);
        v("page", page);
        v("keyword", keyword);
        v("orderSource", orderSource);
        v("sendType", sendType);
        v("dinnerType", dinnerType);
        v("isTable", isTable);
        v("isPick", isPick);
        v("isHave", isHave);
    }
};

// One tax of the shop; rate type 2 marks a tax on the order amount.
struct TaxesConfigInfoBean {
    static constexpr qint64 orderTaxRateType = 2;

    std::optional<qint64> id;
    std::optional<qint64> shopId;
    std::optional<qint64> type;
    std::optional<qint64> rateType;
    std::optional<double> rate; // percent

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("shopId", shopId);
        v("type", type);
        v("rateType", rateType);
        v("rate", rate);
    }

    bool isOrderTax() const { return rateType == orderTaxRateType; }
    // The tax on an amount: amount x rate / 100, computed exactly; 0 without a rate.
    double taxOn(double amount) const;
};

// A bank through which the shop takes card payments.
struct CardPayBankModel {
    std::optional<QString> name;
    std::optional<qint64> id;
    std::optional<qint64> shopId;
    std::optional<double> commission; // percent
    std::optional<bool> select;

    template <class V>
    void fields(V& v)
    {
        v("name", name);
        v("id", id);
        v("shopId", shopId);
        v("commission", commission);
        v("select", select);
    }
};
