/*
 * Answers the demo's GET payment requests from a map of saved orders that it does not own. Each
 * request finds its order by scanning the map and, once the order is paid, writes "isPay" and
 * "paySoft" into that entry, so a later detail request shows the result. What happens between the
 * requests of one payment is kept by order number: a link or a waiting code sets the query count
 * to zero, and each status query raises it until the order turns paid.
 */
#include "DemoPayOrders.h"
#include "DemoReply.h"

namespace {

using demo::ok;

// A link order and a waiting charge are paid at this status query.
constexpr int kPaidAtQuery = 3;

DemoPayOrders::Reply fail(int code, const QString& message)
{
    // The HTTP status stays 200 and the outcome travels in the body's "code", which varies here
    // because a waiting charge answers 1002 rather than 500.
    return {
        200,
        Json{{"code", code}, {"msg", message.toStdString()}, {"message", message.toStdString()}, {"data", nullptr}}};
}

// A mobile order paid: the app the customer paid with is known from then on ("paySoft" 0
// WeChat, 1 Alipay), so the shift books it on its line. A scanned code tells the app by its
// first two digits; a link or a waiting charge is paid with WeChat in the demo.
void markPaidWith(Json& order, const QString& authCode = QString())
{
    order["isPay"] = 1;
    // An app already recorded is kept, so marking an order paid twice does not change it; orders
    // of another pay way get no "paySoft".
    if (order.value("payWay", Json()) != 2 || order.value("paySoft", Json()).is_number_integer())
        return;
    // An empty or non-numeric code converts to 0 and so ends as 0: a code starting 28 gives 1, one
    // starting 13 gives 0.
    const int prefix = authCode.left(2).toInt();
    order["paySoft"] = prefix >= 25 && prefix <= 30 ? 1 : 0;
}

} // namespace

DemoPayOrders::DemoPayOrders(QHash<QString, Json>* orders) : _orders(orders) { }

Json* DemoPayOrders::findByNo(const QString& orderNo)
{
    // The map is not keyed by order number, hence the scan. The pointer returned leads into the
    // map, so writes through it change the saved order, and it must not be held across an
    // insertion.
    const std::string number = orderNo.toStdString();
    for (Json& order : *_orders)
        if (order.value("orderNo", std::string()) == number)
            return &order;
    return nullptr;
}

Json* DemoPayOrders::findById(qint64 id)
{
    // An order without an id yields null here, which equals no number, so it is not found even for
    // id 0.
    for (Json& order : *_orders)
        if (order.value("id", Json()) == id)
            return &order;
    return nullptr;
}

bool DemoPayOrders::markPaid(qint64 orderId)
{
    Json* order = findById(orderId);
    if (!order)
        return false;
    markPaidWith(*order);
    return true;
}

std::optional<DemoPayOrders::Reply> DemoPayOrders::answer(const QByteArray& method, const QString& path,
                                                          const Query& query)
{
    if (method != "GET")
        return std::nullopt;
    if (path == QLatin1String("PayOrder/getPayLink")) {
        const QString orderNo = query.value(QStringLiteral("orderNo"));
        if (!findByNo(orderNo))
            return fail(500, QStringLiteral("Order not found"));
        // Asking for the link again starts the count over, so three more queries are needed.
        _statusQueries.insert(orderNo, 0);
        const QString url = QStringLiteral("https://pay.demo.invalid/counter?orderNo=") + orderNo;
        return Reply{200, ok(Json{{"resp_data", Json{{"counter_url", url.toStdString()}}}})};
    }
    if (path == QLatin1String("PayOrder/getOrderPayStatus"))
        return payStatus(query.value(QStringLiteral("orderNo")));
    if (path == QLatin1String("PayOrder/scannedPay"))
        return scannedPay(query);
    if (path == QLatin1String("OrderOffline/info")) {
        const Json* order = findById(query.value(QStringLiteral("id")).toLongLong());
        // An unknown id is still a success, with null as its data.
        return Reply{200, ok(order ? *order : Json())};
    }
    return std::nullopt;
}

DemoPayOrders::Reply DemoPayOrders::payStatus(const QString& orderNo)
{
    Json* order = findByNo(orderNo);
    if (!order)
        return fail(500, QStringLiteral("Order not found"));
    // An order without "isPay" counts as paid.
    if (order->value("isPay", Json(1)) == 1)
        return Reply{200, ok(Json{{"status", 1}, {"payStatus", "SUCCESS"}})};
    // The count starts from 0 even when no link was asked for: queries 1 and 2 answer "DEAL",
    // query 3 marks the order paid.
    const int seen = _statusQueries.value(orderNo, 0) + 1;
    _statusQueries.insert(orderNo, seen);
    if (seen < kPaidAtQuery)
        return Reply{200, ok(Json{{"status", 0}, {"payStatus", "DEAL"}})};
    markPaidWith(*order, _authCodes.value(orderNo));
    return Reply{200, ok(Json{{"status", 1}, {"payStatus", "SUCCESS"}})};
}

DemoPayOrders::Reply DemoPayOrders::scannedPay(const Query& query)
{
    const QString orderNo = query.value(QStringLiteral("orderNo"));
    Json* order = findByNo(orderNo);
    if (!order)
        return fail(500, QStringLiteral("Order not found"));
    const QString code = query.value(QStringLiteral("authCode"));
    if (code == QLatin1String("134567890123450001")) {
        markPaidWith(*order, code);
        return Reply{200, ok()};
    }
    if (code == QLatin1String("134567890123450002")) {
        // The order then reads "DEAL" twice and is paid at the third query.
        _statusQueries.insert(orderNo, 0);
        // Kept until the status query that completes the charge, which reads the paying app from
        // it.
        _authCodes.insert(orderNo, code);
        return fail(1002, QStringLiteral("Waiting for the customer to enter the payment password"));
    }
    if (code == QLatin1String("134567890123450003"))
        return fail(500, QStringLiteral("Payment refused: insufficient balance"));
    return fail(500, QStringLiteral("The demo back office does not know this payment code"));
}
