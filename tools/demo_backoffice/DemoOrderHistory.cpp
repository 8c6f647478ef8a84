/*
 * Keeps the orders in one JSON array: the seeded ones from construction on, then the sales and
 * returns added while the server runs. Sales are reshaped by saleEntry() on the way in; returns
 * keep their posted lines and have the sale they name marked. On the way out, listPage() filters
 * and sorts the stored entries, and current() lays the live pay fields over an order just before
 * it is handed out. That overlay needs the save key given to addSale() and the hash of saved
 * orders, which is owned elsewhere.
 */
#include "DemoOrderHistory.h"
#include "DemoReply.h"

#include "DemoOrderSeeds.h"
#include "DemoRefundRules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

using demo::ok;

std::string stringOf(const Json& order, const char* key)
{
    const Json v = order.value(key, Json());
    return v.is_string() ? v.get<std::string>() : std::string();
}

// Reads an id or type sent as an integer or as numeric text: 12 and "12" both give 12. A
// fractional number, null or other text gives the fallback.
qint64 intOf(const Json& v, qint64 fallback = 0)
{
    if (v.is_number_integer())
        return v.get<qint64>();
    if (v.is_string()) {
        bool read = false;
        const qint64 n = QString::fromStdString(v.get<std::string>()).toLongLong(&read);
        return read ? n : fallback;
    }
    return fallback;
}

// The keys of a saved line that the order details read, and the sold quantity and amount.
Json historyLine(const Json& saved, qint64 orderId)
{
    static const char* const kKeys[]
        = {"commodityId", "name",       "specification", "count",   "price",         "discountPrice", "type",
           "unit",        "barcode",    "commodityType", "sunId",   "addMaterialId", "note",          "tastes",
           "wayValue",    "wayValueId", "wayValueName",  "taxList", "totalPrice",    "rateAmount",    "averagePrice"};
    Json line = Json::object();
    // Nulls are dropped here, so a discountPrice of null falls back to price below, just like a
    // missing one.
    for (const char* key : kKeys)
        if (saved.contains(key) && !saved[key].is_null())
            line[key] = saved[key];
    line["orderId"] = orderId;
    const double count = line.value("count", Json(0.0)).is_number() ? line["count"].get<double>() : 0.0;
    const Json soldPrice = line.value("discountPrice", line.value("price", Json(0.0)));
    const double price = soldPrice.is_number() ? soldPrice.get<double>() : 0.0;
    line["originalNumber"] = count;
    if (!line.contains("discountPrice"))
        line["discountPrice"] = price;
    // The figures as the till posted them: the unit price after the order's reductions and the
    // line's amount; returns read them.
    const Json average = saved.value("averagePrice", Json());
    line["averagePrice"] = average.is_number() ? average : Json(price);
    line["refundPrice"] = line["averagePrice"];
    const Json amount = saved.value("totalPrice", Json());
    // Without a posted amount it is worked out and rounded to cents: 0.75 at 6.65 is 4.9875, which
    // becomes 4.99.
    line["newTotalPrice"]
        = amount.is_number() ? amount.get<double>() : double(std::llround(count * price * 100.0)) / 100.0;
    return line;
}

} // namespace

// The seeds read the member _cashier, since the parameter has been moved from by then. This needs
// _cashier to stay declared before _orders in the class.
DemoOrderHistory::DemoOrderHistory(const QDate& today, QString cashier, const QHash<QString, Json>* saved)
    : _cashier(std::move(cashier))
    , _saved(saved)
    , _orders(demoorderseeds::history(today, _cashier))
{
}

// Seeded orders and sales added without a key have no entry in _savedKeys and come back unchanged.
// For the others only the four fields below are taken from the saved order, on a copy; lines and
// amounts stay as stored until renewSale().
Json DemoOrderHistory::current(const Json& order) const
{
    const QString key = _savedKeys.value(intOf(order.value("id", Json())));
    if (key.isEmpty() || !_saved || !_saved->contains(key))
        return order;
    Json now = order;
    const Json live = _saved->value(key);
    for (const char* field : {"isPay", "payWay", "paySoft", "status"})
        if (live.contains(field))
            now[field] = live[field];
    return now;
}

std::optional<DemoOrderHistory::Reply> DemoOrderHistory::answer(const QByteArray& method, const QString& path,
                                                                const Query& query) const
{
    if (method != "GET")
        return std::nullopt;
    if (path == QLatin1String("OrderOffline/appList"))
        return Reply{200, ok(listPage(query))};
    if (path == QLatin1String("OrderOffline/info")) {
        const qint64 id = query.value(QStringLiteral("id")).toLongLong();
        for (const Json& order : _orders)
            if (intOf(order.value("id", Json())) == id)
                return Reply{200, ok(current(order))};
        // An unknown id still answers with status 200, not with an error. A missing or unreadable
        // id counts as 0.
        return Reply{200, ok()};
    }
    return std::nullopt;
}

// Maps the list's filter code to the stored order type; the two numberings differ. Code 3, for
// example, selects sales of orderType 2, while code 2 selects returns whatever their orderType. An
// unlisted code matches nothing, so an orderType parameter that is no number gives an empty list.
bool DemoOrderHistory::matchesType(const Json& order, qint64 typeCode)
{
    const bool sale = order.value("isOrder", Json()) == true;
    const qint64 type = intOf(order.value("orderType", Json()));
    switch (typeCode) {
    case 1: return sale && (type == 1 || type == 9 || type == 10);
    case 2: return !sale;
    case 3: return sale && type == 2;
    case 4: return sale && type == 11;
    case 8: return sale && type == 8;
    default: return false;
    }
}

