#pragma once
// The shop's tastes: one key "list" of taste records.
#include "models/RecordKit.h"
#include "models/setting/TasteBean.h"

struct TasteDto {
    std::optional<std::vector<TasteBean>> list;

    template <class V>
    void fields(V& v)
    {
        v("list", list);
    }
};
