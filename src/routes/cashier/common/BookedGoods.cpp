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

// What a line is, for a booking: the goods, its spec and its add-ons. Its price, remark and
// practices may change after the post (a member named, a price typed) without making it other
// goods. A no-code goods is its name: its id is the moment it was keyed in, new each time.
QString goodsKeyOf(const GoodsBean& line)
{
    const bool byName = !line.id || line.isNoCode.value_or(false);
    QStringList addOns;
    for (const GoodsBean& addOn : line.chargings.value_or(std::vector<GoodsBean>{}))
        addOns << QString::number(addOn.id.value_or(0)) + QLatin1Char('x')
                + NumberUtil::fixed(addOn.number.value_or(0.0), kBookedAddOnDecimals);
    addOns.sort();
    return QStringList{byName ? QString() : QString::number(line.id.value_or(0)),
                       byName ? line.name.value_or(QString()) : QString(), line.spec.value_or(QString()),
                       addOns.join(QLatin1Char(','))}
        .join(QLatin1Char('|'));
}

// A line that still reads as the booked one did: the same price and remark.
bool asPosted(const GoodsBean& line, const GoodsBean& sold)
{
    return NumberUtil::money(line.sellPrice) == NumberUtil::money(sold.sellPrice)
        && line.remark.value_or(QString()) == sold.remark.value_or(QString());
}

// Booked goods that their own line no longer holds.
struct Shortfall {
    const GoodsBean* sold;
    double number;
};

// Takes a shortfall from the lines of its goods (left per line, keys per line, order oldest
// first): those that read as posted first, then any. A weighed one takes one line whole.
void takeElsewhere(const Shortfall& s, const std::vector<GoodsBean>& lines, const std::vector<QString>& keys,
                   const std::vector<size_t>& order, std::vector<double>& left)
{
    const QString key = goodsKeyOf(*s.sold);
    double wanted = s.number;
    for (const bool posted : {true, false}) {
        for (size_t i : order) {
            if (wanted <= 0)
                return;
            if (left[i] <= 0 || keys[i] != key || (posted && !asPosted(lines[i], *s.sold)))
                continue;
            const double taken = s.sold->isWeighed() ? left[i] : std::min(left[i], wanted);
            left[i] = ArithmeticComputor::subtract(left[i], taken);
            wanted = s.sold->isWeighed() ? 0.0 : ArithmeticComputor::subtract(wanted, taken);
        }
    }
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
    // Each booked line leaves from its own line first, whatever was merged into it or rung
    // beside it since: another line of the same goods may hold a price or remark of its own.
    // A line made other goods since (another spec, an add-on) is no longer the one booked.
    std::vector<Shortfall> elsewhere;
    for (const GoodsBean& sold : booked) {
        const bool olderTill = !sold.id && !sold.name;
        const QString key = olderTill ? QString() : goodsKeyOf(sold);
        double wanted = sold.number.value_or(0.0);
        const auto own = std::find_if(order.begin(), order.end(), [&](size_t i) {
            return left[i] > 0 && sold.addMaterialId && !sold.addMaterialId->isEmpty()
                && lines[i].addMaterialId == sold.addMaterialId && (olderTill || keys[i] == key);
        });
        if (own != order.end()) {
            // A weighed line leaves whole, whatever it weighs now.
            const double taken = sold.isWeighed() ? left[*own] : std::min(left[*own], wanted);
            left[*own] = ArithmeticComputor::subtract(left[*own], taken);
            wanted = sold.isWeighed() ? 0.0 : ArithmeticComputor::subtract(wanted, taken);
        }
        if (!olderTill && wanted > 0)
            elsewhere.push_back({&sold, wanted});
    }
    // What its own line no longer holds (deleted, or made fewer, and rung again) leaves from the
    // lines of the same goods: one as it was posted first, then the oldest.
    for (const Shortfall& s : elsewhere)
        takeElsewhere(s, lines, keys, order, left);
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
