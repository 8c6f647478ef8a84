/*
 * Keeps the till's posts that are not settled yet in one preference entry, so that they outlast a
 * restart, and offers the helpers that name, find and read them. There is no copy in memory: each
 * change reads the whole list through stored, edits it and writes it back through store, which
 * then signals Notifier. hold masks members' phones on the way in, so a stored body is not the one
 * that was sent. loadAtStart marks all entries unknown and therefore belongs before the first post
 * of a run.
 */
#include "routes/common/PostAttempts.h"

#include "routes/common/AttemptTime.h"
#include "common/Global.h"
#include "common/RequestParams.h"
#include "models/RecordKit.h"
#include "utils/ArithmeticComputor.h"
#include "utils/Clock.h"
#include "utils/MLog.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"
#include "utils/StringUtil.h"
#include "utils/UidGenerator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

namespace postattempts {

namespace {

const QString kPostAttemptsPlace = QStringLiteral("PostAttempts");

// These names are written into the stored entries and into the attempts' ids. Renaming one makes
// entries already on the till read back as a sale, the fallback of kindOfName.
const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::sale: return "sale";
    case Kind::refund: return "refund";
    case Kind::recharge: return "recharge";
    case Kind::deposit: return "deposit";
    case Kind::pickup: return "pickup";
    case Kind::stockIn: return "stockIn";
    case Kind::placeOrder: return "placeOrder";
    }
    return "sale";
}

Kind kindOfName(const std::string& name)
{
    // Goes through kindName itself, so the two directions cannot drift apart; a new kind has to be
    // added to this list as well, or its entries come back as sales.
    for (Kind kind :
         {Kind::sale, Kind::refund, Kind::recharge, Kind::deposit, Kind::pickup, Kind::stockIn, Kind::placeOrder})
        if (name == kindName(kind))
            return kind;
    return Kind::sale;
}

// Bounds the recursion of maskPhones, so a deeply nested value cannot exhaust the stack.
constexpr int kPhoneWalkDepth = 64;

bool isPhoneKey(const std::string& key)
{
    // Only the key's letters are lowered, so part has to be given in lower case: "memberPhone" and
    // "MOBILE" both match. The cast is needed because tolower is undefined for negative char
    // values.
    const auto has = [&key](std::string_view part) {
        return std::search(key.begin(), key.end(), part.begin(), part.end(),
                           [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; })
            != key.end();
    };
    return has("phone") || has("mobile");
}

// The texts kept under a phone's key, those not masked yet. A member's phone stands among the
// keys of the body (or of each of its records) or of a member kept beside it, never among its
// goods lines, so a long list of lines is not walked for it.
void collectPhones(const Json& value, std::set<std::string>& phones, bool nested = false)
{
    // A list is opened only at the top, and its records count as nested: their own keys are looked
    // at, but no object or list inside them. In a single body, a member object one level down is
    // still searched.
    if (value.is_array() && !nested) {
        for (const Json& item : value)
            collectPhones(item, phones, true);
        return;
    }
    if (!value.is_object())
        return;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it.value().is_string() && isPhoneKey(it.key())) {
            const std::string& text = it.value().get_ref<const std::string&>();
            // A text with a star is masked already; collecting it would have it masked a second
            // time.
            if (!text.empty() && text.find('*') == std::string::npos)
                phones.insert(text);
        } else if (it.value().is_object() && !nested) {
            collectPhones(it.value(), phones, true);
        }
    }
}

// Every text of value that is one of phones, masked.
void maskPhones(Json& value, const std::set<std::string>& phones, int depth)
{
    if (depth > kPhoneWalkDepth)
        return;
    // Only a text equal to a phone as a whole is replaced, whatever key it stands under. A phone
    // inside a longer text is left to maskLineNames.
    if (value.is_string()) {
        if (phones.count(value.get_ref<const std::string&>()) > 0)
            value = StringUtil::maskPhone(QString::fromStdString(value.get<std::string>())).toStdString();
    } else if (value.is_structured()) {
        for (Json& item : value)
            maskPhones(item, phones, depth + 1);
    }
}

// A recharge's line is named after its member's phone: its digits are masked, also where it is
// kept without the phone beside it.
void maskLineNames(Json& lines)
{
    if (!lines.is_array())
        return;
    for (Json& line : lines)
        if (line.is_object() && line.value("name", Json()).is_string())
            line["name"] = StringUtil::maskPhonesIn(textIn(line, "name")).toStdString();
}

