#pragma once
// The stock-in records ("CommInventoryRecord/save"), kept in memory and logged. A reviewed
// record (status 2) raises the shop's stock of each goods by its quantity, as the goods
// lists and the stock query then report it; a saved one (status 1) books nothing. A record
// sent again with the same "macNo" and "createTime" gets the first one's answer and books
// nothing more. "CommInventoryRecord/list" gives the records of one "macNo" and "createTime",
// as a till's look-up of a record whose answer it lost expects.
#include "DemoReply.h"
#include "utils/Json.h"

#include <QByteArray>
#include <QHash>
#include <QMultiHash>
#include <QString>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

class DemoStockRecords {
public:
    // data: the merchant data, whose goods' "demo.stock" the reviewed records raise.
    explicit DemoStockRecords(Json* data) : _data(data) { }

    std::optional<DemoReply> answer(const QByteArray& method, const QString& path, const Json& body,
                                    const QMultiHash<QString, QString>& query = {});

    const std::vector<Json>& records() const { return _records; }
    // A sale takes its lines' counts from the stock of its shop, once per order; with way -1
    // it gives them back (the order's goods changed before it was paid).
    void bookSale(const Json& order, int way = 1);

private:
    void raiseStock(const Json& record);
    // Adds each line's "qty" to the stock of its "commodityId" in the shop.
    void moveStock(qint64 shopId, const Json& lines);

    Json* _data;
    std::vector<Json> _records;
    // Index into _records by "macNo" and "createTime".
    QHash<QString, std::size_t> _byAttempt;
};
