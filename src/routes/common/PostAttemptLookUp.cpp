// The look-up of an attempt where the back office books its kind: a sale, a return or a
// recharge of the till by the order list at its second (every page), each candidate confirmed
// by its record; an online order's return by that order's own record; deposits, pick-ups and
// stock-ins by their lists. Absent only on the back office's plain word: a list or record that
// does not read, or a row that cannot be confirmed, keeps the attempt held.
#include "routes/common/PostAttempts.h"

#include "common/Global.h"
#include "common/RequestParams.h"
#include "routes/common/AttemptTime.h"
#include "routes/common/PlaceOrderAttempt.h"
#include "routes/common/UnpaidOrders.h"
#include "utils/MLog.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace postattempts {

namespace {

const QString kPostAttemptLookUpPlace = QStringLiteral("PostAttemptLookUp");
constexpr qint64 kLookUpPageSize = 100;
// More rows than this at one second of one till's shop is not a list the till can walk.
constexpr qint64 kLookUpMaxPages = 50;

// What a record or a row says of the attempt.
enum class Match {
    same, // it is the attempt's booking
    other, // plainly another post
    unsure, // it does not say enough to tell
};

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

const char* amountKeyOf(Kind kind)
{
    return kind == Kind::refund ? "refundAmount" : "paidAmount";
}

LookUp lookUpEnded(Found found, RequestOutcome outcome, Json order = Json())
{
    LookUp out;
    out.found = found;
    out.outcome = std::move(outcome);
    out.order = std::move(order);
    return out;
}

// The attempt's own second, as its body names it; none when it does not read, and then no
// record can be confirmed as its booking.
using Second = std::optional<QDateTime>;

// Whether a record's time is the attempt's second, read as a time whichever way it is written;
// none when either does not read.
std::optional<bool> atSecond(const QString& written, const Second& second)
{
    const std::optional<QDateTime> read = AttemptTime::read(written);
    if (!read || !second)
        return std::nullopt;
    return *read == *second;
}

// A row of the list at the attempt's second: plainly another post when its time or amount
// differs; else one to confirm by its record (a time that does not read tells nothing).
Match rowMatch(const Json& row, const Attempt& attempt, const Second& second)
{
    if (!row.is_object())
        return Match::unsure;
    if (atSecond(textIn(row, "createTime"), second) == false)
        return Match::other;
    const std::optional<qint64> amount = centsIn(attempt.body, amountKeyOf(attempt.kind));
    const std::optional<qint64> shown = centsIn(row, amountKeyOf(attempt.kind));
    if (amount && shown && *amount != *shown)
        return Match::other;
    return Match::unsure;
}

// The order record of a sale, return or recharge: this till's, at the attempt's second, of its
// kind, amount and way; a time that does not read cannot confirm it.
Match recordMatch(const Json& record, const Attempt& attempt, const Second& second)
{
    if (!record.is_object())
        return Match::unsure;
    const QString macNo = textIn(record, "macNo");
    const QString created = textIn(record, "createTime");
    const Json isOrder = record.value("isOrder", Json());
    if (macNo.isEmpty() || created.isEmpty() || !isOrder.is_boolean())
        return Match::unsure;
    if (macNo.toStdString() != requestparams::macNo())
        return Match::other;
    const std::optional<bool> sameSecond = atSecond(created, second);
    if (!sameSecond)
        return Match::unsure;
    if (!*sameSecond)
        return Match::other;
    const bool recharge = intIn(record, "orderType") == 2;
    const bool sameKind = attempt.kind == Kind::refund
        ? !isOrder.get<bool>()
        : isOrder.get<bool>() && recharge == (attempt.kind == Kind::recharge);
    if (!sameKind)
        return Match::other;
    const std::optional<qint64> amount = centsIn(attempt.body, amountKeyOf(attempt.kind));
    const std::optional<qint64> booked = centsIn(record, amountKeyOf(attempt.kind));
    const std::optional<qint64> way = intIn(attempt.body, "payWay");
    const std::optional<qint64> bookedWay = intIn(record, "payWay");
    if ((amount && !booked) || (way && !bookedWay))
        return Match::unsure;
    if ((amount && amount != booked) || (way && way != bookedWay))
        return Match::other;
    // A collect is booked once its order carries it; until then the record is the order unpaid.
    const std::optional<bool> collected = unpaidorders::carries(attempt.body, record);
    if (!collected)
        return Match::unsure;
    return *collected ? Match::same : Match::other;
}

// The rows of a list answer: its data an object whose "content" is a list; none otherwise.
std::optional<std::vector<Json>> rowsOf(const RequestOutcome& list)
{
    if (list.noData || !list.data.is_object())
        return std::nullopt;
    const auto content = list.data.find("content");
    if (content == list.data.end() || !content->is_array())
        return std::nullopt;
    return content->get<std::vector<Json>>();
}

// Whether the list is read whole with this page (rows of it, seen in all so far): its total
// reached, or without a total a page shorter than asked; none when the pages do not add up.
std::optional<bool> readWhole(const RequestOutcome& list, size_t rows, qint64 seen)
{
    if (const std::optional<qint64> total = intIn(list.data, "totalSizes")) {
        if (seen >= *total)
            return true;
        if (rows == 0)
            return std::nullopt; // more promised, none given
        return false;
    }
    return qint64(rows) < kLookUpPageSize;
}

// The pages of a list at the attempt's second, read one after another up to the list's end.
class ListWalk {
public:
    ListWalk(QString path, Json query) : _path(std::move(path)), _query(std::move(query)) { }

