#include "routes/cashier/common/BookedGoods.h"

#include "models/RecordKit.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace bookedgoods {

namespace {

// An add-on's quantity per unit of its line, as the parked copy divides it back.
constexpr int kBookedAddOnDecimals = 3;

// What a line is, for a booking: the goods (a no-code goods by its name too), its spec and its
// add-ons. Its price, remark and practices may change after the post (a member named, a price
// typed) without making it other goods.
QString goodsKeyOf(const GoodsBean& line)
{
    const bool byName = !line.id || line.isNoCode.value_or(false);
    QStringList addOns;
    for (const GoodsBean& addOn : line.chargings.value_or(std::vector<GoodsBean>{}))
        addOns << QString::number(addOn.id.value_or(0)) + QLatin1Char('x')
                + NumberUtil::fixed(addOn.number.value_or(0.0), kBookedAddOnDecimals);
    addOns.sort();
    return QStringList{QString::number(line.id.value_or(0)), byName ? line.name.value_or(QString()) : QString(),
                       line.spec.value_or(QString()), addOns.join(QLatin1Char(','))}
        .join(QLatin1Char('|'));
}

} // namespace

Json extraOf(const std::vector<GoodsBean>& settleList)
{
    Json lines = Json::array();
    Json goods = Json::array();
    for (const GoodsBean& line : settleList) {
        // The add-on copies follow their main lines, which hold them.
        if (line.commodityExtraType == 2)
            continue;
        if (line.addMaterialId && !line.addMaterialId->isEmpty())
            lines.push_back(Json{{"id", line.addMaterialId->toStdString()}, {"number", line.number.value_or(0.0)}});
        goods.push_back(toJson(line));
    }
    return Json{{"lines", lines}, {"goods", goods}};
}

std::vector<GoodsBean> linesOf(const Json& extra)
{
    std::vector<GoodsBean> out;
    if (!extra.is_object())
        return out;
    const Json goods = extra.value("goods", Json());
    if (goods.is_array()) {
        for (const Json& line : goods)
            if (std::optional<GoodsBean> read = fromJson<GoodsBean>(line))
                out.push_back(std::move(*read));
        return out;
    }
    for (const Json& line : extra.value("lines", Json::array())) {
        const Json id = line.is_object() ? line.value("id", Json()) : Json();
        const Json number = line.is_object() ? line.value("number", Json()) : Json();
        if (!id.is_string())
            continue;
        GoodsBean kept;
        kept.addMaterialId = QString::fromStdString(id.get<std::string>());
        kept.number = number.is_number() ? number.get<double>() : 0.0;
        out.push_back(std::move(kept));
    }
    return out;
}

std::vector<GoodsBean> without(std::vector<GoodsBean> lines, const std::vector<GoodsBean>& booked)
{
    std::vector<double> left;
    std::vector<QString> keys;
    left.reserve(lines.size());
    keys.reserve(lines.size());
    for (const GoodsBean& line : lines) {
        left.push_back(line.number.value_or(0.0));
        keys.push_back(goodsKeyOf(line));
    }
    // Oldest first: the goods booked are the ones rung before.
    std::vector<size_t> order(lines.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return lines[a].operationTime.value_or(0) < lines[b].operationTime.value_or(0);
    });
    const auto lineOf = [&](const GoodsBean& sold) -> std::optional<size_t> {
        if (!sold.addMaterialId || sold.addMaterialId->isEmpty())
            return std::nullopt;
        for (size_t i : order)
            if (left[i] > 0 && lines[i].addMaterialId == sold.addMaterialId)
                return i;
        return std::nullopt;
    };
    // A weighed line leaves whole by its line, whatever it weighs now; one whose line is gone
    // (deleted and weighed again) takes a whole line of the same goods.
    std::vector<const GoodsBean*> weighedElsewhere;
    std::vector<const GoodsBean*> byGoods;
    for (const GoodsBean& sold : booked) {
        const bool olderTill = !sold.id && !sold.name;
        if (!olderTill && !sold.isWeighed()) {
            byGoods.push_back(&sold);
            continue;
        }
        const std::optional<size_t> at = lineOf(sold);
        if (at && sold.isWeighed())
            left[*at] = 0;
        else if (at)
            left[*at] = std::max(0.0, ArithmeticComputor::subtract(left[*at], sold.number.value_or(0.0)));
        else if (!olderTill)
            weighedElsewhere.push_back(&sold);
    }
    for (const GoodsBean* sold : weighedElsewhere) {
        const QString key = goodsKeyOf(*sold);
        for (size_t i : order)
            if (left[i] > 0 && keys[i] == key) {
                left[i] = 0;
                break;
            }
    }
    for (const GoodsBean* sold : byGoods) {
        const QString key = goodsKeyOf(*sold);
        double wanted = sold->number.value_or(0.0);
        for (size_t i : order) {
            if (wanted <= 0)
                break;
            if (left[i] <= 0 || keys[i] != key)
                continue;
            const double taken = std::min(left[i], wanted);
            left[i] = ArithmeticComputor::subtract(left[i], taken);
            wanted = ArithmeticComputor::subtract(wanted, taken);
        }
    }
    std::vector<GoodsBean> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (left[i] <= 0)
            continue;
        lines[i].number = left[i];
        out.push_back(std::move(lines[i]));
    }
    return out;
}

} // namespace bookedgoods
