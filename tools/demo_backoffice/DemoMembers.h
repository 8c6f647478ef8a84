#pragma once
// The member side of the demo back office: the member list, the member form's levels,
// growth setting and login type, the point rule, registering and editing members, and the
// member credit of a saved recharge order. Works on the data file's "members", so a member
// registered here is found by phone as well.
#include "DemoReply.h"
#include "utils/Json.h"

#include <QMultiHash>
#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class DemoMembers {
public:
    using Query = QMultiHash<QString, QString>;
    using Reply = DemoReply;

    // data: the whole demo data; it must outlive this object.
    explicit DemoMembers(Json* data);

    // The answer to a member request; none for a path that is not one.
    std::optional<Reply> answer(const QByteArray& method, const QString& path, const Query& query, const Json& body);

    // A saved recharge order ("orderType" 2) credits its member with the amount paid in and
    // the gift, once per order (by its "id").
    // Returns the member's new record, or none when the order is no recharge or was seen.
    std::optional<Json> creditRecharge(const Json& order);

private:
    Json& members();
    Json listPage(const Query& query);
    Reply registerMember(const Json& body);
    Reply modifyMember(const Json& body);
    Json levelName(const Json& levelId) const;
    // Copies the body's member fields onto the record.
    void apply(Json& record, const Json& body, const char* propertiesKey) const;
    bool phoneTaken(const QString& phone, qint64 exceptId);

    Json* _data;
    qint64 _nextId = 6001;
    QSet<QString> _creditedOrders;
};
