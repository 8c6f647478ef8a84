/*
 * Keeps the unpaid orders as one JSON array under a single preference key. keep and forgetOrder
 * read the whole list back, alter it in memory and write it whole; nothing is cached between
 * calls. The place in the list stands for age, since a kept order goes to the end, and the
 * trimming in keep relies on that.
 */
#include "routes/cashier/settlement/payment/UnpaidOrders.h"

#include "models/RecordKit.h"
#include "routes/common/PostAttempts.h"
#include "utils/MLog.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"

#include <vector>

#include <nlohmann/json.hpp>

namespace unpaidorders {

namespace {

const QString kUnpaidOrdersPlace = QStringLiteral("UnpaidOrders");
// Sales left with an unpaid order (a cart cleared, a customer gone) are not kept for ever: the
// oldest go first.
constexpr size_t kUnpaidOrdersKept = 50;

std::vector<UnpaidOrder> stored()
{
    const std::optional<QString> text = SpUtil::getString(PrefKeys::unpaidOrders);
    const std::optional<Json> list = text ? rk::parse(*text) : std::nullopt;
    std::vector<UnpaidOrder> out;
    // Missing or unreadable text gives an empty list, and an entry without an order object is
    // skipped, so one such entry does not lose the rest.
    for (const Json& entry : list && list->is_array() ? *list : Json::array()) {
        if (!entry.is_object() || !entry.value("order", Json()).is_object())
            continue;
        out.push_back(UnpaidOrder{
            postattempts::textIn(entry, "saleKey"), postattempts::textIn(entry, "body").toStdString(),
            SettleOrderInfoBean::fromSavedAnswer(entry["order"]), postattempts::textIn(entry, "createTime")});
    }
    return out;
}

void store(const std::vector<UnpaidOrder>& orders)
{
    // An empty list removes the key instead of writing an empty array.
    if (orders.empty()) {
        SpUtil::remove(PrefKeys::unpaidOrders);
        return;
    }
    Json list = Json::array();
    for (const UnpaidOrder& o : orders)
        list.push_back(Json{{"saleKey", o.saleKey.toStdString()},
                            {"body", o.body},
                            {"order", toJson(o.order)},
                            {"createTime", o.createTime.toStdString()}});
    if (!SpUtil::putString(PrefKeys::unpaidOrders, rk::dumpQ(list)).value_or(false))
        MLog::d(kUnpaidOrdersPlace, QStringLiteral("store"), QStringLiteral("the unpaid orders could not be written"));
}

} // namespace

std::string bodyKeyOf(Json body)
{
    // A body read back from the held attempts has its phone masked: the member's id tells.
    if (body.is_object()) {
        body.erase("createTime");
        body.erase("customerPhone");
    }
    return body.dump();
}

std::optional<UnpaidOrder> of(const QString& saleKey)
{
    if (saleKey.isEmpty())
        return std::nullopt;
    // stored() returns a fresh list, so moving the match out of it changes nothing kept.
    for (UnpaidOrder& o : stored())
        if (o.saleKey == saleKey)
            return std::move(o);
    return std::nullopt;
}

void keep(UnpaidOrder order)
{
    if (order.saleKey.isEmpty())
        return;
    std::vector<UnpaidOrder> all = stored();
    // The old entry goes first, so a sale saved again has one entry and counts as the newest.
    std::erase_if(all, [&](const UnpaidOrder& o) { return o.saleKey == order.saleKey; });
    all.push_back(std::move(order));
    // With 51 orders, end minus 50 is the second one, so just the first, the oldest, is erased.
    if (all.size() > kUnpaidOrdersKept)
        all.erase(all.begin(), all.end() - kUnpaidOrdersKept);
    store(all);
}

void forgetOrder(const std::optional<QString>& orderNo)
{
    if (!orderNo || orderNo->isEmpty())
        return;
    std::vector<UnpaidOrder> all = stored();
    // Written back only when something was removed; an unknown number costs no write.
    if (std::erase_if(all, [&](const UnpaidOrder& o) { return o.order.orderNo == orderNo; }) > 0)
        store(all);
}

void forgetAll()
{
    store({});
}

} // namespace unpaidorders