// The attempt as stored: no member's phone whole in its body, what is kept with it or its
// member text. A stored body is read for its look-up and what it booked, never sent again, so
// the post in flight keeps the real one.
Attempt storedAttemptOf(Attempt a)
{
    // Both places are searched before either is masked, so a phone that only the body names under
    // a phone key is masked in extra too, and the other way round.
    std::set<std::string> phones;
    collectPhones(a.body, phones);
    collectPhones(a.extra, phones);
    if (!phones.empty()) {
        maskPhones(a.body, phones, 0);
        maskPhones(a.extra, phones, 0);
    }
    if (a.kind == Kind::recharge) {
        if (a.body.is_object() && a.body.contains("detailList"))
            maskLineNames(a.body["detailList"]);
        if (a.extra.is_object() && a.extra.contains("goods"))
            maskLineNames(a.extra["goods"]);
    }
    a.member = StringUtil::maskPhonesIn(a.member);
    return a;
}

// The keys pair with those attemptOf reads. A missing shop or payWay is stored as null, which
// intIn reads back as none.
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

// The entry must be an object, since value throws on anything else; stored checks that beforehand.
Attempt attemptOf(const Json& e)
{
    Attempt a;
    a.id = textIn(e, "id");
    a.kind = kindOfName(textIn(e, "kind").toStdString());
    a.path = textIn(e, "path");
    a.body = e.value("body", Json());
    a.saleKey = textIn(e, "saleKey");
    a.shopId = intIn(e, "shopId");
    a.unknown = e.value("unknown", Json(false)) == Json(true);
    a.time = textIn(e, "time");
    a.payWay = intIn(e, "payWay");
    a.amountCents = intIn(e, "amountCents").value_or(0);
    a.place = textIn(e, "place");
    a.member = textIn(e, "member");
    a.extra = e.value("extra", Json());
    return a;
}

// The till's attempts, as stored: a list of entries.
std::vector<Attempt> stored()
{
    const std::optional<QString> text = SpUtil::getString(PrefKeys::postAttempts);
    const std::optional<Json> json = text ? rk::parse(*text) : std::nullopt;
    std::vector<Attempt> out;
    // A missing, unreadable or differently shaped text gives an empty list. Entries without an id
    // are left out, because find, markUnknown and end go by it.
    if (json && json->is_array())
        for (const Json& entry : *json)
            if (entry.is_object() && entry.contains("id"))
                out.push_back(attemptOf(entry));
    return out;
}

void store(const std::vector<Attempt>& attempts)
{
    // No attempts means no entry at all, rather than an empty list.
    if (attempts.empty()) {
        SpUtil::remove(PrefKeys::postAttempts);
    } else {
        Json list = Json::array();
        for (const Attempt& a : attempts)
            list.push_back(entryOf(a));
        if (!SpUtil::putString(PrefKeys::postAttempts, rk::dumpQ(list)).value_or(false))
            MLog::d(kPostAttemptsPlace, QStringLiteral("store"), QStringLiteral("the attempts could not be written"));
    }
    // Comes after the write, so a slot called directly from here already reads the new list.
    emit Notifier::instance()->changed();
}

std::map<Kind, Finisher>& finishers()
{
    // Created on the first call, so registering a finisher does not depend on the order in which
    // static objects are set up.
    static std::map<Kind, Finisher> kept;
    return kept;
}

// An attempt of the older store: the kinds it kept and what each becomes.
std::optional<Attempt> olderAttempt(const std::string& kind, const Json& save, std::optional<qint64> shop)
{
    Attempt a;
    a.shopId = shop;
    a.unknown = true;
    if (kind == "storageDeposit" || kind == "storagePickUp") {
        a.kind = kind == "storageDeposit" ? Kind::deposit : Kind::pickup;
        a.path = QStringLiteral("CommSpDeposit/save");
        // The older store kept this body as JSON text, while a stock-in's body was kept as JSON
        // and is taken over as it is.
        a.body = rk::parse(textIn(save, "body")).value_or(Json());
        a.extra = Json{{"lines", save.value("lines", Json(""))}, {"member", save.value("member", Json())}};
    } else if (kind == "stockIn") {
        a.kind = Kind::stockIn;
        a.path = QStringLiteral("CommInventoryRecord/save");
        a.body = save.value("body", Json());
        a.extra = Json{{"lines", save.value("lines", Json::array())}, {"type", save.value("type", Json())}};
    } else {
        return std::nullopt;
    }
    // A body may be a list of records; the time of the first one then stands for the attempt.
    const Json& first = a.body.is_array() && !a.body.empty() ? a.body.front() : a.body;
    a.time = textIn(first, "createTime");
    a.saleKey = pageSale(a.kind);
    // The id is made of kind, time and sale key, so all three have to be set by now.
    a.id = idOf(a.kind, a.time, a.saleKey);
    return a;
}

