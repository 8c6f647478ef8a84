#pragma once
// One dish chosen to be marked as served (or to have the mark taken back); written only.
#include "models/GoodsModel.h"
#include "models/RecordKit.h"

struct CrossOutGoodsParam {
    std::optional<qint64> commodityId;
    std::optional<QString> addMaterialId;
    // Marking as served: the line's quantity.
    std::optional<double> alreadyCount;
    // Taking the mark back: the line's quantity.
    std::optional<double> cancelAlreadyCount;

    enum Mode { markServed = 1, takeBackMark = 2 };

    static CrossOutGoodsParam fromLine(const GoodsBean& line, Mode mode)
    {
        CrossOutGoodsParam p;
        p.commodityId = line.id;
        p.addMaterialId = line.addMaterialId;
        if (mode == markServed)
            p.alreadyCount = line.number;
        else
            p.cancelAlreadyCount = line.number;
        return p;
    }

    template <class V>
    void fields(V& v)
    {
        v("commodityId", commodityId);
        v("addMaterialId", addMaterialId);
        v("alreadyCount", alreadyCount);
        v("cancelAlreadyCount", cancelAlreadyCount);
    }
};
