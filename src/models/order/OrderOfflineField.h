#pragma once
// Extra block of an order detail.
#include "models/RecordKit.h"

struct OrderOfflineField {
    std::optional<QString> takeMealNum;
    // Bank of a card payment.
    std::optional<QString> bankName;

    template <class V>
    void fields(V& v)
    {
        v("takeMealNum", takeMealNum);
        v("bankName", bankName);
    }
};
