#pragma once
// One row of the multi-choice dialog (written only, for the log).
#include "models/RecordKit.h"

struct CommonMoreSelectBean {
    std::optional<qint64> index;
    std::optional<QString> name;
    // Key of what the row stands for, e.g. a copy counter such as "offlineOrderCount".
    std::optional<QString> key;
    std::optional<bool> status;

    static CommonMoreSelectBean create(qint64 index, const QString& name, const QString& key, bool status)
    {
        CommonMoreSelectBean row;
        row.index = index;
        row.name = name;
        row.key = key;
        row.status = status;
        return row;
    }

    template <class V>
    void fields(V& v)
    {
        v("index", index);
        v("name", name);
        v("key", key);
        v("status", status);
    }
};
