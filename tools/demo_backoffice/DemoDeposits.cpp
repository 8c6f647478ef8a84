/*
 * Keeps a balance record per member and goods, plus a log of the records posted. A save is
 * checked, booked into both, and remembered by macNo and createTime so that a repeat gets the same
 * answer. List requests read either the balances of one member or the log of one save. After
 * seeding and after each booked save, the count of goods still in storage is written into the
 * shared data, which must outlive the object.
 */
#include "DemoDeposits.h"

#include "utils/ArithmeticComputor.h"

#include <QDebug>

DemoDeposits::DemoDeposits(Json* data) : _data(data)
{
    // Seeds get their id and goods details from newDeposit, then their own counts. They do not
    // enter _posted, so a look-up by createTime does not find them.
    for (const Json& seed : _data->value("deposits", Json::array())) {
        Json deposit
            = newDeposit(demo::idOf(seed.value("memberId", Json())), demo::idOf(seed.value("commodityId", Json())));
        deposit["number"] = seed.value("number", Json(0));
        deposit["residueCount"] = seed.value("residueCount", Json(0));
        _deposits.push_back(deposit);
    }
    countDeposits();
}

Json DemoDeposits::newDeposit(qint64 memberId, qint64 commodityId) const
{
    // Ids follow the size of the list: the first is 8001, the third 8003. They stay distinct
    // because deposits are only appended and stay listed when nothing is left.
    Json deposit{{"id", 8000 + qint64(_deposits.size()) + 1},
                 {"commodityId", commodityId},
                 {"number", 0},
                 {"residueCount", 0},
                 {"memberId", memberId},
                 {"type", 1}};
    for (const Json& member : _data->value("members", Json::array()))
        if (demo::idOf(member.value("id", Json())) == memberId)
            deposit["memberName"] = member.value("name", Json(""));
    for (const Json& goods : (*_data)["catalogue"].value("goods", Json::array()))
        if (demo::idOf(goods.value("id", Json())) == commodityId) {
            deposit["name"] = goods.value("name", Json(""));
            deposit["barcode"] = goods.value("barcode", Json(""));
            deposit["spec"] = goods.value("spec", Json(""));
        }
    return deposit;
}

Json* DemoDeposits::findDeposit(qint64 memberId, qint64 commodityId)
{
    // The pointer leads into _deposits and holds only until the next push_back, which may move the
    // elements.
    for (Json& d : _deposits)
        if (demo::idOf(d["memberId"]) == memberId && demo::idOf(d["commodityId"]) == commodityId)
            return &d;
    return nullptr;
}

std::vector<Json> DemoDeposits::depositsOf(qint64 memberId) const
{
    std::vector<Json> out;
    for (const Json& d : _deposits)
        if (demo::idOf(d["memberId"]) == memberId)
            out.push_back(d);
    return out;
}

void DemoDeposits::countDeposits()
{
    // Counts deposit records, not pieces: 5 left of one goods and 0 of another give 1. Recounting
    // every member also brings the count back down after a pick-up.
    for (Json& member : (*_data)["members"]) {
        int count = 0;
        for (const Json& d : _deposits)
            if (demo::idOf(d["memberId"]) == demo::idOf(member.value("id", Json()))
                && demo::numberOf(d, "residueCount") > 0)
                ++count;
        member["depositCount"] = count;
    }
}

std::optional<DemoReply> DemoDeposits::answer(const QByteArray& method, const QString& path,
                                              const QMultiHash<QString, QString>& query, const Json& body)
{
    // Tested before the plain list, since both share path and method and only createTime tells
    // them apart.
    if (path == QLatin1String("CommSpDeposit/getList") && method == "GET"
        && query.contains(QStringLiteral("createTime")))
        return postedBy(query);
    if (path == QLatin1String("CommSpDeposit/getList") && method == "GET") {
        const std::vector<Json> list = depositsOf(query.value(QStringLiteral("memberId")).toLongLong());
        return DemoReply{200, demo::ok(Json{{"totalSizes", list.size()}, {"totalPages", 1}, {"content", list}})};
    }
    if (path == QLatin1String("CommSpDeposit/save") && method == "POST")
        return save(body);
    return std::nullopt;
}

