#pragma once
// Copies of each ticket kind on one printer; null or 0 means the kind is not printed.
#include "models/print/PrintNumbers.h"

struct TicketPrintCountBean {
    std::optional<qint64> offlineOrderCount;
    std::optional<qint64> networkOrderCount;
    std::optional<qint64> returnOrderCount;
    std::optional<qint64> handoverCount;
    std::optional<qint64> memberRechargeCount;
    std::optional<qint64> placeOrderCount;
    std::optional<qint64> returnFoodCount;
    std::optional<qint64> changeDeskCount;
    std::optional<qint64> removeOrderCount;
    std::optional<qint64> modifyFoodCount;
    std::optional<qint64> prePaymentCount;

    template <class V>
    void fields(V& v)
    {
        const auto num = rk::readWith(printnum::intFromNumber);
        v("offlineOrderCount", offlineOrderCount, num);
        v("networkOrderCount", networkOrderCount, num);
        v("returnOrderCount", returnOrderCount, num);
        v("handoverCount", handoverCount, num);
        v("memberRechargeCount", memberRechargeCount, num);
        v("placeOrderCount", placeOrderCount, num);
        v("returnFoodCount", returnFoodCount, num);
        v("changeDeskCount", changeDeskCount, num);
        v("removeOrderCount", removeOrderCount, num);
        v("modifyFoodCount", modifyFoodCount, num);
        v("prePaymentCount", prePaymentCount, num);
    }

    // The counter stored under a JSON key; none for an unknown key.
    std::optional<qint64>* counter(const QString& key);
    // A counter's value, null counting as 0.
    static qint64 countOf(const std::optional<qint64>& c) { return c.value_or(0); }

    // Sets all eleven counts to 0.
    void clean();

    bool operator==(const TicketPrintCountBean&) const = default;
};
