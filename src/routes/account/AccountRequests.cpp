/*
 * Sends the requests for login, shops, invitations, device binding and shifts, and reads shops and
 * invitations out of the answers. Most calls are handed to requestOutcome as an HttpCall. The
 * strict ones call HttpManager inside awaited(), which turns exceptions into a RequestOutcome, so
 * callers of either kind look at the same result type. The find and read functions at the end work
 * on JSON already received and skip entries they cannot parse.
 */
#include "routes/account/AccountRequests.h"

#include "common/Global.h"
#include "common/RequestParams.h"
#include "http/HttpUrl.h"
#include "utils/MLog.h"

namespace account {

namespace {

const QString kAccountRequestsPlace = QStringLiteral("AccountRequests");

// A default Json is null, so without a user the key is still sent, with the value null.
Json userIdOrNull()
{
    const std::optional<qint64> userId = Global::getUserId();
    return userId ? Json(*userId) : Json();
}

// Without a shop id "shopId" is sent as null and not left out.
Json currentShopParams(std::optional<qint64> shopId)
{
    return Json{{"shopId", shopId ? Json(*shopId) : Json()}};
}

// A missing phone becomes an empty text, so the request is still sent.
std::string storedPhone()
{
    return Global::getUserPhone().value_or(QString()).toStdString();
}

// The strict reading: a thrown HttpError is the failure; anything else is only logged.
template <class Call>
QCoro::Task<RequestOutcome> awaited(QString step, Call call)
{
    try {
        // call is a parameter and so lives in the coroutine's frame. The lambdas passed in must
        // capture by value, because their caller has returned by the time a suspended request
        // resumes.
        Json data = co_await call();
        co_return RequestOutcome{true, std::move(data), {}};
    } catch (const HttpError& e) {
        co_return RequestOutcome{false, nullptr, e};
    } catch (const std::exception& e) {
        MLog::d(kAccountRequestsPlace, step, QString::fromUtf8(e.what()));
    } catch (...) {
        MLog::d(kAccountRequestsPlace, step, QStringLiteral("unknown failure"));
    }
    // Reached only after one of the two logging handlers. The last field is true here and left at
    // its default for an HttpError, which is how the two kinds of failure are told apart.
    co_return RequestOutcome{false, nullptr, HttpError(), true};
}

} // namespace

QCoro::Task<RequestOutcome> login(const QString& phone, const QString& password)
{
    // Both texts are copied into the body before the function returns, so the references need not
    // outlive the call.
    const Json body{{"username", phone.toStdString()}, {"password", password.toStdString()}};
    return requestOutcome(HttpCall::post(QStringLiteral("login"), body));
}

// Both styles send the same path and parameters; style only chooses how failures are read.
QCoro::Task<RequestOutcome> queryBindInfo(Style style)
{
    const Json params{{"macNo", requestparams::macNo()}};
    const QString path = QStringLiteral("EsShopMac/bindInfo");
    if (style == Style::Strict)
        return awaited(QStringLiteral("queryDeviceBindShopInfo"),
                       [params, path] { return HttpManager::instance().getAsync(path, params, QString()); });
    return requestOutcome(HttpCall::get(path, params));
}

QCoro::Task<RequestOutcome> queryShopsOfUser()
{
    // The key is "userName" here and "username" in queryShopList, although the path is the same.
    const Json params{{"userName", storedPhone()}};
    return awaited(QStringLiteral("queryShopInfoFromList"), [params] {
        return HttpManager::instance().getAsync(QStringLiteral("EsShop/hqShopListContainHq"), params, QString());
    });
}

QCoro::Task<RequestOutcome> queryShopList()
{
    // Asks for a single page of 9999 entries, so no paging follows.
    const Json params{{"username", storedPhone()}, {"page", 1}, {"size", 9999}};
    return requestOutcome(HttpCall::get(QStringLiteral("EsShop/hqShopListContainHq"), params));
}

QCoro::Task<RequestOutcome> queryInvitations()
{
    const Json params{{"userName", storedPhone()}, {"clientType", 1}};
    return requestOutcome(HttpCall::get(QStringLiteral("/EsShopEmployee/employeeInfo"), params));
}

QCoro::Task<RequestOutcome> answerInvitation(int operation, qint64 shopId)
{
    const std::optional<qint64> userId = Global::getUserId();
    // For user 7, shop 12 and operation 1 the query reads "userId=7&shopId=12&status=1". The
    // values go in through one arg() call, which replaces the markers in a single pass; in chained
    // calls a percent escape inside a value could be taken for a marker.
    const QString user = userId ? QString::number(*userId) : QStringLiteral("null");
    // The query is part of the path here; each value is encoded so none can change it.
    const QString path = QStringLiteral("/EsShopEmployee/updateStatus?userId=%1&shopId=%2&status=%3")
                             .arg(HttpUrl::segment(user), HttpUrl::segment(shopId), QString::number(operation));
    // The user and shop are repeated in the body, where a missing user is a JSON null and not the
    // word used in the path. Any operation other than 1 counts as a refusal here, while the path
    // carries the number as given.
    const Json body{{"shopId", shopId},
                    {"username", storedPhone()},
                    {"userId", userIdOrNull()},
                    {"code", nullptr},
                    {"status", operation == 1 ? "EMPLOYEE_STATUS_NEW" : "EMPLOYEE_STATUS_REFUSED"}};
    return requestOutcome(HttpCall::put(path, body));
}

QCoro::Task<RequestOutcome> unbind(qint64 bindingId)
{
    // The binding's id goes out under the key "shopId". The status is 2 for releasing the device
    // and 1 in bind().
    const Json body{{"shopId", bindingId}, {"macNo", requestparams::macNo()}, {"status", 2}};
    return requestOutcome(HttpCall::post(QStringLiteral("EsShopMac/unbundled"), body));
}

QCoro::Task<RequestOutcome> bind(qint64 shopId)
{
    const Json body{
        {"shopId", shopId}, {"macNo", requestparams::macNo()}, {"status", 1}, {"macType", 2}, {"systemType", 2}};
    return requestOutcome(HttpCall::post(QStringLiteral("EsShopMac/bind"), body));
}

QCoro::Task<RequestOutcome> updateCurrentShop(std::optional<qint64> shopId, Style style)
{
    if (style == Style::Strict) {
        const Json params = currentShopParams(shopId);
        // putAsync takes the parameters before the path, the other way round from getAsync and
        // postAsync.
        return awaited(QStringLiteral("updateUserCurrentShopId"), [params] {
            return HttpManager::instance().putAsync(params, QStringLiteral("updateShopId"), QString());
        });
    }
    return requestOutcome(HttpCall::put(QStringLiteral("updateShopId"), {}, currentShopParams(shopId)));
}

QCoro::Task<RequestOutcome> openShift(qint64 shopId, Style style)
{
    const Json params = requestparams::shopUserDevice(shopId);
    const QString path = QStringLiteral("EsHandover/add");
    if (style == Style::Strict)
        return awaited(QStringLiteral("createHandoverRecord"),
                       [params, path] { return HttpManager::instance().postAsync(params, path); });
    // The empty second argument is the body; the parameters go in the query.
    return requestOutcome(HttpCall::post(path, {}, params));
}

QCoro::Task<RequestOutcome> logout()
{
    return requestOutcome(HttpCall::post(QStringLiteral("logout")));
}

QCoro::Task<RequestOutcome> createShop(const CreateShopParam& shop)
{
    // The call is kept in a variable because the numbers to hide must be added before it is moved
    // away.
    HttpCall call = HttpCall::post(QStringLiteral("EsShop/add"), toJson(shop));
    // Phone numbers stay out of the log.
    for (const std::optional<QString>& phone : {shop.username, shop.contactsTel})
        if (phone && !phone->isEmpty())
            call.hidden << *phone;
    return requestOutcome(std::move(call));
}

std::optional<BindedShopInfoModel> readBinding(const RequestOutcome& answer)
{
    return answer.record<BindedShopInfoModel>();
}

// Compares shopId only and does not fall back to id as readShopList does, so an entry without a
// shopId is never found. The first match wins; data that is not an array gives none.
std::optional<ShopInfoModel> findShop(const Json& data, qint64 shopId)
{
    if (!data.is_array())
        return std::nullopt;
    for (const Json& item : data) {
        std::optional<ShopInfoModel> shop = fromJson<ShopInfoModel>(item);
        if (shop && shop->shopId && *shop->shopId == shopId)
            return shop;
    }
    return std::nullopt;
}

QList<ShopInfoModel> readShopList(const Json& data)
{
    QList<ShopInfoModel> shops;
    if (!data.is_array())
        return shops;
    for (const Json& item : data) {
        std::optional<ShopInfoModel> shop = fromJson<ShopInfoModel>(item);
        if (!shop)
            continue;
        // The fallback must come before the head-office test below. With hqId 5, an entry with id
        // 5 and no shopId gets shopId 5 and is dropped, while one with id 6 gets shopId 6 and is
        // kept.
        if (!shop->shopId)
            shop->shopId = shop->id;
        // The head-office record itself is not a shop to work in.
        if (shop->shopId == shop->hqId)
            continue;
        shops << *shop;
    }
    return shops;
}

QList<InvitationInfoModel> readInvitations(const Json& data)
{
    QList<InvitationInfoModel> invitations;
    // Anything but an array gives an empty list, the same as having no invitations.
    if (data.is_array())
        for (const Json& item : data)
            if (auto invitation = fromJson<InvitationInfoModel>(item))
                invitations << *invitation;
    return invitations;
}

} // namespace account
