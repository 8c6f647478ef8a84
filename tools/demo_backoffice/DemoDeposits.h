#pragma once
// The members' goods deposits ("CommSpDeposit/getList", "CommSpDeposit/save"), seeded from
// the data file's "deposits" and kept in memory. A deposit (type 1) raises a goods' "number"
// and "residueCount"; a pick-up (type 2) lowers "residueCount", and one above what is left, or
// of goods never deposited, refuses the whole request. A save sent again with the same
// "macNo" and "createTime" gets the first answer and books nothing more. Each member's
// "depositCount" follows, so the member list's deposit filter finds them. Asked with a
// "createTime" (and "macNo"), the list gives the records posted by that save, as a till's
// look-up of a save whose answer it lost expects.
#include "DemoReply.h"
#include "utils/Json.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

class DemoDeposits {
public:
    // data: the merchant data (catalogue, members and the seeded "deposits").
    explicit DemoDeposits(Json* data);

    std::optional<DemoReply> answer(const QByteArray& method, const QString& path,
                                    const QMultiHash<QString, QString>& query, const Json& body);

    // The deposits of a member, as the list answers them.
    std::vector<Json> depositsOf(qint64 memberId) const;

private:
    DemoReply save(const Json& body);
    DemoReply postedBy(const QMultiHash<QString, QString>& query) const;
    Json* findDeposit(qint64 memberId, qint64 commodityId);
    Json newDeposit(qint64 memberId, qint64 commodityId) const;
    void countDeposits();

    Json* _data;
    std::vector<Json> _deposits;
    QHash<QString, Json> _answered; // by "macNo|createTime"
    std::vector<Json> _posted; // every record booked, as posted
};
