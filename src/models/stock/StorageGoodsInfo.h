#pragma once
// A goods item a member has deposited at the shop ("CommSpDeposit/getList").
#include "models/RecordKit.h"

struct StorageGoodsInfo {
    std::optional<qint64> id;
    // The pick-up cart merges copies by it.
    std::optional<qint64> commodityId;
    // In the pick-up cart: the quantity to pick up.
    std::optional<double> number;
    std::optional<double> residueCount;
    std::optional<qint64> memberId;
    std::optional<QString> memberName;
    std::optional<QString> barcode;
    std::optional<QString> name;
    std::optional<QString> spec;
    std::optional<qint64> type;

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("commodityId", commodityId);
        v("number", number);
        v("residueCount", residueCount);
        v("memberId", memberId);
        v("memberName", memberName);
        v("barcode", barcode);
        v("name", name);
        v("spec", spec);
        v("type", type);
    }
};
