#include "routes/cashier/common/BookedGoods.h"

#include "models/RecordKit.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace bookedgoods {

namespace {

// What makes two lines the same goods for a booking: the goods, its price in cents, its
// practices, add-ons and remark; a goods without an id (no code) by its name too.
QString goodsKeyOf(GoodsBean line)
{
    QStringList parts{QString::number(line.id.value_or(0)),
                      line.name.value_or(QString()),
                      NumberUtil::money(line.sellPrice),
                      line.remark.value_or(QString()),
                      GoodsCommonHandler::createGoodsPracticeSelectedIdsValue(line).value_or(QString()),
                      GoodsCommonHandler::createGoodsAssociatedSelectedIdsValue(line)};
    for (const GoodsBean& addOn : line.chargings.value_or(std::vector<GoodsBean>{}))
        parts << QString::number(addOn.id.value_or(0)) + QLatin1Char('x') + QString::number(addOn.number.value_or(0.0));
    return parts.join(QLatin1Char('|'));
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
    left.reserve(lines.size());
    for (const GoodsBean& line : lines)
        left.push_back(line.number.value_or(0.0));
    // Oldest first: the goods booked are the ones rung before.
    std::vector<size_t> order(lines.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return lines[a].operationTime.value_or(0) < lines[b].operationTime.value_or(0);
    });
    for (const GoodsBean& sold : booked) {
        const bool byId = !sold.id && !sold.name;
        const QString key = byId ? QString() : goodsKeyOf(sold);
        double wanted = sold.number.value_or(0.0);
        for (size_t i : order) {
            if (wanted <= 0)
                break;
            const bool same = byId ? lines[i].addMaterialId == sold.addMaterialId : goodsKeyOf(lines[i]) == key;
            if (!same || left[i] <= 0)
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
