/*
 * Sends the two CommSpDeposit requests: save reports through a RequestOutcome, while depositList
 * hands back the JSON answer for its caller to parse.
 */
#include "routes/setting/storage/GoodsStorageRequests.h"

#include "common/Global.h"

namespace goodsstorage {

QCoro::Task<RequestOutcome> save(QString recordsText)
{
    return requestOutcome(HttpCall::post(QStringLiteral("CommSpDeposit/save"), HttpData(recordsText)));
}

QCoro::Task<Json> depositList(qint64 memberId)
{
    HttpCall call;
    call.path = QStringLiteral("CommSpDeposit/getList");
    call.params = Json::object();
    call.params["page"] = 1;
    call.params["size"] = 9999;
    // Without a shop id the request still goes out, with shopId 0.
    call.params["shopId"] = Global::getShopId().value_or(0);
    call.params["memberId"] = memberId;
    call.params["type"] = 1;
    return HttpManager::instance().request(std::move(call));
}

} // namespace goodsstorage