// The sales and refunds of the older store, each a sale of its own: its cart is gone.
std::vector<Attempt> olderPosts(const Json& list, std::optional<qint64> shop)
{
    std::vector<Attempt> out;
    for (const Json& entry : list.is_array() ? list : Json::array()) {
        Attempt a;
        a.path = textIn(entry, "path");
        a.body = entry.value("payload", Json());
        const bool refund = a.path == QLatin1String("OrderOffline/refund");
        // The path decides on a refund before orderType is looked at; of the rest, orderType 2 is
        // a recharge and anything else a sale.
        a.kind = refund ? Kind::refund : a.body.value("orderType", Json()) == 2 ? Kind::recharge : Kind::sale;
        a.shopId = shop;
        a.unknown = true;
        a.time = textIn(a.body, "createTime");
        // The fresh id also keeps two older posts of the same kind and second apart; with a shared
        // key, idOf would give both the same id.
        a.saleKey = visitSale(newSaleId());
        a.id = idOf(a.kind, a.time, a.saleKey);
        a.payWay = intIn(a.body, "payWay");
        a.amountCents = centsIn(a.body, refund ? "refundAmount" : "paidAmount").value_or(0);
        a.extra = Json{{"lines", entry.value("lines", Json::array())}};
        out.push_back(std::move(a));
    }
    return out;
}

} // namespace

void loadAtStart()
{
    // Attempts in the present form come first, and those taken over from the older store are
    // appended to them.
    std::vector<Attempt> all = stored();
    const std::optional<QString> olderText = SpUtil::getString(PrefKeys::heldSaves);
    const std::optional<Json> older = olderText ? rk::parse(*olderText) : std::nullopt;
    for (const Json& entry : older && older->is_array() ? *older : Json::array()) {
        if (!entry.is_object() || !entry.contains("save"))
            continue;
        const std::string kind = textIn(entry, "kind").toStdString();
        const std::optional<qint64> shop = intIn(entry, "shopId");
        if (kind == "unansweredPayments") {
            for (Attempt& a : olderPosts(entry["save"], shop))
                all.push_back(std::move(a));
        } else if (std::optional<Attempt> a = olderAttempt(kind, entry["save"], shop)) {
            all.push_back(std::move(*a));
        }
    }
    // Every held attempt is unknown now; one kept by an earlier version is written again
    // without a full phone.
    for (Attempt& a : all) {
        // Doing this at each start changes nothing in what is masked already, since collectPhones
        // passes over texts with a star.
        a = storedAttemptOf(std::move(a));
        a.unknown = true;
    }
    store(all);
    // Removed only after the list was stored: a stop between the two steps leaves the older
    // entries to be read again at the next start.
    if (olderText)
        SpUtil::remove(PrefKeys::heldSaves);
}

Json withoutFullPhones(Json value)
{
    std::set<std::string> phones;
    collectPhones(value, phones);
    if (!phones.empty())
        maskPhones(value, phones, 0);
    // No Kind is at hand here, so a recharge is told by orderType 2 in the value itself.
    if (value.is_object() && value.value("orderType", Json()) == 2 && value.contains("detailList"))
        maskLineNames(value["detailList"]);
    return value;
}

Json keptWithoutFullPhones(const Json& body, Json kept)
{
    // The body is only searched, not changed: a phone it names is masked in kept even where kept
    // has it under another key.
    std::set<std::string> phones;
    collectPhones(body, phones);
    collectPhones(kept, phones);
    if (!phones.empty())
        maskPhones(kept, phones, 0);
    if (body.is_object() && body.value("orderType", Json()) == 2 && kept.is_object() && kept.contains("goods"))
        maskLineNames(kept["goods"]);
    return kept;
}

QString pageSale(Kind kind)
{
    // A deposit gives "visit:page deposit". The key holds nothing that varies, so after a restart
    // the same page finds its attempt again through ofSale.
    return visitSale(QStringLiteral("page ") + QString::fromLatin1(kindName(kind)));
}

std::optional<qint64> intIn(const Json& object, const char* key)
{
    const Json v = object.is_object() ? object.value(key, Json()) : Json();
    // Whole numbers only: 2 and the text "2" give 2, while 2.5, "2.5" and an empty text give none.
    if (v.is_number_integer())
        return v.get<qint64>();
    if (v.is_string()) {
        bool read = false;
        const qint64 n = QString::fromStdString(v.get<std::string>()).toLongLong(&read);
        return read ? std::optional<qint64>(n) : std::nullopt;
    }
    return std::nullopt;
}

QString textIn(const Json& object, const char* key)
{
    const Json v = object.is_object() ? object.value(key, Json()) : Json();
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
}

