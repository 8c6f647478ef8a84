#pragma once
// The requests of the account road, from the login to the shop's first shift. Each answer
// is a RequestOutcome; nothing is thrown.
//
// The login sequence reads its answers by the client's strict envelope (getAsync and the like),
// the shop list by the lenient one (request); the two take the failure's text from different
// envelope keys and accept different success codes, so the requests both use take the reading
// as a parameter.
#include "models/AccountModel.h"
#include "models/ShopModel.h"
#include "routes/common/RequestOutcome.h"

#include <QCoroTask>
#include <QList>

#include <optional>

namespace account {

enum class Style { Strict, Lenient };

// POST "login" {"username", "password"}.
QCoro::Task<RequestOutcome> login(const QString& phone, const QString& password);
// GET "EsShopMac/bindInfo" {"macNo"}.
QCoro::Task<RequestOutcome> queryBindInfo(Style style);
// GET "EsShop/hqShopListContainHq" {"userName": the stored phone}: the login's search.
QCoro::Task<RequestOutcome> queryShopsOfUser();
// GET "EsShop/hqShopListContainHq" {"username", "page": 1, "size": 9999}: the shop list.
QCoro::Task<RequestOutcome> queryShopList();
// GET "/EsShopEmployee/employeeInfo" {"userName", "clientType": 1}.
QCoro::Task<RequestOutcome> queryInvitations();
// PUT "/EsShopEmployee/updateStatus?userId=&shopId=&status=": 1 accepts, 3 refuses.
QCoro::Task<RequestOutcome> answerInvitation(int operation, qint64 shopId);
// POST "EsShopMac/unbundled" {"shopId": the binding's id, "macNo", "status": 2}.
QCoro::Task<RequestOutcome> unbind(qint64 bindingId);
// POST "EsShopMac/bind" {"shopId", "macNo", "status": 1, "macType": 2, "systemType": 2}.
QCoro::Task<RequestOutcome> bind(qint64 shopId);
// PUT "updateShopId", {"shopId"} in the query (null when there is none).
QCoro::Task<RequestOutcome> updateCurrentShop(std::optional<qint64> shopId, Style style);
// POST "EsHandover/add", {"shopId", "userId", "macNo"} in the query.
QCoro::Task<RequestOutcome> openShift(qint64 shopId, Style style);
// POST "logout".
QCoro::Task<RequestOutcome> logout();
// POST "EsShop/add" with the new shop's record.
QCoro::Task<RequestOutcome> createShop(const CreateShopParam& shop);

// The binding of an answer; none for an answer without one.
std::optional<BindedShopInfoModel> readBinding(const RequestOutcome& answer);
// The first shop of the array whose "shopId" (as read, no fallback to "id") is shopId.
std::optional<ShopInfoModel> findShop(const Json& data, qint64 shopId);
// The shops to work in: "id" stands in for a null "shopId"; the head office is left out.
QList<ShopInfoModel> readShopList(const Json& data);
QList<InvitationInfoModel> readInvitations(const Json& data);

} // namespace account
