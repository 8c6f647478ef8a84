/*
 * Ties each value of a new goods item to its JSON key, with fields() as the one place where the
 * two meet. Calling code fills the optionals it has values for, then a visitor handed to fields()
 * receives each key with a reference to its member. The Json members need no filling, because a
 * default-constructed nlohmann value is already null. Nothing here checks that a name or price was
 * set, so that is up to the code that fills the record.
 */
#pragma once
// The body that creates a goods item from the new-goods dialog. Kept apart from the other cashier
// records because its always-null keys are JSON values, which need the full JSON header.
#include "models/RecordKit.h"

#include <nlohmann/json.hpp>

// Body that creates a goods item from the new-goods dialog (written only). Keys the dialog
// never fills are always null.
struct AddCommodityParam {
    Json id;
    std::optional<qint64> shopId;
    std::optional<qint64> userId;
    std::optional<QString> userName;
    std::optional<QString> barcode;
    Json pluBarcode;
    Json selfBarcode;
    Json viceBarcode;
    std::optional<QString> name;
    std::optional<double> sellPrice;
    std::optional<double> buyPrice;
    std::optional<qint64> parentId;
    // Held as raw JSON, unlike parentId beside it; GoodsBaseBean and GoodsQueryParam keep the same
    // key as an optional integer.
    Json childId;
    std::optional<double> inventoryNum;
    std::optional<qint64> type;
    Json resUrl;
    Json spec;
    Json unitId;
    Json unit;
    std::optional<qint64> status;
    Json onlinePrice;
    std::optional<qint64> from;
    std::optional<qint64> discountType;
    std::optional<qint64> attribute;
    Json itemNumber;
    std::optional<qint64> managementType;
    std::optional<double> minimumPrice;
    std::optional<double> wholesalePrice;
    Json transferPrice;
    std::optional<double> platformPrice;
    std::optional<double> commission;
    Json warningNum;
    std::optional<qint64> brandId;
    // Stays null even when brandId is set, so the body names a brand by its id alone.
    Json brand;
    Json ucl;
    std::optional<qint64> style;
    std::optional<qint64> goodsStatus;
    Json images;
    Json expiration;
    std::optional<bool> isUpdate;
    std::optional<bool> isIntegral;
    std::optional<bool> isHq;
    Json supplierId;
    std::optional<bool> inventoryManage;
    // An integer here, while QueryShopGoodsInventoryBean holds a bool under the same key.
    std::optional<qint64> labelPrinting;
    Json remarks;

    // A new member must be added here too: one left out still compiles, but its key never reaches
    // the visitor. The strings are the keys themselves, so a member can be renamed freely while a
    // changed string changes the body.
    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("shopId", shopId);
        v("userId", userId);
        // The one key here that carries the rk::masked tag, as memberPhone does in HangOrderInfo.
        v("userName", userName, rk::masked);
        v("barcode", barcode);
        v("pluBarcode", pluBarcode);
        v("selfBarcode", selfBarcode);
        v("viceBarcode", viceBarcode);
        v("name", name);
        v("sellPrice", sellPrice);
        v("buyPrice", buyPrice);
        v("parentId", parentId);
        v("childId", childId);
        v("inventoryNum", inventoryNum);
        v("type", type);
        v("resUrl", resUrl);
        v("spec", spec);
        v("unitId", unitId);
        v("unit", unit);
        v("status", status);
        v("onlinePrice", onlinePrice);
        v("from", from);
        v("discountType", discountType);
        v("attribute", attribute);
        v("itemNumber", itemNumber);
        v("managementType", managementType);
        v("minimumPrice", minimumPrice);
        v("wholesalePrice", wholesalePrice);
        v("transferPrice", transferPrice);
        v("platformPrice", platformPrice);
        v("commission", commission);
        v("warningNum", warningNum);
        v("brandId", brandId);
        v("brand", brand);
        v("ucl", ucl);
        v("style", style);
        v("goodsStatus", goodsStatus);
        v("images", images);
        v("expiration", expiration);
        v("isUpdate", isUpdate);
        v("isIntegral", isIntegral);
        v("isHq", isHq);
        v("supplierId", supplierId);
        v("inventoryManage", inventoryManage);
        v("labelPrinting", labelPrinting);
        v("remarks", remarks);
    }
};
