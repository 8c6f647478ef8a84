#pragma once
// One area of restaurant tables ("EsShopArea/list").
#include "models/RecordKit.h"

struct DeskCategoryModel {
    std::optional<qint64> id;
    std::optional<QString> areaName;

    // The area tab chosen on the table pages; not part of the JSON form.
    std::optional<bool> isSelected;

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("areaName", areaName);
    }
};
