#pragma once
// Shops created at the till ("EsShop/add"): each is headed by the account that created it
// and gets a head-office record of its own, as the back office's list shows a chain; both
// live in memory until the server stops.
#include "DemoReply.h"
#include "utils/Json.h"

#include <QHash>

#include <nlohmann/json.hpp>

class DemoNewShops {
public:
    // "EsShop/add" by the account userId, named ownerName, whose login is phone.
    DemoReply add(qint64 userId, const std::string& phone, const Json& ownerName, const Json& body);
    // The head-office records and shops userId created, in the order of the shop list.
    Json listOf(qint64 userId) const;
    // A created shop by its id; null when there is none.
    Json find(qint64 shopId) const;

private:
    // userId -> [head office, shop, head office, shop, ...]
    QHash<qint64, Json> _byOwner;
    qint64 _nextId = 301;
};
