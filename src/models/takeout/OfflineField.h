/*
 * Carries three optional pick-up values and names their JSON keys, passing the mobile number with
 * the rk::masked option.
 */
#pragma once
// Pick-up details of an online order.
#include "models/RecordKit.h"

struct OfflineField {
    std::optional<qint64> orderId;
    std::optional<QString> pickUpDate;
    std::optional<QString> reservedMobile;

    template <class V>
    void fields(V& v)
    {
        v("orderId", orderId);
        v("pickUpDate", pickUpDate);
        v("reservedMobile", reservedMobile, rk::masked);
    }
};
