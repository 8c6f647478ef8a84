/*
 * Serves the member requests of the demo back office straight from the shared demo data: a
 * filtered, paged list, registration, changes, and the shop's level, growth and point settings.
 * Registration and modification check that the phone number is free and then share one routine
 * that copies the sent fields onto the record. Recharge orders come in by a separate call, which
 * raises the member's balances and remembers the order so that it counts once. Records are edited
 * in place, so the data must outlive the object and later requests see each change.
 */
#include "DemoMembers.h"
#include "DemoReply.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

using demo::fail;
using demo::ok;

// Ids may come as numbers or as text, and both forms compare equal after this. Anything else,
// including text that is no whole number, gives 0.
qint64 memberIdOf(const Json& v)
{
    if (v.is_number_integer())
        return v.get<qint64>();
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>()).toLongLong();
    return 0;
}

double numberOf(const Json& v)
{
    if (v.is_number())
        return v.get<double>();
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>()).toDouble();
    return 0.0;
}

// A value that is not a string reads as empty, so a phone sent as a number counts as missing.
QString textOf(const Json& record, const char* key)
{
    const Json v = record.value(key, Json());
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
}

} // namespace

DemoMembers::DemoMembers(Json* data) : _data(data)
{
    // Leaves the next id above the highest one in the data, so a new member cannot collide: with
    // ids 3 and 7 present it is at least 8.
    for (const Json& m : members())
        _nextId = std::max(_nextId, memberIdOf(m.value("id", Json())) + 1);
}

// The reference leads into the shared data itself. A missing or non-array entry is first replaced
// by an empty array, so callers can loop and append without checking.
Json& DemoMembers::members()
{
    if (!(*_data).contains("members") || !(*_data)["members"].is_array())
        (*_data)["members"] = Json::array();
    return (*_data)["members"];
}

std::optional<DemoMembers::Reply> DemoMembers::answer(const QByteArray& method, const QString& path, const Query& query,
                                                      const Json& body)
{
    if (path == QLatin1String("EsMember/list"))
        return Reply{200, ok(listPage(query))};
    if (path == QLatin1String("ActivityMemberActivity/searchPointRule")) {
        // The shop's rule: a fixed number of points per unit of money.
        const double perUnit = std::max(1.0, numberOf(_data->value("pointsPerYuan", Json(100))));
        return Reply{
            200, ok(demo::roundCents(numberOf(Json(query.value(QStringLiteral("point")).toStdString())) / perUnit))};
    }
    if (path == QLatin1String("SmallSetting/getShopInfo"))
        return Reply{200,
                     ok(Json{{"shopId", memberIdOf(Json(query.value(QStringLiteral("shopId")).toStdString()))},
                             {"loginType", _data->value("memberLoginType", Json(1))}})};
    if (path == QLatin1String("EsMember/shopMemberLevelList"))
        return Reply{200, ok(_data->value("memberLevels", Json::array()))};
    if (path == QLatin1String("EsMember/getShopMemberGrowthSetting"))
        return Reply{200, ok(_data->value("memberGrowthSetting", Json()))};
    if (path == QLatin1String("EsMember/register") && method == "POST")
        return registerMember(body);
    if (path == QLatin1String("EsMember/modify") && method == "PATCH")
        return modifyMember(body);
    return std::nullopt;
}

Json DemoMembers::listPage(const Query& query)
{
    const qint64 shopId = memberIdOf(Json(query.value(QStringLiteral("shopId")).toStdString()));
    const QString key = query.value(QStringLiteral("key"));
    const bool depositOnly = query.value(QStringLiteral("isDeposit")) == QLatin1String("true");
    // A missing or unreadable page becomes 1. A missing size becomes 1 as well, not the maximum,
    // so callers must send the size they want.
    const int page = std::max(1, query.value(QStringLiteral("page")).toInt());
    const int size = std::clamp(query.value(QStringLiteral("size")).toInt(), 1, 100);
    Json found = Json::array();
    for (const Json& m : members()) {
        if (shopId != 0 && memberIdOf(m.value("shopId", Json())) != shopId)
            continue;
        if (!key.isEmpty() && !textOf(m, "phone").contains(key))
            continue;
        if (depositOnly && memberIdOf(m.value("depositCount", Json())) <= 0)
            continue;
        // Copied, so the sort below leaves the order of the stored members alone.
        found.push_back(m);
    }
    // Newest members first.
    std::sort(found.begin(), found.end(), [](const Json& a, const Json& b) {
        return memberIdOf(a.value("id", Json())) > memberIdOf(b.value("id", Json()));
    });
    Json content = Json::array();
    for (std::size_t i = std::size_t(page - 1) * size; i < found.size() && content.size() < std::size_t(size); ++i) {
        const Json& m = found[i];
        Json row{
            {"name", m.value("name", Json())},
            {"phone", m.value("phone", Json())},
            {"nfcCardNo", m.value("nfcCardNo", m.value("cardNo", Json()))},
            {"birthDay", textOf(m, "birthDay").isEmpty() ? Json() : Json(textOf(m, "birthDay").left(10).toStdString())},
            {"point", std::llround(numberOf(m.value("point", Json(0))))},
            {"balance", m.value("balance", Json(0))},
            {"givenBalance", m.value("giveBalance", Json(0))},
            {"status", m.value("status", Json())}};
        const QString sex = textOf(m, "sex");
        // The list codes gender differently from the stored sex: "1" stays "1", "0" becomes "2",
        // and anything else is null.
        row["gender"] = sex == QLatin1String("1") ? Json("1") : sex == QLatin1String("0") ? Json("2") : Json();
        content.push_back(std::move(row));
    }
    // Rounds up: 21 members at size 10 make 3 pages, the last with one row; no members make 0
    // pages.
    const qint64 pages = qint64((found.size() + size - 1) / size);
    return Json{{"totalSizes", found.size()}, {"totalPages", pages}, {"content", content}};
}

