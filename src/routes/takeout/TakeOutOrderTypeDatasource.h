#pragma once
// The status filter of the takeout list: every state a listed order can have, "All orders"
// first. Waiting for payment (1) is not among them: unpaid orders are never listed.
#include <QString>

#include <vector>

struct TakeOutOrderStatus {
    qint64 code = 0;
    QString name;
};

class TakeOutOrderTypeDatasource {
public:
    // Codes 0, 2..12 with their texts, a new list on every call.
    static std::vector<TakeOutOrderStatus> getOrderAllStatus();
    // The filter's text of the code; "Unknown state" for a code outside the filter.
    static QString findStatusNameByCode(qint64 code);
};
