#include "routes/common/PostAttempts.h"

#include "common/Global.h"
#include "common/RequestParams.h"
#include "models/RecordKit.h"
#include "utils/MLog.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"

#include <QUuid>

#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

namespace postattempts {

namespace {

const QString kPostAttemptsPlace = QStringLiteral("PostAttempts");

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::sale: return "sale";
    case Kind::refund: return "refund";
    case Kind::recharge: return "recharge";
    case Kind::deposit: return "deposit";
    case Kind::pickup: return "pickup";
    case Kind::stockIn: return "stockIn";
    }
    return "sale";
}

Kind kindOfName(const std::string& name)
{
    for (Kind kind : {Kind::sale, Kind::refund, Kind::recharge, Kind::deposit, Kind::pickup, Kind::stockIn})
        if (name == kindName(kind))
            return kind;
    return Kind::sale;
}

QString textOf(const Json& entry, const char* key)
{
    const Json v = entry.is_object() ? entry.value(key, Json()) : Json();
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
}

std::optional<qint64> intOf(const Json& entry, const char* key)
{
    const Json v = entry.is_object() ? entry.value(key, Json()) : Json();
    return v.is_number_integer() ? std::optional<qint64>(v.get<qint64>()) : std::nullopt;
}

Json entryOf(const Attempt& a)
{
    return Json{{"id", a.id.toStdString()},
                {"kind", kindName(a.kind)},
                {"path", a.path.toStdString()},
                {"body", a.body},
                {"saleKey", a.saleKey.toStdString()},
                {"shopId", a.shopId ? Json(*a.shopId) : Json()},
                {"unknown", a.unknown},
                {"time", a.time.toStdString()},
                {"payWay", a.payWay ? Json(*a.payWay) : Json()},
                {"amountCents", a.amountCents},
                {"place", a.place.toStdString()},
                {"member", a.member.toStdString()},
                {"extra", a.extra}};
}

Attempt attemptOf(const Json& e)
{
    Attempt a;
    a.id = textOf(e, "id");
    a.kind = kindOfName(textOf(e, "kind").toStdString());
    a.path = textOf(e, "path");
    a.body = e.value("body", Json());
    a.saleKey = textOf(e, "saleKey");
    a.shopId = intOf(e, "shopId");
    a.unknown = e.value("unknown", Json(false)) == Json(true);
    a.time = textOf(e, "time");
    a.payWay = intOf(e, "payWay");
    a.amountCents = intOf(e, "amountCents").value_or(0);
    a.place = textOf(e, "place");
    a.member = textOf(e, "member");
    a.extra = e.value("extra", Json());
    return a;
}

// The till's attempts, as stored: a list of entries.
std::vector<Attempt> stored()
{
    const std::optional<QString> text = SpUtil::getString(PrefKeys::postAttempts);
    const std::optional<Json> json = text ? rk::parse(*text) : std::nullopt;
    std::vector<Attempt> out;
    if (json && json->is_array())
        for (const Json& entry : *json)
            if (entry.is_object() && entry.contains("id"))
                out.push_back(attemptOf(entry));
    return out;
}

void store(const std::vector<Attempt>& attempts)
{
    if (attempts.empty()) {
        SpUtil::remove(PrefKeys::postAttempts);
    } else {
        Json list = Json::array();
        for (const Attempt& a : attempts)
            list.push_back(entryOf(a));
        if (!SpUtil::putString(PrefKeys::postAttempts, rk::dumpQ(list)).value_or(false))
            MLog::d(kPostAttemptsPlace, QStringLiteral("store"), QStringLiteral("the attempts could not be written"));
    }
    emit Notifier::instance()->changed();
}

std::map<Kind, Finisher>& finishers()
{
    static std::map<Kind, Finisher> kept;
    return kept;
}

} // namespace

QString cartSale(const QString& cartSaleId)
{
    return QStringLiteral("cart:") + cartSaleId;
}

QString tableSale(const QString& tableOrder)
{
    return QStringLiteral("table:") + tableOrder;
}

QString visitSale(const QString& visitId)
{
    return QStringLiteral("visit:") + visitId;
}

QString newSaleId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString idOf(Kind kind, const QString& createTime)
{
    return QString::fromLatin1(kindName(kind)) + QLatin1Char('|') + createTime;
}

void hold(Attempt attempt)
{
    if (!attempt.shopId)
        attempt.shopId = Global::getShopId();
    if (attempt.time.isEmpty())
        attempt.time = textOf(attempt.body, "createTime");
    std::vector<Attempt> all = stored();
    std::erase_if(all, [&](const Attempt& a) { return a.id == attempt.id; });
    all.push_back(std::move(attempt));
    store(all);
}

void markUnknown(const QString& id)
{
    std::vector<Attempt> all = stored();
    for (Attempt& a : all)
        if (a.id == id && !a.unknown) {
            a.unknown = true;
            store(all);
            return;
        }
}

void end(const QString& id)
{
    std::vector<Attempt> all = stored();
    if (std::erase_if(all, [&](const Attempt& a) { return a.id == id; }) > 0)
        store(all);
}

std::optional<Attempt> find(const QString& id)
{
    for (Attempt& a : stored())
        if (a.id == id)
            return std::move(a);
    return std::nullopt;
}

std::optional<Attempt> ofSale(const QString& saleKey)
{
    const std::optional<qint64> shop = Global::getShopId();
    for (Attempt& a : stored())
        if (a.saleKey == saleKey && a.shopId == shop)
            return std::move(a);
    return std::nullopt;
}

std::vector<Attempt> unknownHere()
{
    const std::optional<qint64> shop = Global::getShopId();
    std::vector<Attempt> out;
    for (Attempt& a : stored())
        if (a.unknown && a.shopId == shop)
            out.push_back(std::move(a));
    std::stable_sort(out.begin(), out.end(), [](const Attempt& x, const Attempt& y) { return x.time < y.time; });
    return out;
}

void forgetAll()
{
    store({});
}

Notifier* Notifier::instance()
{
    static Notifier notifier;
    return &notifier;
}

void setFinisher(Kind kind, Finisher finisher)
{
    finishers()[kind] = std::move(finisher);
}

const Finisher* finisherOf(Kind kind)
{
    const auto found = finishers().find(kind);
    return found == finishers().end() || !found->second ? nullptr : &found->second;
}

} // namespace postattempts

#include "moc_PostAttempts.cpp"
