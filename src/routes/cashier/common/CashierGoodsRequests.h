#pragma once
// The requests of the cashier's goods dialogs: a combined goods' parts, the stock of a barcode
// in the shops, and a new goods. Each answer is a RequestOutcome; nothing is thrown.
#include "models/AddCommodityParam.h"
#include "routes/common/RequestOutcome.h"

#include <QCoroTask>

namespace cashiergoods {

// GET "CommCombination/getCombinationDetail" {"id"}.
QCoro::Task<RequestOutcome> queryCombinationParts(qint64 goodsId);
// GET "CommSpCommodity/queryInventory" {"hqId", "shopId", "barcode", "page": 1, "size": 1000}.
QCoro::Task<RequestOutcome> queryInventory(const QString& barcode);
// POST "CommSpCommodity/save" with the goods as the body.
QCoro::Task<RequestOutcome> saveGoods(const AddCommodityParam& param);

} // namespace cashiergoods
