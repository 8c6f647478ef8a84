#pragma once
// Card and sign-bill payments and refunds in the demo back office: the shop's banks, its
// sign-bill customers, marking a saved card order paid, and saving refunds. A refund repeated
// with the same "macNo" and "createTime" gets the first refund back, and stored value paid
// back reaches the member once. A refund names its sale ("originalOrderNo"), which the rules
// of DemoRefundRules check and mark; a refused refund changes nothing.
#include "DemoReply.h"
#include "utils/Json.h"

#include <QHash>
#include <QMultiHash>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class DemoOrderHistory;

class DemoCardRefunds {
public:
    using Query = QMultiHash<QString, QString>;
    using Reply = DemoReply;

    // data: the whole demo data; savedOrders: the saved orders, by the body sent; history:
    // the sales that may be returned, where the returns are listed. All must outlive this object.
    DemoCardRefunds(Json* data, QHash<QString, Json>* savedOrders, DemoOrderHistory* history);

    // The answer to one of these requests; none for any other path.
    std::optional<Reply> answer(const QByteArray& method, const QString& path, const Query& query, const Json& body);

    // The saved refunds by "macNo|createTime", and the id the next one gets.
    const QHash<QString, Json>& refunds() const { return _refunds; }
    qint64 nextRefundId() const { return _nextRefundId; }
    // Stored value paid back by a saved refund goes to the sale's member, and the points
    // earned on the money returned come off.
    void creditMember(const Json& sale, const Json& refund);
    // Cash paid out for an online order (a cash refund, or a failed channel refund turned to
    // cash) joins the refunds of the till that paid it, so its shift counts it.
    void bookCashOut(const Json& refund);

private:
    void takeBackPoints(const Json& sale, const Json& refund);
    Reply markPaid(const Query& query);
    Reply saveRefund(const Json& body);
    static QString retryKey(const Json& body);

    Json* _data;
    QHash<QString, Json>* _savedOrders;
    DemoOrderHistory* _history;
    // "macNo|createTime" -> the saved refund.
    QHash<QString, Json> _refunds;
    // Apart from the ids of the seeded and saved orders, which share the history's lookup.
    qint64 _nextRefundId = 80001;
    qint64 _nextLineId = 1;
};
