#pragma once
// The mobile payments of the demo back office, on the orders the demo saved: the payment
// link of an order, its payment state (a link order is paid at the third query), a scanned
// customer code charged by its last digits, and the order detail with its "isPay".
//   134567890123450001  paid at once
//   134567890123450002  "1002" (the customer confirms on the phone): "DEAL" twice, then paid
//   134567890123450003  refused
// No code or query is logged.
#include "DemoReply.h"
#include "utils/Json.h"

#include <QHash>
#include <QMultiHash>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class DemoPayOrders {
public:
    using Query = QMultiHash<QString, QString>;
    using Reply = DemoReply;

    // orders: the saved orders of the demo, by the body sent; they must outlive this.
    explicit DemoPayOrders(QHash<QString, Json>* orders);

    // The answer to a payment request; none for a path that is not one.
    std::optional<Reply> answer(const QByteArray& method, const QString& path, const Query& query);

    // Marks the saved order with that id paid; false when there is none.
    bool markPaid(qint64 orderId);

private:
    Json* findByNo(const QString& orderNo);
    Json* findById(qint64 id);
    Reply payStatus(const QString& orderNo);
    Reply scannedPay(const Query& query);

    QHash<QString, Json>* _orders;
    // Status queries seen per order number since its link or its waiting charge.
    QHash<QString, int> _statusQueries;
    // The code a waiting charge was scanned with, by order number.
    QHash<QString, QString> _authCodes;
};