Json DemoMembers::levelName(const Json& levelId) const
{
    for (const Json& level : _data->value("memberLevels", Json::array()))
        if (memberIdOf(level.value("id", Json())) == memberIdOf(levelId))
            return level.value("memberName", Json());
    return nullptr;
}

bool DemoMembers::phoneTaken(const QString& phone, qint64 exceptId)
{
    // Compares whole numbers across all shops, unlike the partial search of the list. The excepted
    // id lets a member keep its own phone.
    for (const Json& m : members())
        if (textOf(m, "phone") == phone && memberIdOf(m.value("id", Json())) != exceptId)
            return true;
    return false;
}

void DemoMembers::apply(Json& record, const Json& body, const char* propertiesKey) const
{
    // Only keys present in the body are copied, so a partial change leaves the other fields as
    // they were; a key sent as null overwrites the stored value with null.
    for (const char* key : {"name", "address", "email", "educationBackground", "habit", "idcard", "income", "industry",
                            "nfcCardNo", "integralTime", "password", "sex", "phone"})
        if (body.contains(key))
            record[key] = body[key];
    // Stored with a midnight time, so 1990-05-01 becomes 1990-05-01 00:00:00; listPage cuts it
    // back to the first ten characters.
    if (body.contains("birthDay"))
        record["birthDay"]
            = body["birthDay"].is_string() ? Json(body["birthDay"].get<std::string>() + " 00:00:00") : Json();
    // The level's name is stored beside its id, so both have to change together. A null levelId
    // keeps the present level.
    if (body.contains("levelId") && !body["levelId"].is_null()) {
        record["emlId"] = body["levelId"];
        record["memberLevelName"] = levelName(body["levelId"]);
    }
    if (body.contains("status") && body["status"].is_number_integer())
        record["status"] = body["status"];
    // The list is replaced, not merged. Each entry is stamped with the member's id, so the record
    // must have its id before this runs.
    Json properties = Json::array();
    for (Json p : body.value(propertiesKey, Json::array())) {
        p["memberId"] = record["id"];
        properties.push_back(std::move(p));
    }
    record["properties"] = properties;
}

DemoMembers::Reply DemoMembers::registerMember(const Json& body)
{
    const QString phone = body.is_object() ? textOf(body, "phone") : QString();
    if (phone.isEmpty())
        return fail(QStringLiteral("A phone number is required"));
    if (phoneTaken(phone, 0))
        return fail(QStringLiteral("This phone number is already a member"));
    // Taken after the checks, so a refused registration uses up no id.
    const qint64 id = _nextId++;
    Json record{{"id", id},
                {"shopId", memberIdOf(body.value("shopId", Json()))},
                {"cardNo", QStringLiteral("M%1").arg(id, 19, 10, QLatin1Char('0')).toStdString()},
                {"point", 0},
                {"balance", 0},
                {"giveBalance", 0},
                {"status", 1},
                {"countAddBalance", 0},
                {"registDate", QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString()}};
    // Runs after the defaults are set, so a whole-number status in the body replaces the 1.
    apply(record, body, "properties");
    members().push_back(std::move(record));
    return {200, ok()};
}

DemoMembers::Reply DemoMembers::modifyMember(const Json& body)
{
    const qint64 id = body.is_object() ? memberIdOf(body.value("id", Json())) : 0;
    for (Json& record : members()) {
        if (memberIdOf(record.value("id", Json())) != id)
            continue;
        if (body.contains("phone") && phoneTaken(textOf(body, "phone"), id))
            return fail(QStringLiteral("This phone number is already a member"));
        apply(record, body, "propertyList");
        return {200, ok()};
    }
    return fail(QStringLiteral("No such member"));
}

std::optional<Json> DemoMembers::creditRecharge(const Json& order)
{
    if (!order.is_object() || memberIdOf(order.value("orderType", Json())) != 2)
        return std::nullopt;
    // The same order credits once; two recharges within one second are two orders.
    const QString orderKey = QString::fromStdString(order.value("id", Json("")).dump());
    if (_creditedOrders.contains(orderKey))
        return std::nullopt;
    const qint64 memberId = memberIdOf(order.value("memberId", Json()));
    for (Json& record : members()) {
        if (memberIdOf(record.value("id", Json())) != memberId)
            continue;
        // Marked only once the member is found, so an order for an unknown member can still be
        // credited later.
        _creditedOrders.insert(orderKey);
        // The recharge itself: a bank fee paid on top goes to the bank, not onto the card.
        const qint64 recharged = demo::toCents(numberOf(order.value("paidAmount", Json(0))))
            - demo::toCents(numberOf(order.value("commission", Json(0))));
        // Added in whole cents to avoid floating-point drift: 100.50 paid with a commission of
        // 0.50 raises the balance by 100.00.
        record["balance"] = double(demo::toCents(numberOf(record.value("balance", Json(0)))) + recharged) / 100.0;
        record["giveBalance"] = demo::roundCents(numberOf(record.value("giveBalance", Json(0)))
                                                 + numberOf(order.value("givenBalance", Json(0))));
        record["countAddBalance"] = memberIdOf(record.value("countAddBalance", Json(0))) + 1;
        // The caller gets a copy of the record with the new balances; an empty result means
        // nothing was credited.
        return record;
    }
    return std::nullopt;
}
