#pragma once
// Merges equal goods lines before they are printed, so a ticket shows one line per dish with
// the count in mergeCount.
#include "models/GoodsModel.h"

#include <optional>
#include <vector>

class GoodsMergePrintHandler {
public:
    // Keeps the first line of each feature with mergeCount = how many lines had it, in the
    // order the features first appear.
    static void mergeWithGoodsBeans(std::vector<GoodsBean>& lines);
    // The seven parts of a merge feature, each kept apart so no two different part lists give
    // the same feature.
    static QString getMergeMatchFeature(const QString& id, const QString& price, const QString& number,
                                        const QString& remark, const QString& tastes, const QString& relations,
                                        const QString& practices);
    // "commodityIdxcount" per add-on link, joined by ","; none without links.
    static std::optional<QString> getRelationString(const std::optional<std::vector<ChargingRelationItem>>& items);
};
