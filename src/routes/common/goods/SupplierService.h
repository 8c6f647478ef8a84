#pragma once
// The shop's suppliers, and a cache of them by id for the whole run (label printing reads a
// goods' supplier name from it).
#include "models/stock/SupplierBean.h"

#include <QCoroTask>
#include <QHash>

#include <vector>

class SupplierService {
public:
    // Every supplier of the current shop; each is stored in the cache under its id (no id:
    // 0), replacing the entry of the same id. A failed request throws its HttpError, an
    // answer of another shape std::runtime_error.
    static QCoro::Task<std::vector<SupplierBean>> querySupplierList();

    // Never emptied.
    static QHash<qint64, SupplierBean> supplierCache;
};
