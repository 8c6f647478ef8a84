// The look-up of an attempt: the back office's list of its kind at its second, each row of its
// amount read in full and confirmed by this till's "macNo" and the same "createTime".
#include "routes/common/PostAttempts.h"

#include "common/Global.h"
#include "common/RequestParams.h"
#include "routes/common/PlaceOrderAttempt.h"
#include "utils/MLog.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace postattempts {

namespace {

const QString kPostAttemptLookUpPlace = QStringLiteral("PostAttemptLookUp");

// The order list's type filter of an order attempt: 2 refunds, 3 recharges, 4 signed sales,
// 8 self-service, 1 every other sale.
qint64 listTypeOf(const Attempt& attempt)
{
    if (attempt.kind == Kind::refund)
        return 2;
    if (attempt.kind == Kind::recharge)
        return 3;
    const qint64 type = intIn(attempt.body, "orderType").value_or(1);
    if (type == 11)
        return 4;
    if (type == 8)
        return 8;
    return 1;
}

// The amount a row of the list shows for the attempt.
std::optional<qint64> amountOf(const Json& row, Kind kind)
{
    if (kind == Kind::refund)
        if (const std::optional<qint64> refund = centsIn(row, "refundAmount"))
            return refund;
    return centsIn(row, "paidAmount");
}

LookUp lookUpFailed(RequestOutcome outcome)
{
    LookUp out;
    out.outcome = std::move(outcome);
    out.found = out.outcome.fate() == RequestOutcome::Fate::notProcessed ? Found::notProcessed : Found::unknown;
    return out;
}

QCoro::Task<LookUp> lookUpOrder(const Attempt& attempt)
{
    const QString time = textIn(attempt.body, "createTime");
    Json query = Json{{"page", 1},
                      {"size", 100},
                      {"orderType", listTypeOf(attempt)},
                      {"searchStartTime", time.toStdString()},
                      {"searchEndTime", time.toStdString()}};
    if (attempt.shopId)
        query["shopId"] = *attempt.shopId;
    HttpCall listCall = HttpCall::get(QStringLiteral("OrderOffline/appList"), query);
    const RequestOutcome list = co_await requestOutcome(std::move(listCall));
    if (!list.ok)
        co_return lookUpFailed(list);
    const Json content = list.data.is_object() ? list.data.value("content", Json::array()) : Json::array();
    const std::optional<qint64> amount
        = attempt.kind == Kind::refund ? centsIn(attempt.body, "refundAmount") : centsIn(attempt.body, "paidAmount");
    const std::string macNo = requestparams::macNo();
    for (const Json& row : content.is_array() ? content : Json::array()) {
        if (textIn(row, "createTime") != time || (amount && amountOf(row, attempt.kind) != amount))
            continue;
        const std::optional<qint64> id = intIn(row, "id");
        if (!id)
            continue;
        HttpCall infoCall = HttpCall::get(QStringLiteral("OrderOffline/info"), Json{{"id", *id}});
        const RequestOutcome info = co_await requestOutcome(std::move(infoCall));
        if (!info.ok)
            co_return lookUpFailed(info);
        if (textIn(info.data, "createTime") == time && textIn(info.data, "macNo").toStdString() == macNo) {
            LookUp found;
            found.found = Found::booked;
            found.order = info.data;
            found.outcome = info;
            co_return found;
        }
    }
    LookUp absent;
    absent.found = Found::notBooked;
    absent.outcome = list;
    co_return absent;
}

// Deposits and pick-ups ("CommSpDeposit/getList") and stock-ins ("CommInventoryRecord/list")
// by the records of this till's "macNo" and the attempt's "createTime". A list whose rows
// carry no "createTime" cannot tell, and leaves the attempt held.
QCoro::Task<LookUp> lookUpRecords(const Attempt& attempt)
{
    const Json& first = attempt.body.is_array() && !attempt.body.empty() ? attempt.body.front() : attempt.body;
    const QString time = textIn(first, "createTime");
    const std::string macNo = requestparams::macNo();
    Json query = Json{{"page", 1}, {"size", 100}, {"macNo", macNo}, {"createTime", time.toStdString()}};
    if (attempt.shopId)
        query["shopId"] = *attempt.shopId;
    if (attempt.kind != Kind::stockIn)
        query["type"] = attempt.kind == Kind::deposit ? 1 : 2;
    const QString path = attempt.kind == Kind::stockIn ? QStringLiteral("CommInventoryRecord/list")
                                                       : QStringLiteral("CommSpDeposit/getList");
    HttpCall listCall = HttpCall::get(path, query);
    const RequestOutcome list = co_await requestOutcome(std::move(listCall));
    if (!list.ok)
        co_return lookUpFailed(list);
    const Json content = list.data.is_object() ? list.data.value("content", Json::array()) : Json::array();
    LookUp out;
    out.outcome = list;
    out.found = Found::notBooked;
    for (const Json& row : content.is_array() ? content : Json::array()) {
        if (!row.is_object() || !row.contains("createTime")) {
            out.found = Found::unknown;
            continue;
        }
        if (textIn(row, "createTime") == time && textIn(row, "macNo").toStdString() == macNo) {
            out.found = Found::booked;
            out.order = row;
            break;
        }
    }
    co_return out;
}

} // namespace

QCoro::Task<LookUp> lookUp(Attempt attempt)
{
    LookUp out;
    switch (attempt.kind) {
    case Kind::sale:
    case Kind::refund:
    case Kind::recharge: out = co_await lookUpOrder(attempt); break;
    case Kind::deposit:
    case Kind::pickup:
    case Kind::stockIn: out = co_await lookUpRecords(attempt); break;
    case Kind::placeOrder: out = co_await placeorder::lookUp(attempt); break;
    }
    MLog::d(kPostAttemptLookUpPlace, attempt.id, QString::number(int(out.found)));
    if (out.found == Found::booked || out.found == Found::notBooked)
        end(attempt.id);
    co_return out;
}

} // namespace postattempts
