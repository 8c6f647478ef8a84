#pragma once
// A taste (dish property) a goods line can carry; lines keep the ids.
#include "models/RecordKit.h"
#include "models/setting/WholeNumberReading.h"

struct TasteBean {
    std::optional<qint64> id;
    std::optional<QString> propertyName;
    std::optional<bool> isSelect;

    template <class V>
    void fields(V& v)
    {
        v("id", id, rk::readWith(settingjson::wholeNumber));
        v("propertyName", propertyName);
        v("isSelect", isSelect);
    }
};
