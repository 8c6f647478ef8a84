#pragma once
// Joining, merging and changing tables and merging their orders on the demo's tables and
// pre-orders (kept by DemoTables):
//   PUT "EsShopDesk/editStatus" status 8  joins the "relationId" tables into a new group
//                                         record (isRelation 3, no area); members get
//                                         "relationDesk" and "relationName"
//   PUT "EsShopDesk/editStatus" status 9  merges the "relationId" tables ("spellIds")
//   PATCH "OrderPre/updateDeskId"         moves a table's pre-orders, state, diners, start
//                                         time and member to a free table
//   PATCH "OrderPre/consolidateOrders"    moves a table's pre-orders into another table's
#include "DemoReply.h"
#include "utils/Json.h"

#include <QMultiHash>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class DemoTableOperations {
public:
    using Query = QMultiHash<QString, QString>;
    using Reply = DemoReply;

    // desks and preOrders: DemoTables' lists; they must outlive this.
    DemoTableOperations(Json* desks, Json* preOrders);

    // The answer to a table operation; none for any other request (other table states too).
    std::optional<Reply> answer(const QByteArray& method, const QString& path, const Query& query, const Json& body);

private:
    Reply join(const Json& body);
    Reply mergeTables(const Json& body);
    Reply changeDesk(const Query& query);
    Reply consolidateOrders(const Query& query);
    // The "relationId" tables, or none when one is unknown or already in a group.
    std::optional<std::vector<Json*>> groupMembers(const Json& body);
    Json* desk(qint64 id);
    bool holdsPaidOrder(qint64 tableId) const;
    void makeFree(Json& table);

    Json* _desks;
    Json* _preOrders;
    qint64 _nextGroupId = 950;
};