Json DemoOrderHistory::row(const Json& order)
{
    static const char* const kKeys[]
        = {"id",         "orderNo",        "createTime",   "isOrder",      "orderType", "isPay",         "payWay",
           "totalPrice", "paidAmount",     "refundAmount", "givenBalance", "isRefund",  "customerPhone", "number",
           "deskName",   "signatureClerk", "status"};
    Json r = Json::object();
    for (const char* key : kKeys)
        if (order.contains(key))
            r[key] = order[key];
    r["cashier"] = order.value("createName", Json());
    return r;
}

// Filters work on the stored entries; the live pay state is fetched just for the rows of the
// requested page.
Json DemoOrderHistory::listPage(const Query& query) const
{
    const QString keyword = query.value(QStringLiteral("keyword"));
    // The bounds and each order's time read as times: a second written another way is that second.
    const QString startText = query.value(QStringLiteral("searchStartTime"));
    const QString endText = query.value(QStringLiteral("searchEndTime"));
    const std::optional<QDateTime> start = DateFormatUtil::parseSecond(startText);
    const std::optional<QDateTime> end = DateFormatUtil::parseSecond(endText);
    const bool typed = query.contains(QStringLiteral("orderType"));
    const qint64 typeCode = query.value(QStringLiteral("orderType")).toLongLong();
    std::vector<std::pair<qint64, const Json*>> found;
    for (const Json& order : _orders) {
        const std::optional<QDateTime> time = demo::secondOf(order.value("createTime", Json()));
        if (!keyword.isEmpty()
            && !QString::fromStdString(stringOf(order, "orderNo")).contains(keyword, Qt::CaseInsensitive))
            continue;
        if (typed && !matchesType(order, typeCode))
            continue;
        // Both bounds are inclusive. A bound that was given but cannot be read excludes every
        // order, and so does either bound for an order without a readable time.
        if ((!startText.isEmpty() && (!time || !start || *time < *start))
            || (!endText.isEmpty() && (!time || !end || *time > *end)))
            continue;
        // An order without a time gets the smallest key and so sorts last. The pointers stay valid
        // because _orders does not change during this const call.
        found.emplace_back(time ? time->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(), &order);
    }
    // Newest first.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // A missing size means 20, but 0, a negative or unreadable one becomes 1, which also keeps the
    // page division below from dividing by zero.
    const qint64 size = std::max<qint64>(1, query.value(QStringLiteral("size"), QStringLiteral("20")).toLongLong());
    const qint64 page = std::max<qint64>(1, query.value(QStringLiteral("page"), QStringLiteral("1")).toLongLong());
    Json content = Json::array();
    for (qint64 i = (page - 1) * size; i < qint64(found.size()) && i < page * size; ++i)
        content.push_back(row(current(*found[size_t(i)].second)));
    const qint64 total = qint64(found.size());
    // The page count rounds up: 45 orders at 20 a page give (45 + 19) / 20 = 3 pages, the third
    // holding indexes 40 to 44.
    return Json{{"totalSizes", total}, {"totalPages", (total + size - 1) / size}, {"content", content}};
}

// Starts from a full copy so that unlisted order fields survive, then replaces the lines with
// their history form.
Json DemoOrderHistory::saleEntry(const Json& saved) const
{
    Json order = saved;
    const qint64 id = intOf(saved.value("id", Json()));
    order.erase("detailList");
    order["createName"] = _cashier.toStdString();
    if (!order.contains("isOrder"))
        order["isOrder"] = true;
    if (!order.contains("orderType") || order["orderType"].is_null())
        order["orderType"] = 1;
    // A fresh entry carries no return mark, and historyLine() copies no refundCount, so renewing a
    // sale drops marks set by a return.
    order["isRefund"] = 0;
    Json lines = Json::array();
    for (const Json& line : saved.value("detailList", Json::array()))
        if (line.is_object())
            lines.push_back(historyLine(line, id));
    // A sale without lines, such as a recharge, gets no detailList key at all.
    if (!lines.empty())
        order["detailList"] = lines;
    return order;
}

void DemoOrderHistory::addSale(const Json& saved, const QString& key)
{
    if (!saved.is_object() || !saved.contains("id"))
        return;
    // The key ties the order's id to the live record for current(); without one, the entry keeps
    // the pay state it was saved with.
    if (!key.isEmpty())
        _savedKeys.insert(intOf(saved.value("id", Json())), key);
    _orders.push_back(saleEntry(saved));
}

// Replaces the entry in place, so its position among orders of the same second is kept. An id not
// in the history changes nothing.
void DemoOrderHistory::renewSale(const Json& saved)
{
    const qint64 id = intOf(saved.value("id", Json()));
    for (Json& order : _orders)
        if (order.value("isOrder", Json()) == true && intOf(order.value("id", Json())) == id)
            order = saleEntry(saved);
}

// A return is stored even when it names no known sale; then no sale is marked. The isOrder flag is
// forced to false, which keeps it out of sale() and of the marking loop.
void DemoOrderHistory::addRefund(const Json& saved)
{
    if (!saved.is_object() || !saved.contains("id"))
        return;
    Json order = saved;
    order["isOrder"] = false;
    order["createName"] = _cashier.toStdString();
    const std::string original = stringOf(saved, "originalOrderNo");
    for (Json& sale : _orders)
        if (!original.empty() && sale.value("isOrder", Json()) == true && stringOf(sale, "orderNo") == original)
            demorefundrules::markSale(sale, saved);
    _orders.push_back(order);
}

std::optional<Json> DemoOrderHistory::sale(const std::string& orderNo) const
{
    for (const Json& order : _orders)
        if (order.value("isOrder", Json()) == true && stringOf(order, "orderNo") == orderNo)
            return current(order);
    return std::nullopt;
}
