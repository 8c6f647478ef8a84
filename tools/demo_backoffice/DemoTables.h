#pragma once
// The restaurant side of the demo back office: areas, tables and the tables' pre-orders,
// kept in memory until the server stops.
#include "DemoReply.h"
#include "utils/Json.h"

#include <QMultiHash>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class DemoTables {
public:
    using Query = QMultiHash<QString, QString>;
    using Reply = DemoReply;

    // catalogue: the demo goods, members: the demo members (the ordered tables hold their goods).
    DemoTables(const Json& catalogue, const Json& members);

    // The answer to a table request; none for a path that is not a table request.
    std::optional<Reply> answer(const QByteArray& method, const QString& path, const Query& query, const Json& body);
    // A paid order of a table ("tableId" in the order body) checks the table out: its
    // pre-orders are paid, the table (a joint group all its members, a merged table its
    // group) is checked out. Orders without a table change nothing.
    void checkOutOrder(const Json& order);
    // What a saved order of the table says of it: its "tableNumber" and "dinnerNumber" (a joint
    // group's diners are its tables' together); an empty object for an order without a table.
    Json tableFacts(const Json& order) const;
    // The tables (with the joint groups' own records) and their pre-orders, for the table
    // operations of DemoTableOperations.
    Json& desks() { return _desks; }
    Json& preOrders() { return _preOrders; }

private:
    Json deskPage(const Query& query) const;
    Reply editStatus(const Json& body);
    Reply bindMember(const Query& query, bool bind);
    Reply savePreOrders(const Json& body);
    Reply crossOut(const Json& body);
    Reply deletePreOrders(const QString& path);
    Reply editGroupStatus(const Json& body, qint64 status);
    void checkOutTable(qint64 tableId);
    // A cleared table leaves its joint group; the group goes with its last table.
    void leaveJointGroup(Json& table);
    Json findPreOrders(const Query& query) const;
    // "OrderPre/getDeskListByCommodityId": the tables whose open pre-orders hold the goods.
    Json desksByCommodity(const Query& query) const;
    Json* desk(qint64 id);
    const Json* desk(qint64 id) const;
    void addDesks();
    void addPreOrders();
    Json line(qint64 goodsId, double count, const QString& localId) const;
    Json preOrder(const Json& table, qint64 state, Json details);

    Json _goods;
    Json _members;
    Json _areas = Json::array();
    Json _desks = Json::array();
    Json _preOrders = Json::array();
    qint64 _nextPreOrderId = 7001;
};
