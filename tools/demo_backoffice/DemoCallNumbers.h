#pragma once
// The call-number orders of demo shop 101, made when the server starts and kept in memory:
// orders of every kind waiting in the kitchen, ready and partly handed over, or complete,
// and a few table pre-orders. Answers the call-number, kitchen and take-meal lists, one
// order ("OrderOffline/info"), and the call, take and prepare requests of both families.
#include "DemoReply.h"
#include "utils/Json.h"

#include <QDateTime>
#include <QMultiHash>
#include <QString>

#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

class DemoCallNumbers {
public:
    using Query = QMultiHash<QString, QString>;
    using Reply = DemoReply;

    static constexpr qint64 kShopId = 101;

    // catalogue: the demo goods; callingType: the shop's calling type now (2 hands over
    // without kitchen counts); start: when the server started.
    DemoCallNumbers(const Json& catalogue, std::function<qint64()> callingType,
                    const QDateTime& start = QDateTime::currentDateTime());

    // The answer to a call-number request; none for any other path (and for "OrderOffline/info"
    // of an order that is not a call-number order).
    std::optional<Reply> answer(const QByteArray& method, const QString& path, const Query& query, const Json& body);

    // The rules the screens apply, on an order as the server holds it.
    static bool isComplete(const Json& order);
    static bool allPrepared(const Json& order);

private:
    void addOrders(const QDateTime& start);
    void addPreOrders(const QDateTime& start);
    Json line(qint64 goodsId, double count, double prepared, double taken) const;
    Json listPage(const Json& orders, const Query& query) const;
    Json takeList() const;
    Reply call(Json& orders, const Query& query);
    Reply take(Json& orders, const Json& body);
    Reply prepare(Json& orders, const Json& body);
    Json* find(Json& orders, qint64 id);
    // The line a unit request names: by "addMaterialId" when given, else by "commodityId",
    // among the lines that count and still accept the unit.
    static Json* unitLine(Json& order, const Json& body, const std::function<bool(const Json&)>& accepts);

    Json _goods;
    std::function<qint64()> _callingType;
    Json _orders = Json::array();
    Json _preOrders = Json::array();
};
