#pragma once
// Card and sign-bill payments and refunds in the demo back office: the shop's banks, its
// sign-bill customers, marking a saved card order paid, and saving refunds. A refund repeated
// with the same "macNo" and "createTime" gets the first refund back, and stored value paid
// back reaches the member once.
#include "utils/Json.h"

#include <QHash>
#include <QMultiHash>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class DemoCardRefunds {
public:
    using Query = QMultiHash<QString, QString>;
    struct Reply {
        int status = 200;
        Json body;
    };

    // data: the whole demo data; savedOrders: the saved orders by "macNo|createTime". Both
    // must outlive this object.
    DemoCardRefunds(Json* data, QHash<QString, Json>* savedOrders);

    // The answer to one of these requests; none for any other path.
    std::optional<Reply> answer(const QByteArray& method, const QString& path, const Query& query, const Json& body);

private:
    Reply markPaid(const Query& query);
    Reply saveRefund(const Json& body);
    void creditMember(const Json& refund);

    Json* _data;
    QHash<QString, Json>* _savedOrders;
    // "macNo|createTime" -> the saved refund.
    QHash<QString, Json> _refunds;
    qint64 _nextRefundId = 70001;
    qint64 _nextLineId = 1;
};
