#pragma once
// Refreshes the stored shop name and short name from the shop record.
#include <QCoroTask>

class ShopInfoQueryService {
public:
    // Never fails: failures are logged and toasted.
    QCoro::Task<> doQueryAsync();
};