std::optional<qint64> centsIn(const Json& object, const char* key)
{
    const Json v = object.is_object() ? object.value(key, Json()) : Json();
    // Comparing whole cents avoids the rounding noise of doubles: 12.34 becomes 1234. llround goes
    // to the nearest cent, where a cast would cut the fraction off.
    if (v.is_number())
        return std::llround(ArithmeticComputor::multiply(v.get<double>(), 100.0, 0));
    if (v.is_string()) {
        bool read = false;
        const double d = QString::fromStdString(v.get<std::string>()).toDouble(&read);
        // Text that is no number gives none instead of 0, so an unreadable amount is not taken for
        // a free one.
        return read ? std::optional<qint64>(std::llround(ArithmeticComputor::multiply(d, 100.0, 0))) : std::nullopt;
    }
    return std::nullopt;
}

QString cartSale(const QString& cartSaleId)
{
    // The prefixes keep the three sorts of sale apart: cart 7 is "cart:7" and table 7 is
    // "table:7".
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
    // Short and time-ordered: a parked cart shows its sale's id as the order's number.
    return UidGenerator::getInstance().generateUid();
}

QString newTime()
{
    return AttemptTime::text(AttemptTime::next());
}

// Covers the attempts of all shops, whether unknown or still in flight, unlike unknownHere.
QStringList heldTimes()
{
    QStringList times;
    for (const Attempt& a : stored())
        times << a.time;
    return times;
}

QString idOf(Kind kind, const QString& createTime, const QString& saleKey)
{
    // The same kind, time and sale key give the same id, which lets hold replace an attempt
    // instead of adding a second. Without a sale key the last part and its bar are left out.
    QString id = QString::fromLatin1(kindName(kind)) + QLatin1Char('|') + createTime;
    if (!saleKey.isEmpty())
        id += QLatin1Char('|') + saleKey;
    return id;
}

void hold(Attempt attempt)
{
    // ofSale and unknownHere compare the shop, so an attempt stored without one would not be found
    // while a shop is set.
    if (!attempt.shopId)
        attempt.shopId = Global::getShopId();
    // Works for a body that is an object; one that is a list of records reads as empty here, so
    // its caller has to set the time.
    if (attempt.time.isEmpty())
        attempt.time = textIn(attempt.body, "createTime");
    std::vector<Attempt> all = stored();
    // An attempt held again replaces its earlier entry and moves to the end. This has to run
    // before the move below, since the comparison still needs attempt.id.
    std::erase_if(all, [&](const Attempt& a) { return a.id == attempt.id; });
    all.push_back(storedAttemptOf(std::move(attempt)));
    store(all);
}

void markUnknown(const QString& id)
{
    std::vector<Attempt> all = stored();
    // The list is written, and listeners are signalled, only when the mark really changes.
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
    // Ending an id that is not held does nothing and sends no signal, so it may be called twice.
    if (std::erase_if(all, [&](const Attempt& a) { return a.id == id; }) > 0)
        store(all);
}

std::optional<Attempt> find(const QString& id)
{
    // The result is moved out of a list read just for this call. Changing it does not change the
    // store; that takes hold, markUnknown or end.
    for (Attempt& a : stored())
        if (a.id == id)
            return std::move(a);
    return std::nullopt;
}

std::optional<Attempt> ofSale(const QString& saleKey, const std::vector<Kind>& kinds)
{
    const std::optional<qint64> shop = Global::getShopId();
    // hold appends, so of several matches the one held longest ago is returned. An empty kinds
    // accepts any kind, and two missing shops count as equal.
    for (Attempt& a : stored())
        if (a.saleKey == saleKey && a.shopId == shop
            && (kinds.empty() || std::find(kinds.begin(), kinds.end(), a.kind) != kinds.end()))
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
    // Times are compared as text, which follows their order only while they share one format.
    // Attempts with equal times keep their stored order.
    std::stable_sort(out.begin(), out.end(), [](const Attempt& x, const Attempt& y) { return x.time < y.time; });
    return out;
}

QString onlineOrderOf(const Attempt& attempt)
{
    // The look-up chooses its way by this: an empty text sends a refund through the till's order
    // list, a number to that online order's own record.
    return attempt.kind == Kind::refund ? textIn(attempt.extra, "onlineOrderNo") : QString();
}

void forgetAll()
{
    // Drops the attempts of all shops, including those still in flight, and signals the change.
    store({});
}

Notifier* Notifier::instance()
{
    static Notifier notifier;
    return &notifier;
}

void setFinisher(Kind kind, Finisher finisher)
{
    // A second finisher for the same kind takes the place of the first.
    finishers()[kind] = std::move(finisher);
}

const Finisher* finisherOf(Kind kind)
{
    const auto found = finishers().find(kind);
    // An empty function counts as none, so a pointer returned here can be called. It points into
    // the map, whose entries stay in place when other kinds are added.
    return found == finishers().end() || !found->second ? nullptr : &found->second;
}

} // namespace postattempts

#include "moc_PostAttempts.cpp"
