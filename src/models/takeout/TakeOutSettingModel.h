#pragma once
// The shop's takeout settings ("wechat/getMiniproparmSetting").
#include "models/RecordKit.h"

struct TakeOutSettingModel {
    // Minutes within which an order must be accepted.
    std::optional<qint64> timeOut;
    // 0 each order accepted by hand, 1 accepted automatically.
    std::optional<qint64> receipt;
    // The server's current time in epoch milliseconds, as decimal text.
    std::optional<QString> date;
    // 1 the shop delivers its orders itself.
    std::optional<qint64> sendType;
    std::optional<qint64> sendSettingShop;
    std::optional<qint64> sendSettingUser;

    template <class V>
    void fields(V& v)
    {
        v("timeOut", timeOut);
        v("receipt", receipt);
        v("date", date);
        v("sendType", sendType);
        v("sendSettingShop", sendSettingShop);
        v("sendSettingUser", sendSettingUser);
    }
};
