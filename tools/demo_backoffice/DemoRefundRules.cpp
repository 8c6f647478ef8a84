#include "DemoRefundRules.h"

#include "DemoReply.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace demorefundrules {

namespace {

qint64 intField(const Json& record, const char* key, qint64 fallback = -1)
{
    const Json v = record.is_object() ? record.value(key, Json()) : Json();
    return v.is_number_integer() ? v.get<qint64>() : fallback;
}

// Quantities in thousandths (a weight to the gram) and money in cents (demo::toCents), so that
// 0.751 kg is more than 0.750 kg and 0.1 + 0.2 is 0.3.
qint64 milli(double v)
{
    return std::llround(v * 1000.0);
}

Json linesOf(const Json& order)
{
    const Json lines = order.is_object() ? order.value("detailList", Json()) : Json();
    return lines.is_array() ? lines : Json::array();
}

// A line is the same goods as a sold line by its add-on material id, else by its goods id.
std::string lineKey(const Json& line)
{
    const Json material = line.value("addMaterialId", Json());
    if (material.is_string() && !material.get<std::string>().empty())
        return "m:" + material.get<std::string>();
    return "g:" + std::to_string(intField(line, "commodityId", 0));
}

QString nameOf(const Json& line)
{
    const Json name = line.value("name", Json());
    return name.is_string() ? QString::fromStdString(name.get<std::string>()) : QStringLiteral("A goods line");
}

bool isStoredValueWay(qint64 payWay)
{
    return payWay == 5 || payWay == 10;
}

bool isMobileWay(qint64 payWay)
{
    return payWay == 2 || payWay == 3 || payWay == 4 || payWay == 8 || payWay == 9;
}

// Any of the order's pay ways (its own and the two further ways of a combined payment).
bool paysWithStoredValue(const Json& order)
{
    return isStoredValueWay(intField(order, "payWay")) || isStoredValueWay(intField(order, "togetherWay"))
        || isStoredValueWay(intField(order, "togetherWayRe"));
}

// The ways the till offers for a refund of the sale, and always the sale's own way.
bool payWayAllowed(const Json& sale, qint64 way)
{
    const qint64 sold = intField(sale, "payWay");
    if (way < 0)
        return false;
    if (way == sold)
        return true;
    if (isStoredValueWay(sold))
        return way == 1 || way == 5;
    if (isMobileWay(sold))
        return way == 1 || way == 2 || (way == 5 && sale.value("memberId", Json()).is_number_integer());
    // A sign bill stays on account.
    if (sold == 7 || sold == 11)
        return way == 7;
    return way == 1;
}

std::optional<QString> lineRefusal(const Json& sale, const Json& body)
{
    // Thousandths of each sold line still to return.
    std::map<std::string, qint64> left;
    for (const Json& line : linesOf(sale))
        if (line.is_object())
            left[lineKey(line)] += milli(demo::numberOf(line, "count")) - milli(demo::numberOf(line, "refundCount"));
    for (const Json& line : linesOf(body)) {
        if (!line.is_object())
            return QStringLiteral("A returned line is not valid");
        const Json count = line.value("refundCount", Json());
        if (!count.is_number() || count.get<double>() < 0)
            return QStringLiteral("%1: the quantity to return is not valid").arg(nameOf(line));
        const auto sold = left.find(lineKey(line));
        if (sold == left.end())
            return QStringLiteral("%1 was not sold in this order").arg(nameOf(line));
        sold->second -= milli(count.get<double>());
        if (sold->second < 0)
            return QStringLiteral("%1: more is returned than was sold").arg(nameOf(line));
    }
    return std::nullopt;
}

std::optional<QString> moneyRefusal(const Json& sale, const Json& body)
{
    const qint64 amount = demo::toCents(demo::numberOf(body, "refundAmount"));
    // A stored-value sale's paid amount holds the gift balance it used: the paid amount less
    // what its returns gave back is all that is left.
    const qint64 took
        = demo::toCents(demo::numberOf(sale, "paidAmount")) - demo::toCents(demo::numberOf(sale, "refundAmount"));
    if (amount < 0)
        return QStringLiteral("The refund amount is not valid");
    if (amount > took)
        return QStringLiteral("The refund is more than the sale took");
    const qint64 balance = demo::toCents(demo::numberOf(body, "balanceDeduction"));
    const qint64 gift = demo::toCents(demo::numberOf(body, "givenBalance"));
    qint64 maxBalance = demo::toCents(demo::numberOf(sale, "balanceDeduction"));
    qint64 maxGift = demo::toCents(demo::numberOf(sale, "givenBalance"));
    if (!paysWithStoredValue(sale)) {
        // A sale paid otherwise may go back into the member's balance (no gift) when refunded so.
        maxBalance = intField(body, "payWay") == 5 ? amount : 0;
        maxGift = 0;
    }
    if (balance < 0 || gift < 0 || balance > maxBalance || gift > maxGift)
        return QStringLiteral("More stored value is refunded than the sale used");
    return std::nullopt;
}

// Every sold line went back, or all the money did.
bool returnedInFull(const Json& sale)
{
    if (intField(sale, "isRefund", 0) != 1)
        return false;
    bool anyLeft = false;
    for (const Json& line : linesOf(sale))
        if (line.is_object() && milli(demo::numberOf(line, "count")) > milli(demo::numberOf(line, "refundCount")))
            anyLeft = true;
    // A sale paid nothing (wiped or paid by points in full) still gives its goods back.
    const qint64 paid = demo::toCents(demo::numberOf(sale, "paidAmount"));
    return !anyLeft || (paid > 0 && demo::toCents(demo::numberOf(sale, "refundAmount")) >= paid);
}

// The first sold line of the same goods.
Json soldLine(const Json& sale, const std::string& key)
{
    for (const Json& line : linesOf(sale))
        if (line.is_object() && lineKey(line) == key)
            return line;
    return Json::object();
}

} // namespace

