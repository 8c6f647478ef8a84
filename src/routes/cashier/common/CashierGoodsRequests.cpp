/*
 * Builds the HTTP calls behind the cashier's goods dialogs and passes each to requestOutcome, so
 * that callers test one result for success instead of catching errors.
 */
#include "routes/cashier/common/CashierGoodsRequests.h"

#include "common/Global.h"

namespace cashiergoods {

QCoro::Task<RequestOutcome> queryCombinationParts(qint64 goodsId)
{
    return requestOutcome(HttpCall::get(QStringLiteral("CommCombination/getCombinationDetail"), Json{{"id", goodsId}}));
}

QCoro::Task<RequestOutcome> queryInventory(const QString& barcode)
{
    HttpCall call;
    call.path = QStringLiteral("CommSpCommodity/queryInventory");
    call.params = Json::object();
    // An unset id is left out of the parameters altogether, not sent as null or 0.
    if (const auto hqId = Global::getHqId())
        call.params["hqId"] = *hqId;
    if (const auto shopId = Global::getShopId())
        call.params["shopId"] = *shopId;
    call.params["barcode"] = barcode.toStdString();
    call.params["page"] = 1;
    call.params["size"] = 1000;
    return requestOutcome(std::move(call));
}

// This is a plain function handing on a task, not a coroutine, so param is turned into JSON during
// the call itself.
QCoro::Task<RequestOutcome> saveGoods(const AddCommodityParam& param)
{
    return requestOutcome(HttpCall::post(QStringLiteral("CommSpCommodity/save"), toJson(param)));
}

} // namespace cashiergoods