    // The next page's rows; none once the list is read whole, or when the look-up ends here
    // (ending() then says how).
    QCoro::Task<std::optional<std::vector<Json>>> next()
    {
        if (_whole || _ending)
            co_return std::nullopt;
        if (++_page > kLookUpMaxPages) {
            _ending = lookUpEnded(Found::unknown, _last);
            co_return std::nullopt;
        }
        _query["page"] = _page;
        HttpCall call = HttpCall::get(_path, _query);
        _last = co_await requestOutcome(std::move(call));
        if (!_last.ok) {
            _ending = lookUpFailed(_last);
            co_return std::nullopt;
        }
        std::optional<std::vector<Json>> rows = rowsOf(_last);
        if (!rows) {
            _ending = lookUpEnded(Found::unknown, _last);
            co_return std::nullopt;
        }
        _seen += qint64(rows->size());
        const std::optional<bool> whole = readWhole(_last, rows->size(), _seen);
        if (!whole) {
            _ending = lookUpEnded(Found::unknown, _last); // more promised, none given
            co_return std::nullopt;
        }
        _whole = *whole;
        co_return rows;
    }

    const std::optional<LookUp>& ending() const { return _ending; }
    // The answer of the page read last.
    const RequestOutcome& last() const { return _last; }
    // Read whole without a plain match: absent, unless a row could not tell.
    LookUp endWhole(bool unsure) const { return lookUpEnded(unsure ? Found::unknown : Found::notBooked, _last); }

private:
    QString _path;
    Json _query;
    qint64 _page = 0;
    qint64 _seen = 0;
    bool _whole = false;
    RequestOutcome _last;
    std::optional<LookUp> _ending;
};

// The till's order whose record is confirmed as the attempt's; candidates that cannot be
// confirmed leave it unknown.
QCoro::Task<LookUp> lookUpOrder(const Attempt& attempt)
{
    const QString time = textIn(attempt.body, "createTime");
    const Second second = AttemptTime::read(time);
    Json query = Json{{"size", kLookUpPageSize},
                      {"orderType", listTypeOf(attempt)},
                      {"searchStartTime", time.toStdString()},
                      {"searchEndTime", time.toStdString()}};
    if (attempt.shopId)
        query["shopId"] = *attempt.shopId;
    ListWalk list(QStringLiteral("OrderOffline/appList"), std::move(query));
    bool unsure = false;
    for (;;) {
        const std::optional<std::vector<Json>> rows = co_await list.next();
        if (!rows)
            break;
        for (const Json& row : *rows) {
            if (rowMatch(row, attempt, second) == Match::other)
                continue;
            const std::optional<qint64> id = intIn(row, "id");
            if (!id) {
                unsure = true;
                continue;
            }
            HttpCall infoCall = HttpCall::get(QStringLiteral("OrderOffline/info"), Json{{"id", *id}});
            const RequestOutcome info = co_await requestOutcome(std::move(infoCall));
            if (!info.ok)
                co_return lookUpFailed(info);
            const Match match = recordMatch(info.data, attempt, second);
            if (match == Match::same)
                co_return lookUpEnded(Found::booked, info, info.data);
            unsure = unsure || match == Match::unsure;
        }
    }
    co_return list.ending() ? *list.ending() : list.endWhole(unsure);
}

// A return of an online order is booked on that order: its record lists its returns.
QCoro::Task<LookUp> lookUpOnlineRefund(const Attempt& attempt, const QString& orderNo)
{
    const Second second = AttemptTime::read(textIn(attempt.body, "createTime"));
    HttpCall call
        = HttpCall::get(QStringLiteral("OrderOffline/getOrderInfo"), Json{{"orderNo", orderNo.toStdString()}});
    const RequestOutcome info = co_await requestOutcome(std::move(call));
    if (!info.ok)
        co_return lookUpFailed(info);
    const Json refunds = info.data.is_object() ? info.data.value("refundList", Json()) : Json();
    if (textIn(info.data, "orderNo") != orderNo || !refunds.is_array())
        co_return lookUpEnded(Found::unknown, info);
    bool unsure = false;
    for (const Json& refund : refunds) {
        const Match match = recordMatch(refund, attempt, second);
        if (match == Match::same)
            co_return lookUpEnded(Found::booked, info, refund);
        unsure = unsure || match == Match::unsure;
    }
    co_return lookUpEnded(unsure ? Found::unknown : Found::notBooked, info);
}

// Deposits and pick-ups ("CommSpDeposit/getList") and stock-ins ("CommInventoryRecord/list")
// by the records of this till's "macNo" and the attempt's "createTime", every page. A row that
// does not carry both cannot tell, and leaves the attempt held.
QCoro::Task<LookUp> lookUpRecords(const Attempt& attempt)
{
    const Json& first = attempt.body.is_array() && !attempt.body.empty() ? attempt.body.front() : attempt.body;
    const QString time = textIn(first, "createTime");
    const Second second = AttemptTime::read(time);
    const std::string macNo = requestparams::macNo();
    Json query = Json{{"size", kLookUpPageSize}, {"macNo", macNo}, {"createTime", time.toStdString()}};
    if (attempt.shopId)
        query["shopId"] = *attempt.shopId;
    if (attempt.kind != Kind::stockIn)
        query["type"] = attempt.kind == Kind::deposit ? 1 : 2;
    const QString path = attempt.kind == Kind::stockIn ? QStringLiteral("CommInventoryRecord/list")
                                                       : QStringLiteral("CommSpDeposit/getList");
    ListWalk list(path, std::move(query));
    bool unsure = false;
    for (;;) {
        const std::optional<std::vector<Json>> rows = co_await list.next();
        if (!rows)
            break;
        for (const Json& row : *rows) {
            const QString created = textIn(row, "createTime");
            const QString mac = textIn(row, "macNo");
            const std::optional<bool> sameSecond = atSecond(created, second);
            if (mac.isEmpty() || (!sameSecond && mac.toStdString() == macNo)) {
                unsure = true;
                continue;
            }
            if (sameSecond == true && mac.toStdString() == macNo)
                co_return lookUpEnded(Found::booked, list.last(), row);
        }
    }
    co_return list.ending() ? *list.ending() : list.endWhole(unsure);
}

} // namespace

LookUp lookUpFailed(RequestOutcome outcome)
{
    LookUp out;
    out.outcome = std::move(outcome);
    out.found = out.outcome.fate() == RequestOutcome::Fate::notProcessed ? Found::notProcessed : Found::unknown;
    return out;
}

QCoro::Task<LookUp> lookUp(Attempt attempt)
{
    LookUp out;
    // Without a till id no record can be told to be this till's.
    if (requestparams::macNo().empty()) {
        MLog::d(kPostAttemptLookUpPlace, attempt.id, QStringLiteral("no till id"));
        co_return out;
    }
    const QString onlineOrder = onlineOrderOf(attempt);
    switch (attempt.kind) {
    case Kind::sale:
    case Kind::recharge: out = co_await lookUpOrder(attempt); break;
    case Kind::refund:
        if (onlineOrder.isEmpty())
            out = co_await lookUpOrder(attempt);
        else
            out = co_await lookUpOnlineRefund(attempt, onlineOrder);
        break;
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
