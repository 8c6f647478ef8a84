#include "routes/common/UnpaidOrders.h"

#include "common/Constant.h"
#include "languagepack/Messages.h"
#include "models/RecordKit.h"
#include "models/order/OrderPaid.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "routes/common/PostAttempts.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"
#include "utils/StringUtil.h"

#include <cmath>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

namespace unpaidorders {

namespace {

const QString kUnpaidOrdersPlace = QStringLiteral("UnpaidOrders");
// Sales left with an unpaid order (a customer gone without a word) are not kept for ever: the
// oldest go first.
constexpr size_t kUnpaidOrdersKept = 50;
// Pay ways whose money arrives after the order is saved: mobile 2, card 6.
constexpr qint64 kMobileWay = 2;
constexpr qint64 kCardWay = 6;

// The order as kept: what finishing the sale needs, no member's phone whole.
Json keptOrder(const SettleOrderInfoBean& order)
{
    return postattempts::withoutFullPhones(toJson(order));
}

// The goods of a body or an order record, by goods id, in thousandths of a unit; none when it
// lists none it can be read by.
std::optional<std::map<qint64, qint64>> goodsIn(const Json& object)
{
    const Json lines = object.is_object() ? object.value("detailList", Json()) : Json();
    if (!lines.is_array())
        return std::nullopt;
    std::map<qint64, qint64> goods;
    for (const Json& line : lines) {
        const std::optional<qint64> id = postattempts::intIn(line, "commodityId");
        const Json count = line.is_object() ? line.value("count", Json()) : Json();
        if (!id || !count.is_number())
            return std::nullopt;
        goods[*id] += std::llround(count.get<double>() * 1000.0);
    }
    return goods;
}

void store(const std::vector<UnpaidOrder>& orders)
{
    if (orders.empty()) {
        SpUtil::remove(PrefKeys::unpaidOrders);
        return;
    }
    Json list = Json::array();
    for (const UnpaidOrder& o : orders)
        list.push_back(Json{{"saleKey", o.saleKey.toStdString()},
                            {"body", o.body},
                            {"order", keptOrder(o.order)},
                            {"createTime", o.createTime.toStdString()},
                            {"goods", o.goods}});
    if (!SpUtil::putString(PrefKeys::unpaidOrders, rk::dumpQ(list)).value_or(false))
        MLog::d(kUnpaidOrdersPlace, QStringLiteral("store"), QStringLiteral("the unpaid orders could not be written"));
}

std::vector<UnpaidOrder> stored()
{
    const std::optional<QString> text = SpUtil::getString(PrefKeys::unpaidOrders);
    const std::optional<Json> list = text ? rk::parse(*text) : std::nullopt;
    std::vector<UnpaidOrder> out;
    bool phoneShown = false;
    for (const Json& entry : list && list->is_array() ? *list : Json::array()) {
        if (!entry.is_object() || !entry.value("order", Json()).is_object())
            continue;
        out.push_back(UnpaidOrder{postattempts::textIn(entry, "saleKey"),
                                  postattempts::textIn(entry, "body").toStdString(),
                                  SettleOrderInfoBean::fromSavedAnswer(entry["order"]),
                                  postattempts::textIn(entry, "createTime"), entry.value("goods", Json())});
        const std::optional<QString>& phone = out.back().order.customerPhone;
        phoneShown = phoneShown || (phone && StringUtil::maskPhone(*phone) != *phone);
    }
    // Kept by an earlier version with the phone whole: written again masked.
    if (phoneShown)
        store(out);
    return out;
}

// Drops the entries that match, writing the list again only when one went.
template <class Match>
void forgetIf(Match match)
{
    std::vector<UnpaidOrder> all = stored();
    if (std::erase_if(all, match) > 0)
        store(all);
}

} // namespace

std::string bodyKeyOf(Json body)
{
    // A body read back from the held attempts has its phone masked: the member's id tells. No
    // phone is kept whole (a recharge's line is named after it): both sides compare masked.
    body = postattempts::withoutFullPhones(std::move(body));
    if (body.is_object()) {
        body.erase("createTime");
        body.erase("customerPhone");
        body.erase("orderNo");
    }
    return body.dump();
}

std::vector<UnpaidOrder> all()
{
    return stored();
}

std::optional<UnpaidOrder> of(const QString& saleKey)
{
    if (saleKey.isEmpty())
        return std::nullopt;
    for (UnpaidOrder& o : stored())
        if (o.saleKey == saleKey)
            return std::move(o);
    return std::nullopt;
}

std::optional<UnpaidOrder> ofTable(qint64 tableId)
{
    // Every sale of a table, whichever of its parties, is keyed under the table's id.
    const QString table = postattempts::tableSale(QString::number(tableId) + QLatin1Char('/'));
    for (UnpaidOrder& o : stored())
        if (o.saleKey.startsWith(table))
            return std::move(o);
    return std::nullopt;
}

void keep(UnpaidOrder order)
{
    if (order.saleKey.isEmpty())
        return;
    std::vector<UnpaidOrder> all = stored();
    std::erase_if(all, [&](const UnpaidOrder& o) { return o.saleKey == order.saleKey; });
    all.push_back(std::move(order));
    if (all.size() > kUnpaidOrdersKept)
        all.erase(all.begin(), all.end() - kUnpaidOrdersKept);
    store(all);
}

void forgetOrder(const std::optional<QString>& orderNo)
{
    if (orderNo && !orderNo->isEmpty())
        forgetIf([&](const UnpaidOrder& o) { return o.order.orderNo == orderNo; });
}

void forgetSale(const QString& saleKey)
{
    if (!saleKey.isEmpty())
        forgetIf([&](const UnpaidOrder& o) { return o.saleKey == saleKey; });
}

void forgetTables(const std::vector<qint64>& freeTables)
{
    if (freeTables.empty())
        return;
    QStringList prefixes;
    for (qint64 table : freeTables)
        prefixes << postattempts::tableSale(QString::number(table) + QLatin1Char('/'));
    forgetIf([&](const UnpaidOrder& o) {
        return std::any_of(prefixes.begin(), prefixes.end(),
                           [&](const QString& prefix) { return o.saleKey.startsWith(prefix); });
    });
}

void forgetAll()
{
    store({});
}

void loadAtStart()
{
    std::vector<UnpaidOrder> all = stored();
    if (all.empty())
        return;
    // Kept by an earlier version, a body may hold a phone whole: written again masked.
    for (UnpaidOrder& o : all)
        if (std::optional<Json> body = rk::parse(o.body)) {
            o.goods = postattempts::keptWithoutFullPhones(*body, std::move(o.goods));
            o.body = bodyKeyOf(std::move(*body));
        }
    store(all);
}

Json collectOf(Json body, const UnpaidOrder& unpaid)
{
    const QString number = unpaid.order.orderNo.value_or(QString());
    if (!body.is_object() || number.isEmpty())
        return body;
    body["orderNo"] = number.toStdString();
    if (!unpaid.createTime.isEmpty())
        body["createTime"] = unpaid.createTime.toStdString();
    return body;
}

std::optional<bool> carries(const Json& body, const Json& record)
{
    const QString number = postattempts::textIn(body, "orderNo");
    if (number.isEmpty())
        return true;
    const QString booked = postattempts::textIn(record, "orderNo");
    const std::optional<qint64> amount = postattempts::centsIn(body, "paidAmount");
    const std::optional<qint64> bookedAmount = postattempts::centsIn(record, "paidAmount");
    const std::optional<qint64> way = postattempts::intIn(body, "payWay");
    const std::optional<qint64> bookedWay = postattempts::intIn(record, "payWay");
    if (booked.isEmpty() || !bookedAmount || !bookedWay)
        return std::nullopt;
    if (booked != number || amount != bookedAmount || way != bookedWay)
        return false;
    // Goods swapped for others of the same amount: only the order's lines tell the collect from
    // the order as it stood.
    const std::optional<std::map<qint64, qint64>> sent = goodsIn(body);
    const std::optional<std::map<qint64, qint64>> held = goodsIn(record);
    if (sent && held && *sent != *held)
        return false;
    // Cash, stored value or a signed bill is paid with its save; card and mobile money follows,
    // so the lines are all that says the order took the collect.
    if (way == kMobileWay || way == kCardWay)
        return sent && !held ? std::nullopt : std::optional<bool>(true);
    return orderpaid::isPaid(record);
}

QCoro::Task<bool> mayEndSale(QWidget* context, QString saleKey, const char* questionKey)
{
    const std::optional<UnpaidOrder> unpaid = of(saleKey);
    if (!unpaid)
        co_return true;
    const QString question = namedIn(questionKey, *unpaid);
    co_return co_await CommonDialogHandler::confirm(context, question);
}

QString namedIn(const char* textKey, const UnpaidOrder& unpaid)
{
    const QString amount = NumberUtil::money(unpaid.order.paidAmount, Constant::rmb_sysbol());
    return Messages::text(QString::fromLatin1(textKey), {unpaid.order.orderNo.value_or(QString()), amount});
}

} // namespace unpaidorders