DemoReply DemoDeposits::postedBy(const QMultiHash<QString, QString>& query) const
{
    const QString time = query.value(QStringLiteral("createTime"));
    const std::string macNo = query.value(QStringLiteral("macNo")).toStdString();
    const QString type = query.value(QStringLiteral("type"));
    Json list = Json::array();
    // An empty macNo or type matches every record. A refused save logs nothing, so its look-up
    // comes back empty.
    for (const Json& record : _posted)
        if (demo::atSecond(record.value("createTime", Json()), time)
            && (macNo.empty() || record.value("macNo", Json("")) == macNo)
            && (type.isEmpty() || demo::idOf(record.value("type", Json())) == type.toLongLong()))
            list.push_back(record);
    return DemoReply{200, demo::ok(Json{{"totalSizes", list.size()}, {"totalPages", 1}, {"content", list}})};
}

DemoReply DemoDeposits::save(const Json& body)
{
    if (!body.is_array() || body.empty())
        return demo::fail(QStringLiteral("No goods to deposit or pick up"));
    const Json& first = body.front();
    const QString attempt = QString::fromStdString(first.value("macNo", Json("")).dump() + "|"
                                                   + first.value("createTime", Json("")).dump());
    // Without both strings a repeat cannot be recognised, and the save is booked again.
    const bool named = first.value("macNo", Json()).is_string() && first.value("createTime", Json()).is_string();
    // Must come before the stock check: a repeated pick-up of 3 out of 3 would otherwise be
    // refused, as 0 is left by then.
    if (named && _answered.contains(attempt))
        return DemoReply{200, _answered.value(attempt)};
    // Every pick-up is checked before anything is booked.
    for (const Json& record : body) {
        if (demo::idOf(record.value("type", Json())) != 2)
            continue;
        const Json* deposit = findDeposit(demo::idOf(record.value("memberId", Json())),
                                          demo::idOf(record.value("commodityId", Json())));
        const double left = deposit ? demo::numberOf(*deposit, "residueCount") : 0.0;
        if (demo::numberOf(record, "inventoryCount") > left)
            return demo::fail(QStringLiteral("Not that much is left in storage"));
    }
    for (const Json& record : body) {
        _posted.push_back(record);
        const qint64 memberId = demo::idOf(record.value("memberId", Json()));
        const qint64 commodityId = demo::idOf(record.value("commodityId", Json()));
        const double count = demo::numberOf(record, "inventoryCount");
        Json* deposit = findDeposit(memberId, commodityId);
        // A pick-up leaves number alone: 5 deposited and 2 picked up give number 5 and
        // residueCount 3. Any type other than 2 is booked as a deposit.
        if (demo::idOf(record.value("type", Json())) == 2) {
            (*deposit)["residueCount"] = ArithmeticComputor::subtract(demo::numberOf(*deposit, "residueCount"), count);
            continue;
        }
        if (!deposit) {
            _deposits.push_back(newDeposit(memberId, commodityId));
            // Taken after the append, which may have moved the vector's elements.
            deposit = &_deposits.back();
        }
        (*deposit)["number"] = ArithmeticComputor::add(demo::numberOf(*deposit, "number"), count);
        (*deposit)["residueCount"] = ArithmeticComputor::add(demo::numberOf(*deposit, "residueCount"), count);
    }
    countDeposits();
    qInfo().noquote() << QStringLiteral("demo deposit: %1 records of type %2")
                             .arg(body.size())
                             .arg(demo::idOf(first.value("type", Json())));
    const Json answered = demo::ok(nullptr);
    // Only booked saves are remembered; a refused one is checked anew when sent again.
    if (named)
        _answered.insert(attempt, answered);
    return DemoReply{200, answered};
}
