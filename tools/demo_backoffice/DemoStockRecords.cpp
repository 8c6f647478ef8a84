/*
 * Answers the stock-in save and list requests and books the stock changes of stock-in records and
 * sales. A save checks the goods, looks for an earlier attempt, numbers the record, raises the
 * stock when its status asks for it, then stores it. Stock-ins and sales meet in moveStock(),
 * which writes into the shared merchant data. Records are only appended, so their count can number
 * them and the indexes in _byAttempt stay right.
 */
#include "DemoStockRecords.h"

#include "utils/ArithmeticComputor.h"

#include <QDebug>

namespace {

// Ids come as numbers or as text, so 5001 and "5001" match; anything else, or text that is no
// number, gives 0.
qint64 stockIdOf(const Json& value)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>()).toLongLong();
    return 0;
}

} // namespace

std::optional<DemoReply> DemoStockRecords::answer(const QByteArray& method, const QString& path, const Json& body,
                                                  const QMultiHash<QString, QString>& query)
{
    if (path == QLatin1String("CommInventoryRecord/list") && method == "GET") {
        const QString time = query.value(QStringLiteral("createTime"));
        const std::string macNo = query.value(QStringLiteral("macNo")).toStdString();
        Json list = Json::array();
        // An empty macNo lets the records of every macNo through; the time must match in any case.
        for (const Json& record : _records)
            if (demo::atSecond(record.value("createTime", Json()), time)
                && (macNo.empty() || record.value("macNo", Json("")) == macNo))
                list.push_back(record);
        return DemoReply{200, demo::ok(Json{{"totalSizes", list.size()}, {"totalPages", 1}, {"content", list}})};
    }
    if (path != QLatin1String("CommInventoryRecord/save") || method != "POST")
        return std::nullopt;
    const Json list = body.is_object() ? body.value("list", Json()) : Json();
    if (!list.is_array() || list.empty())
        return demo::fail(QStringLiteral("The stock record has no goods"));
    const std::string macNo = body.value("macNo", Json()).is_string() ? body["macNo"].get<std::string>() : "";
    const std::string createTime
        = body.value("createTime", Json()).is_string() ? body["createTime"].get<std::string>() : "";
    const QString attempt = QString::fromStdString(macNo + "|" + createTime);
    // Without both parts a save can't be told from another, so it is stored anew each time.
    const bool named = !macNo.empty() && !createTime.empty();
    // This returns before any stock moves, so a repeat can't book twice.
    if (named && _byAttempt.contains(attempt))
        return DemoReply{200, demo::ok(_records[_byAttempt.value(attempt)])};

    Json record = body;
    // The first record gets id 7001 and number RK70001.
    record["id"] = 7000 + static_cast<qint64>(_records.size()) + 1;
    record["orderNumber"] = "RK" + std::to_string(70000 + _records.size() + 1);
    double total = 0.0;
    for (const Json& line : list)
        total = ArithmeticComputor::add(
            total, line.value("totalPrice", Json(0.0)).is_number() ? line["totalPrice"].get<double>() : 0.0);
    const qint64 status = stockIdOf(body.value("status", Json()));
    if (status == 2)
        raiseStock(record);
    qInfo().noquote() << QStringLiteral("demo stock-in %1: status %2, %3 lines, total %4")
                             .arg(QString::fromStdString(record["orderNumber"].get<std::string>()))
                             .arg(status)
                             .arg(list.size())
                             .arg(total, 0, 'f', 2);
    _records.push_back(record);
    // The index is taken after the append, so it points at this record.
    if (named)
        _byAttempt.insert(attempt, _records.size() - 1);
    return DemoReply{200, demo::ok(record)};
}

// A count of 3 gives a qty of -3, or 3 with way -1. Booked orders aren't remembered here, so the
// caller must call once per order.
void DemoStockRecords::bookSale(const Json& order, int way)
{
    Json taken = Json::array();
    for (const Json& line : order.value("detailList", Json::array())) {
        const Json count = line.is_object() ? line.value("count", Json()) : Json();
        if (count.is_number())
            taken.push_back(
                Json{{"commodityId", line.value("commodityId", Json())}, {"qty", -way * count.get<double>()}});
    }
    moveStock(stockIdOf(order.value("shopId", Json())), taken);
}

void DemoStockRecords::raiseStock(const Json& record)
{
    moveStock(stockIdOf(record.value("shopId", Json())), record["list"]);
}

void DemoStockRecords::moveStock(qint64 shopId, const Json& lines)
{
    const std::string shop = std::to_string(shopId);
    Json& goods = (*_data)["catalogue"]["goods"];
    // Goods whose id isn't in the catalogue change nothing.
    for (const Json& line : lines) {
        const qint64 id = stockIdOf(line.value("commodityId", Json()));
        const double qty = line.value("qty", Json()).is_number() ? line["qty"].get<double>() : 0.0;
        for (Json& item : goods) {
            if (stockIdOf(item.value("id", Json())) != id)
                continue;
            Json& stock = item["demo"]["stock"];
            // A shop without a figure starts at 0; 10 and a qty of 2.5 store 12.5.
            const Json before = stock.value(shop, Json(0));
            const double now = ArithmeticComputor::add(before.is_number() ? before.get<double>() : 0.0, qty);
            // Whole quantities stay whole numbers in the answers.
            if (now == double(qint64(now)))
                stock[shop] = qint64(now);
            else
                stock[shop] = now;
        }
    }
}
