/*
 * Defines the stored form of a goods line: optional members, and a numbered list of them that
 * record code can walk. HangOrderService fills one per cart line and one per add-on, and TypedBox
 * adds it under kTypeId and sets its key, which the order then keeps in detailIds.
 */
#pragma once
// One goods line of a parked order. Fields 0 to 31 are the line's main values; field 32 holds
// the whole cart line as JSON text, so its practices, add-on choices, taxes and item discount
// come back as they were. Records parked before field 32 existed read it as null.
#include "routes/common/database/RecordLayout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct HangOrderGoodsEntity {
    // Written into each stored value as tag 34 (32 + 2). Changing it would cut off the records
    // already stored.
    static constexpr int kTypeId = 2;
    // Fields 0 to 32, so it has to grow together with the list in fields().
    static constexpr int kFieldCount = 33;

    // Set by hangOrder just before the line is added; goodsRecord leaves it empty.
    std::optional<std::string> orderId;
    std::optional<std::string> commodityId;
    std::optional<std::string> commodityName;
    std::optional<double> commoditySalesPrice;
    std::optional<double> commodityBuyingPrice;
    // For an add-on this is the quantity as sold: 2 per unit under a line of 3 is stored as 6.
    std::optional<double> commodityNumber;
    std::optional<int64_t> commodityType;
    std::optional<std::string> commoditySpecifications;
    std::optional<std::string> commodityUnit;
    std::optional<std::string> barCode;
    std::optional<std::string> commodityImageUrl;
    std::optional<bool> isNoCode;
    std::optional<double> originalPrice;
    std::optional<double> memberPrice;
    std::optional<int64_t> discountType;
    std::optional<bool> isPriceEdit;
    std::optional<double> commission;
    std::optional<int64_t> style;
    std::optional<int64_t> salesmanId;
    std::optional<std::string> salesman;
    std::optional<std::string> note;
    // Taste ids joined by commas, such as "4,7"; null when the line has none.
    std::optional<std::string> tastes;
    std::optional<int64_t> parentId;
    std::optional<int64_t> childId;
    std::optional<std::string> activityName;
    std::optional<int64_t> activityId;
    std::optional<int64_t> foldUpFold;
    std::optional<double> fold;
    // The service reads 1 as a main line and 2 as an add-on when it matches the two.
    std::optional<int64_t> commodityExtraType;
    std::optional<int64_t> updateType;
    // A main line's add-on links as text, from which the per-unit quantities are read back.
    std::optional<std::string> sunId;
    // Compared with the ids in a main line's links to find the line an add-on belongs to.
    std::optional<std::string> addMaterialId;
    // Written without the line's add-ons, which have records of their own.
    std::optional<std::string> cartLine;

    // Store key, set once the record is added to or read from its box; not a field.
    std::optional<int64_t> key;

    // Self is deduced, so the same list serves a const entity and one being filled.
    template <class Self, class V>
    static void fields(Self& s, V&& v)
    {
        // The numbers belong to the stored layout: a new field takes the next free one, and
        // existing ones keep theirs so that older records still read correctly.
        v(0, "orderId", s.orderId);
        v(1, "commodityId", s.commodityId);
        v(2, "commodityName", s.commodityName);
        v(3, "commoditySalesPrice", s.commoditySalesPrice);
        v(4, "commodityBuyingPrice", s.commodityBuyingPrice);
        v(5, "commodityNumber", s.commodityNumber);
        v(6, "commodityType", s.commodityType);
        v(7, "commoditySpecifications", s.commoditySpecifications);
        v(8, "commodityUnit", s.commodityUnit);
        v(9, "barCode", s.barCode);
        v(10, "commodityImageUrl", s.commodityImageUrl);
        v(11, "isNoCode", s.isNoCode);
        v(12, "originalPrice", s.originalPrice);
        v(13, "memberPrice", s.memberPrice);
        v(14, "discountType", s.discountType);
        v(15, "isPriceEdit", s.isPriceEdit);
        v(16, "commission", s.commission);
        v(17, "style", s.style);
        v(18, "salesmanId", s.salesmanId);
        v(19, "salesman", s.salesman);
        v(20, "note", s.note);
        v(21, "tastes", s.tastes);
        v(22, "parentId", s.parentId);
        v(23, "childId", s.childId);
        v(24, "activityName", s.activityName);
        v(25, "activityId", s.activityId);
        v(26, "foldUpFold", s.foldUpFold);
        v(27, "fold", s.fold);
        v(28, "commodityExtraType", s.commodityExtraType);
        v(29, "updateType", s.updateType);
        v(30, "sunId", s.sunId);
        v(31, "addMaterialId", s.addMaterialId);
        v(32, "cartLine", s.cartLine);
    }

    std::string toString() const;
};
