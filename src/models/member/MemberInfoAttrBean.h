#pragma once
// One field of the member form as the shop configures it ("weChatMember/getForm").
#include "models/RecordKit.h"

struct MemberInfoAttrBean {
    // Label of the field; for a custom field also the name its value is kept under.
    std::optional<QString> key;
    // 1 a field of the member record, 2 a custom field.
    std::optional<qint64> type;
    std::optional<QString> name;
    // 1 the field must be filled.
    std::optional<qint64> submitType;
    // 3 single choice, 4 multiple choice, otherwise text input.
    std::optional<qint64> textType;
    // Options of a choice field as JSON text.
    std::optional<QString> textValue;

    template <class V>
    void fields(V& v)
    {
        v("key", key);
        v("type", type);
        v("name", name);
        v("submitType", submitType);
        v("textType", textType);
        v("textValue", textValue);
    }
};
