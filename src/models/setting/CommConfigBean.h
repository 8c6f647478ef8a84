/*
 * Holds the one value taken from the shop's configuration, currencyId, read through settingjson's
 * wholeNumber.
 */
#pragma once
// The shop's common configuration ("CommConfigManage/getConfigManage").
#include "models/RecordKit.h"
#include "models/setting/WholeNumberReading.h"

struct CommConfigBean {
    std::optional<qint64> currencyId;

    template <class V>
    void fields(V& v)
    {
        v("currencyId", currencyId, rk::readWith(settingjson::wholeNumber));
    }
};
