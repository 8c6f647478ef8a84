#include "DemoCardRefunds.h"
#include "DemoReply.h"

#include "DemoOrderHistory.h"
#include "DemoRefundRules.h"

#include <algorithm>
#include <cmath>

namespace {

using demo::fail;
using demo::ok;

} // namespace

DemoCardRefunds::DemoCardRefunds(Json* data, QHash<QString, Json>* savedOrders, DemoOrderHistory* history)
    : _data(data)
    , _savedOrders(savedOrders)
    , _history(history)
{
}

std::optional<DemoCardRefunds::Reply> DemoCardRefunds::answer(const QByteArray& method, const QString& path,
                                                              const Query& query, const Json& body)
{
    if (path == QLatin1String("EsShopBank/list")) {
        const Json banks = _data->value("banks", Json::array());
        return Reply{200, ok(Json{{"totalSizes", banks.size()}, {"totalPages", 1}, {"content", banks}})};
    }
    if (path == QLatin1String("EsCreditUser/list")) {
        const Json signers = _data->value("signers", Json::array());
        return Reply{200, ok(Json{{"totalSizes", signers.size()}, {"totalPages", 1}, {"content", signers}})};
    }
    if (path == QLatin1String("OrderOffline/updateOrderPayStatus") && method == "PUT")
        return markPaid(query);
    if (path == QLatin1String("OrderOffline/refund") && method == "POST")
        return saveRefund(body);
    return std::nullopt;
}

DemoCardRefunds::Reply DemoCardRefunds::markPaid(const Query& query)
{
    const qint64 id = query.value(QStringLiteral("orderId")).toLongLong();
    for (Json& order : *_savedOrders) {
        if (order.value("id", Json()) == id) {
            order["isPay"] = 1;
            return {200, ok(true)};
        }
    }
    return fail(QStringLiteral("Order not found"));
}

QString DemoCardRefunds::retryKey(const Json& body)
{
    // A retried refund is the same body again; two returns of one sale within one second
    // differ in their amounts or lines.
    return QString::fromStdString(body.value("macNo", std::string())) + QLatin1Char('|')
        + QString::fromStdString(body.value("createTime", std::string())) + QLatin1Char('|')
        + QString::fromStdString(body.value("originalOrderNo", Json()).dump() + '|'
                                 + body.value("refundAmount", Json()).dump() + '|'
                                 + body.value("detailList", Json()).dump());
}

DemoCardRefunds::Reply DemoCardRefunds::saveRefund(const Json& body)
{
    if (!body.is_object() || !body.value("refundAmount", Json()).is_number())
        return fail(QStringLiteral("Refund incomplete"));
    const QString key = retryKey(body);
    // A retried refund is answered before the rules: its sale is already marked returned.
    if (const auto found = _refunds.constFind(key); found != _refunds.constEnd())
        return {200, ok(*found)};
    // Goods returned from the retail cart name no sale: there is nothing to check them against,
    // and no stored value goes back.
    Json sale = Json::object();
    const Json saleNo = body.value("originalOrderNo", Json());
    if (saleNo.is_string() && !saleNo.get<std::string>().empty()) {
        const std::optional<Json> found = _history->sale(saleNo.get<std::string>());
        if (const std::optional<QString> refused = demorefundrules::refusal(found, body))
            return fail(*refused);
        sale = *found;
    }
    const Json refund = demorefundrules::returnOf(body, sale, _nextRefundId++, _nextLineId);
    creditMember(sale, refund);
    _refunds.insert(key, refund);
    _history->addRefund(refund);
    return {200, ok(refund)};
}

void DemoCardRefunds::takeBackPoints(const Json& sale, const Json& refund)
{
    // The points the sale earned on what it keeps stay; those of the money returned go back.
    const Json memberId = sale.value("memberId", Json());
    const double earned = demo::numberOf(sale, "point");
    if (!memberId.is_number_integer() || earned <= 0 || !_data->contains("members"))
        return;
    const qint64 paid = demo::toCents(demo::numberOf(sale, "paidAmount"));
    const qint64 kept = std::max<qint64>(paid - demo::toCents(demo::numberOf(refund, "refundAmount")), 0);
    const double back = kept == 0 ? earned : std::min(earned, std::floor(paid / 100.0) - std::floor(kept / 100.0));
    for (Json& m : (*_data)["members"])
        if (m.value("id", Json()) == memberId) {
            m["point"] = std::max(demo::numberOf(m, "point") - back, 0.0);
            return;
        }
}

void DemoCardRefunds::creditMember(const Json& sale, const Json& refund)
{
    takeBackPoints(sale, refund);
    // Only stored value paid back moves a balance; a cash refund of a stored-value order does not.
    const std::optional<demorefundrules::StoredValueBack> back = demorefundrules::storedValueBack(sale, refund);
    if (!back || !_data->contains("members"))
        return;
    for (Json& m : (*_data)["members"]) {
        if (m.value("id", Json()) != back->memberId)
            continue;
        m["balance"] = double(demo::toCents(demo::numberOf(m, "balance")) + demo::toCents(back->balance)) / 100.0;
        m["giveBalance"] = double(demo::toCents(demo::numberOf(m, "giveBalance")) + demo::toCents(back->gift)) / 100.0;
        return;
    }
}

void DemoCardRefunds::bookCashOut(const Json& refund)
{
    Json booked = refund;
    booked["id"] = _nextRefundId++;
    // Apart from the till's own refunds, so a retried refund body still finds only its own.
    const QString key = retryKey(refund) + QStringLiteral("|cash out");
    _refunds.insert(key, booked);
}