std::optional<QString> refusal(const std::optional<Json>& sale, const Json& body)
{
    if (!sale)
        return QStringLiteral("No sale with this order number");
    // A card or mobile sale saved unpaid took no money: there is nothing to give back.
    if (intField(*sale, "isPay", 1) == 0)
        return QStringLiteral("This order is not paid: there is nothing to refund");
    // A sale returned in part may be returned again, up to what is left of it.
    if (returnedInFull(*sale))
        return QStringLiteral("This order has been returned");
    if (!payWayAllowed(*sale, intField(body, "payWay")))
        return QStringLiteral("This sale cannot be refunded this way");
    if (std::optional<QString> line = lineRefusal(*sale, body))
        return line;
    return moneyRefusal(*sale, body);
}

Json returnOf(const Json& body, const Json& sale, qint64 id, qint64& nextLineId)
{
    Json saved = body;
    saved["id"] = id;
    saved["orderNo"] = QStringLiteral("TH%1").arg(id, 10, 10, QLatin1Char('0')).toStdString();
    saved["isOrder"] = false;
    saved["isPay"] = 1;
    saved["status"] = 1;
    // The return lists with the sale's member, table and plate.
    for (const char* key : {"memberId", "customerPhone", "areaName", "deskName", "number"})
        if ((!saved.contains(key) || saved[key].is_null()) && sale.contains(key) && !sale[key].is_null())
            saved[key] = sale[key];
    Json lines = Json::array();
    for (Json line : linesOf(body)) {
        if (!line.is_object())
            continue;
        const Json sold = soldLine(sale, lineKey(line));
        if (!line.value("refundPrice", Json()).is_number())
            line["refundPrice"]
                = sold.value("averagePrice", sold.value("discountPrice", sold.value("price", Json(0.0))));
        // The returned line names the goods' category as the sold one did.
        if (!line.contains("categoryId") && sold.contains("categoryId"))
            line["categoryId"] = sold["categoryId"];
        line["id"] = nextLineId++;
        line["orderId"] = id;
        line["isRefunded"] = 1;
        // The amount the till gave back for the line, else its refund price times its quantity.
        const Json gave = line.value("sumPrice", Json());
        line["returnTotalPrice"] = gave.is_number() && gave.get<double>() > 0
            ? gave.get<double>()
            : double(demo::toCents(demo::numberOf(line, "refundPrice") * demo::numberOf(line, "refundCount"))) / 100.0;
        lines.push_back(std::move(line));
    }
    saved["detailList"] = std::move(lines);
    return saved;
}

void markSale(Json& sale, const Json& saved)
{
    sale["isRefund"] = 1;
    // What all returns of the sale gave back.
    sale["refundAmount"] = double(demo::toCents(demo::numberOf(sale, "refundAmount"))
                                  + demo::toCents(demo::numberOf(saved, "refundAmount")))
        / 100.0;
    if (!sale.contains("detailList") || !sale["detailList"].is_array())
        return;
    for (const Json& returned : linesOf(saved)) {
        const std::string key = lineKey(returned);
        qint64 remaining = milli(demo::numberOf(returned, "refundCount"));
        // Several sold lines of the same goods are returned in their order.
        for (Json& line : sale["detailList"]) {
            if (remaining <= 0)
                break;
            if (!line.is_object() || lineKey(line) != key)
                continue;
            const qint64 before = milli(demo::numberOf(line, "refundCount"));
            const qint64 take = std::min(remaining, milli(demo::numberOf(line, "count")) - before);
            if (take <= 0)
                continue;
            line["refundCount"] = double(before + take) / 1000.0;
            remaining -= take;
        }
    }
}

std::optional<StoredValueBack> storedValueBack(const Json& sale, const Json& saved)
{
    // The balance is the sale's member's, whatever member the body names.
    const Json member = sale.value("memberId", Json());
    if (!paysWithStoredValue(saved) || !member.is_number_integer())
        return std::nullopt;
    return StoredValueBack{member.get<qint64>(), demo::numberOf(saved, "balanceDeduction"),
                           demo::numberOf(saved, "givenBalance")};
}

} // namespace demorefundrules
