#pragma once
// A push setting of this terminal ("EsShopMacPush/findPosSetting").
#include "models/RecordKit.h"
#include "models/setting/WholeNumberReading.h"

struct ReceiveOrderConfigModel {
    // Device id in Base64.
    std::optional<QString> macNo;
    std::optional<qint64> shopId;
    // 0: notice of new online orders on this terminal.
    std::optional<qint64> type;

    template <class V>
    void fields(V& v)
    {
        v("macNo", macNo);
        v("shopId", shopId, rk::readWith(settingjson::wholeNumber));
        v("type", type, rk::readWith(settingjson::wholeNumber));
    }
};
