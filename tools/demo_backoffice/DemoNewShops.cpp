/*
 * Checks a request for a new shop and, when it passes, stores two records under the user's id: a
 * head office and the shop itself, both built from one shared set of fields. A refused request
 * returns at its first failed check, before an id is taken or a record written. The listing gives
 * a user's records in the order they were added, while the lookup by id searches the shops of all
 * users but passes over head offices.
 */
#include "DemoNewShops.h"

#include <QRegularExpression>
#include <QString>

namespace {

// Gives the trimmed text, or an empty string for a missing key, null or number, so callers need to
// test only for emptiness. The body must be an object, as value() throws on other types; add()
// checks that first.
QString newShopText(const Json& body, const char* key)
{
    const Json v = body.value(key, Json());
    return v.is_string() ? QString::fromStdString(v.get<std::string>()).trimmed() : QString();
}

} // namespace

DemoReply DemoNewShops::add(qint64 userId, const std::string& phone, const Json& ownerName, const Json& body)
{
    if (!body.is_object())
        return demo::fail(QStringLiteral("The shop's data is missing"));
    if (body.value("username", Json()) != Json(phone))
        return demo::fail(QStringLiteral("A new shop belongs to the logged-in account"));
    const QString name = newShopText(body, "name");
    const QString shortName = newShopText(body, "shortName");
    const QString contacts = newShopText(body, "contacts");
    const QString tel = newShopText(body, "contactsTel");
    const QString region = newShopText(body, "province") + newShopText(body, "city") + newShopText(body, "area");
    const QString address = newShopText(body, "address");
    if (newShopText(body, "softwareVersion").isEmpty())
        return demo::fail(QStringLiteral("Please choose the edition"));
    // Both texts are trimmed already, so outer blanks do not count; size() counts UTF-16 units.
    if (name.isEmpty() || name.size() > 20 || shortName.isEmpty() || shortName.size() > 4)
        return demo::fail(QStringLiteral("The name takes 1 to 20 characters, the abbreviation 1 to 4"));
    if (contacts.isEmpty() || contacts.size() > 14)
        return demo::fail(QStringLiteral("The contact takes 1 to 14 characters"));
    if (!QRegularExpression(QStringLiteral("^1[3-9]\\d{9}$")).match(tel).hasMatch())
        return demo::fail(QStringLiteral("The contact phone is not a mobile number"));
    if (newShopText(body, "province").isEmpty() || newShopText(body, "city").isEmpty()
        || newShopText(body, "area").isEmpty() || address.isEmpty())
        return demo::fail(QStringLiteral("Please give the region and the address"));
    // Head-office names are compared too: once "Cafe" exists, "Cafe HQ" is refused as well.
    for (const Json& shops : _byOwner)
        for (const Json& shop : shops)
            if (shop.value("name", Json()) == Json(name.toStdString()))
                return demo::fail(QStringLiteral("A shop of that name exists already"));
    // The first shop created takes 301 for its head office and 302 for itself, the next one 303
    // and 304.
    const qint64 hqId = _nextId++;
    const qint64 shopId = _nextId++;
    const Json logo = body.value("logoUrl", Json());
    const Json common{{"hqId", hqId},
                      {"address", (region + address).toStdString()},
                      {"logoUrl", logo.is_string() ? logo : Json("")},
                      {"isBoss", 1},
                      {"isChain", false},
                      {"roleName", "Boss"},
                      {"emp_name", ownerName},
                      {"contacts", contacts.toStdString()},
                      {"contactsTel", tel.toStdString()},
                      {"softwareVersion", body.value("softwareVersion", Json())},
                      {"province", body.value("province", Json())},
                      {"city", body.value("city", Json())},
                      {"area", body.value("area", Json())},
                      {"latitude", body.value("latitude", Json())},
                      {"longitude", body.value("longitude", Json())}};
    Json head = common;
    // A head office is the record whose shopId equals its hqId; find() relies on this to tell the
    // two apart.
    head["shopId"] = hqId;
    head["name"] = (name + QStringLiteral(" HQ")).toStdString();
    head["shortName"] = shortName.toStdString();
    Json shop = common;
    shop["shopId"] = shopId;
    shop["name"] = name.toStdString();
    shop["shortName"] = shortName.toStdString();
    Json& list = _byOwner[userId];
    if (!list.is_array())
        list = Json::array();
    list.push_back(head);
    list.push_back(shop);
    return {200, demo::ok(true)};
}

Json DemoNewShops::listOf(qint64 userId) const
{
    return _byOwner.value(userId, Json::array());
}

Json DemoNewShops::find(qint64 shopId) const
{
    // With the pair 301 and 302, asking for 302 gives the shop, while 301 gives null because that
    // record's hqId is its own id.
    for (const Json& shops : _byOwner)
        for (const Json& shop : shops)
            if (demo::idOf(shop.value("shopId", Json())) == shopId && shop.value("hqId", Json()) != Json(shopId))
                return shop;
    return nullptr;
}
