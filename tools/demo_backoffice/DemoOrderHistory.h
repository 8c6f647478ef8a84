#pragma once
// The order history of the demo shop: the orders of the last seven days and some older
// ones, made when the server starts, and every order and return the till saves while it
// runs. Answers the order list ("OrderOffline/appList": type code, order number, days and
// pages) and one order in full ("OrderOffline/info").
#include "DemoReply.h"
#include "utils/Json.h"

#include <QDate>
#include <QHash>
#include <QMultiHash>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class DemoOrderHistory {
public:
    using Query = QMultiHash<QString, QString>;
    using Reply = DemoReply;

    // today: the first day of the history's last week; cashier: "createName" of every order;
    // saved: the back office's saved orders by their save key, whose pay state may change
    // after the save (it must outlive the history).
    DemoOrderHistory(const QDate& today, QString cashier, const QHash<QString, Json>* saved = nullptr);

    // The answer to an order history request; none for any other path.
    std::optional<Reply> answer(const QByteArray& method, const QString& path, const Query& query) const;

    // A saved sale (the answer of "OrderOffline/save", kept under key) joins the history; its
    // pay state is read from the saved orders whenever it is asked for.
    void addSale(const Json& saved, const QString& key = {});
    // A sale not paid yet that was saved again (another way, other goods): its entry is the
    // order as it stands now.
    void renewSale(const Json& saved);
    // A saved return (the answer of "OrderOffline/refund") joins the history; its sale is
    // marked returned ("isRefund" 1, "refundAmount", its lines' "refundCount").
    void addRefund(const Json& saved);
    // The sale (not a return) with that order number as it stands now; none when unknown.
    std::optional<Json> sale(const std::string& orderNo) const;

private:
    // The order as it stands now: a saved order's current pay state.
    Json current(const Json& order) const;
    // The history's entry of a saved sale.
    Json saleEntry(const Json& saved) const;
    Json listPage(const Query& query) const;
    static bool matchesType(const Json& order, qint64 typeCode);
    static Json row(const Json& order);

    QString _cashier;
    const QHash<QString, Json>* _saved;
    // id -> save key of the orders saved while the server runs.
    QHash<qint64, QString> _savedKeys;
    Json _orders = Json::array();
};
