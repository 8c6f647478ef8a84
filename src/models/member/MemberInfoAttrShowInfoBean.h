#pragma once
// One label-and-value row of the member detail; built by the page, written only for the log.
#include "models/RecordKit.h"

struct MemberInfoAttrShowInfoBean {
    std::optional<QString> key;
    std::optional<QString> value;
    std::optional<QString> extraKey;
    std::optional<QString> extraValue;

    template <class V>
    void fields(V& v)
    {
        v("key", key);
        v("value", value);
        v("extraKey", extraKey);
        v("extraValue", extraValue);
    }
};
