#pragma once
// One value of a custom member field configured by the shop.
#include "models/RecordKit.h"

struct MemberCustomAttr {
    std::optional<qint64> id;
    std::optional<qint64> shopId;
    std::optional<qint64> memberId;
    // The `key` of the configured form field this value belongs to.
    std::optional<QString> name;
    // For a multiple-choice field: the JSON text of the chosen option texts.
    std::optional<QString> value;

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("shopId", shopId);
        v("memberId", memberId);
        v("name", name);
        v("value", value);
    }
};
