/*
 * Builds the member requests of the current shop and turns their JSON answers into typed values.
 * The typed queries treat a null answer as "nothing there" and throw when the data has the wrong
 * shape. Writing takes two steps: registerBody() or modifyBody() copies a member record into a
 * request body, then registerMember() or modifyMember() turns that into JSON and sends it. The
 * writes report a failure as a returned error.
 */
#include "routes/member/MemberArchiveRequests.h"

#include "common/Global.h"
#include "http/HttpManager.h"
#include "models/RecordKit.h"
#include "utils/DateFormatUtil.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace memberarchive {

namespace {

qint64 shopId()
{
    return Global::getShopId().value_or(0);
}

// The result is always filled: 12 gives "12", and a missing id gives an empty text, not nullopt.
std::optional<QString> idText(std::optional<qint64> id)
{
    return id ? QString::number(*id) : QString();
}

// The record's local date-time text as yyyy-MM-dd; none when missing or unreadable.
std::optional<QString> birthDayOf(const MemberInfoBean& member)
{
    if (!member.birthDay || member.birthDay->isEmpty())
        return std::nullopt;
    const std::optional<QDateTime> time = DateFormatUtil::parseDateTime(*member.birthDay);
    return MembeRegisterParam::birthDayText(time ? std::optional(time->date()) : std::nullopt);
}

// Each property as {"id", "shopId", "memberId", "name", "value"}; none gives an empty list.
std::vector<MemberCustomAttr> propertiesOf(const MemberInfoBean& member)
{
    return member.properties.value_or(std::vector<MemberCustomAttr>{});
}

// An empty result means success; a filled one carries the error. The arguments are taken by value
// so that the coroutine owns them while it waits.
QCoro::Task<std::optional<HttpError>> send(QByteArray method, QString path, Json body)
{
    HttpCall call;
    call.method = std::move(method);
    call.path = std::move(path);
    call.data = body;
    const RequestOutcome answer = co_await requestOutcome(std::move(call));
    if (answer.ok)
        co_return std::nullopt;
    co_return answer.error;
}

} // namespace

QCoro::Task<Json> queryMemberList(int page, int size, QString key, bool isDeposit)
{
    HttpCall call;
    call.path = QStringLiteral("EsMember/list");
    call.params = Json::object();
    call.params["page"] = page;
    call.params["size"] = size;
    call.params["shopId"] = shopId();
    call.params["key"] = key.toStdString();
    // Left out when false, not sent as false.
    if (isDeposit)
        call.params["isDeposit"] = true;
    // This function is no coroutine: it passes on the manager's own task, so the call is moved in
    // and no local is needed afterwards.
    return HttpManager::instance().request(std::move(call));
}

QCoro::Task<RequestOutcome> queryPointRule(qint64 point)
{
    return requestOutcome(HttpCall::get(QStringLiteral("ActivityMemberActivity/searchPointRule"),
                                        Json{{"shopId", shopId()}, {"point", point}}));
}

QCoro::Task<std::optional<qint64>> queryLoginType()
{
    const Json params{{"shopId", shopId()}};
    // Tag, path and params are named locals because these live in the coroutine frame across the
    // await, so they stay valid even if the call keeps references to them.
    const QString tag;
    const QString path = QStringLiteral("SmallSetting/getShopInfo");
    const Json data = co_await HttpManager::instance().getAsync(path, params, tag);
    if (data.is_null())
        co_return std::nullopt;
    if (!data.is_object())
        throw std::runtime_error("unreadable shop info");
    const Json type = data.value("loginType", Json());
    // Anything but a whole number falls back to 1: {"loginType": 2} gives 2, while {"loginType":
    // "2"} or a missing field gives 1. Only a null answer gives no value at all.
    co_return type.is_number_integer() ? type.get<qint64>() : 1;
}

QCoro::Task<std::vector<MemberLevelBean>> queryLevels()
{
    const Json params{{"shopId", shopId()}};
    const QString tag;
    const QString path = QStringLiteral("EsMember/shopMemberLevelList");
    const Json data = co_await HttpManager::instance().getAsync(path, params, tag);
    std::vector<MemberLevelBean> levels;
    if (data.is_null())
        co_return levels;
    if (!data.is_array())
        throw std::runtime_error("unreadable member levels");
    for (const Json& item : data) {
        // One unreadable entry fails the whole query, so the caller never gets a list with levels
        // silently missing.
        std::optional<MemberLevelBean> level = fromJson<MemberLevelBean>(item);
        if (!level)
            throw std::runtime_error("unreadable member level");
        levels.push_back(std::move(*level));
    }
    co_return levels;
}

QCoro::Task<std::optional<ShopMemberGrowthSettingModel>> queryGrowthSetting()
{
    const QString tag;
    const QString path = QStringLiteral("EsMember/getShopMemberGrowthSetting");
    // A null Json: this query sends no parameters, not even the shop id.
    const Json none;
    const Json data = co_await HttpManager::instance().getAsync(path, none, tag);
    if (data.is_null())
        co_return std::nullopt;
    std::optional<ShopMemberGrowthSettingModel> setting = fromJson<ShopMemberGrowthSettingModel>(data);
    if (!setting)
        throw std::runtime_error("unreadable growth setting");
    co_return setting;
}

// The fields a registration and a modification both send, by the same names.
template <class Body>
void fillSharedFields(Body& body, const MemberInfoBean& m)
{
    // Both ids come from the current session and not from the member record, so the body names the
    // shop in use even if the record was loaded under another.
    body.hqId = idText(Global::getHqId());
    body.shopId = idText(Global::getShopId());
    body.levelId = m.emlId;
    body.phone = m.phone;
    body.name = m.name;
    body.address = m.address;
    body.birthDay = birthDayOf(m);
    body.email = m.email;
    body.educationBackground = m.educationBackground;
    body.habit = m.habit;
    body.idcard = m.idcard;
    body.income = m.income;
    body.industry = m.industry;
    body.nfcCardNo = m.nfcCardNo;
    body.integralTime = m.integralTime;
    body.sex = m.sex;
}

// Takes the shared fields and adds the custom properties and the password. The record's id, card
// number and status are not carried over.
MembeRegisterParam registerBody(const MemberInfoBean& m)
{
    MembeRegisterParam body;
    fillSharedFields(body, m);
    body.properties = propertiesOf(m);
    body.password = m.password;
    return body;
}

// Adds what only an existing member has to send, above all its id. The custom properties go into
// propertyList here, but into properties in a registration, which is why they are not among the
// shared fields.
ModifyMemberInfoParam modifyBody(const MemberInfoBean& m)
{
    ModifyMemberInfoParam body;
    fillSharedFields(body, m);
    body.id = m.id;
    body.cardNo = m.cardNo;
    body.imageUrl = m.imageUrl;
    body.feature = m.feature;
    body.disable = m.disable;
    body.propertyList = propertiesOf(m);
    body.status = m.status;
    body.password = m.password;
    return body;
}

// The body is taken by value, so the caller may change or drop its own copy while the request
// runs.
QCoro::Task<std::optional<HttpError>> registerMember(MembeRegisterParam body)
{
    const Json json = toJson(body);
    const QString path = QStringLiteral("EsMember/register");
    co_return co_await send("POST", path, json);
}

QCoro::Task<std::optional<HttpError>> modifyMember(ModifyMemberInfoParam body)
{
    const Json json = toJson(body);
    const QString path = QStringLiteral("EsMember/modify");
    co_return co_await send("PATCH", path, json);
}

} // namespace memberarchive
