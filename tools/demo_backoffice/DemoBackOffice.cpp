/*
 * Runs the demo's HTTP server and answers the terminal's requests from one JSON document plus what
 * was saved during the run. Static files, uploads and the demo's own paths are served directly;
 * the rest below the API prefix is reduced to a path, query, body and token and passed through
 * answer to route. There the first handler that knows the path wins: login and open requests, the
 * token check, account and shift paths, the helper objects, and finally the fixed answers of the
 * data file. Sales are kept under a key made from the sent body, so a repeated save finds its
 * order instead of booking twice. Recharges are credited separately, once they are paid.
 */
#include "DemoBackOffice.h"

#include "DemoScaleHotKeys.h"

#include "utils/JsonText.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const QString kBase = QStringLiteral("/prod-api/");
// The stand-in of the Windows installer that a demo release offers: about 1 MB of text, no
// program (the terminal never runs it anyway).
constexpr const char* kDemoInstallerName = "korvane_pos.exe";

// The text is built on the first call and kept. The loop ends once 1048576 bytes are reached:
// 20165 lines of 52 bytes make 1048580, so the result runs a little over.
QByteArray demoInstaller()
{
    static const QByteArray bytes = [] {
        QByteArray out;
        const QByteArray line = "Korvane POS demo installer stand-in: not a program.\n";
        while (out.size() < 1024 * 1024)
            out += line;
        return out;
    }();
    return bytes;
}

// Missing, malformed and out-of-range numbers all become 0, which the callers read as "no id
// given".
qint64 toId(const QString& text)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    return ok ? v : 0;
}

// Ids arrive both as JSON integers and as text, so 101 and "101" give the same id. Null, a
// fraction or an object gives 0.
qint64 requestIdOf(const Json& v)
{
    if (v.is_number_integer())
        return v.get<qint64>();
    if (v.is_string())
        return toId(QString::fromStdString(v.get<std::string>()));
    return 0;
}

// The local ids of a sale's cart lines ("addMaterialId").
QSet<QString> cartLineIdsOf(const Json& sale)
{
    QSet<QString> ids;
    const Json lines = sale.is_object() ? sale.value("detailList", Json()) : Json();
    if (!lines.is_array())
        return ids;
    for (const Json& line : lines) {
        const Json id = line.is_object() ? line.value("addMaterialId", Json()) : Json();
        // Lines whose id is missing, empty or not text are passed over, so the set can be empty
        // although the sale has lines.
        if (id.is_string() && !id.get<std::string>().empty())
            ids.insert(QString::fromStdString(id.get<std::string>()));
    }
    return ids;
}

// Whether a body under an unpaid order's "createTime" is that sale again: the till sends it so
// only for the same cart, whose lines keep their local ids whatever the tender (a sale without
// lines, as a recharge, is of the same kind and member). Anything else is another sale rung up
// within the same second.
bool sameSale(const Json& order, const Json& body)
{
    const QSet<QString> saved = cartLineIdsOf(order);
    const QSet<QString> sent = cartLineIdsOf(body);
    if (saved.isEmpty() && sent.isEmpty())
        return order.value("orderType", Json()) == body.value("orderType", Json())
            && order.value("memberId", Json()) == body.value("memberId", Json());
    // One shared line is enough: {a, b} and {b, c} are the same sale. If just one side has ids,
    // nothing can be shared and the body counts as another sale.
    return saved.intersects(sent);
}

QByteArray methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    // Any further method gets a name that none of the method tests below compare with.
    default: return "OTHER";
    }
}

// Every value of a list parameter: repeated keys ("ids=1&ids=2") and comma lists ("ids=1,2"),
// in the order sent.
QStringList listParam(const DemoBackOffice::Query& query, const QString& key)
{
    QStringList values = query.values(key);
    std::reverse(values.begin(), values.end()); // QMultiHash hands the newest first
    QStringList out;
    // "ids=3,4&ids=5" arrives as the values "3,4" and "5" and gives 3, 4, 5. Empty parts are
    // dropped, so "ids=" counts as no list at all.
    for (const QString& value : values)
        for (const QString& part : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
            out.append(part.trimmed());
    return out;
}

// The first letter of every word of a name, upper case: "Caffe latte" -> "CL".
QString initialsOf(const QString& name)
{
    QString out;
    bool atWordStart = true;
    for (const QChar ch : name) {
        if (ch.isLetterOrNumber()) {
            if (atWordStart)
                out.append(ch.toUpper());
            atWordStart = false;
        } else {
            // Any character that is neither letter nor digit ends a word, and a digit can begin
            // one: "Semi-skimmed milk 500ml" gives "SSM5".
            atWordStart = true;
        }
    }
    return out;
}

} // namespace

// Several members are built from _data, and C++ initialises members in the order the class
// declares them, so _data must stay declared ahead of them. The defaults let a data file without a
// catalogue, members or account name start up. The history receives the address of _savedOrders,
// not a copy, so it works on the orders that saveOrder keeps.
DemoBackOffice::DemoBackOffice(Json data, QObject* parent)
    : QAbstractHttpServer(parent)
    , _data(std::move(data))
    , _tables(_data.value("catalogue", Json::object()), _data.value("members", Json::array()))
    , _history(QDate::currentDate(),
               QString::fromStdString(
                   _data.value("account", Json::object()).value("user", Json::object()).value("name", std::string())),
               &_savedOrders)
    , _callNumbers(_data.value("catalogue", Json::object()),
                   [this] {
                       // The setting is looked up whenever the function is called, not once at
                       // start. Without a configuration object or a "callingType" the type is 1.
                       const Json config
                           = _data.value("answers", Json::object()).value("CommConfigManage/getConfigManage", Json());
                       return config.is_object() ? demo::idOf(config.value("callingType", Json(1))) : qint64(1);
                   })
    , _takeOut(_data.value("catalogue", Json::object()))
{
    // Other methods use both lists with operator[], some of them on const data, where a missing
    // key is undefined behaviour. Making sure here that both are arrays spares them the test.
    if (!_data.contains("invitations") || !_data["invitations"].is_array())
        _data["invitations"] = Json::array();
    if (!_data.contains("shops") || !_data["shops"].is_array())
        _data["shops"] = Json::array();
    // The two callbacks connect online orders with the refund book. They capture this, which works
    // because _takeOut is a member and goes away together with the object.
    _takeOut.setOnRefunded([this](const Json& order, const Json& refund) {
        _cardRefunds.creditMember(order, refund);
        // Paid out of the till in cash: the shift counts it.
        if (refund.value("payWay", Json()) == 1)
            _cardRefunds.bookCashOut(refund);
    });
    _takeOut.setOnStopped([this](const Json& order) { _cardRefunds.bookCashOut(cashOutOf(order)); });
}

// Builds a cash refund record for an online order that was stopped, in the form bookCashOut takes.
// The order's own "refundAmount" is used, or 0 when it has none.
Json DemoBackOffice::cashOutOf(const Json& order) const
{
    // The till whose shift is open pays it out (the newest when several are).
    std::string mac;
    // The loop goes from the newest shift to the oldest and ends at the first open one that names
    // a terminal. With no shift open the refund carries an empty "macNo".
    for (auto it = _handovers.rbegin(); it != _handovers.rend() && mac.empty(); ++it)
        if ((*it)["signOutTime"].is_null())
            mac = it->value("macNo", std::string());
    return Json{
        {"macNo", mac},
        {"createTime", QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString()},
        {"originalOrderNo", order.value("orderNo", Json())},
        {"refundAmount", order.value("refundAmount", Json(0.0))},
        {"payWay", 1}};
}

Json DemoBackOffice::ok(const Json& data)
{
    return Json{{"code", 0}, {"msg", "success"}, {"data", data}};
}

// The HTTP status stays 200; the failure shows in "code". The text goes out under both "msg" and
// "message".
DemoBackOffice::Reply DemoBackOffice::fail(int code, const QString& message)
{
    return {
        200,
        Json{{"code", code}, {"msg", message.toStdString()}, {"message", message.toStdString()}, {"data", nullptr}}};
}

Json DemoBackOffice::shopsOfAccount() const
{
    // The head-office record first, as the real list has it.
    Json list = Json::array();
    if (_data.contains("headOffice"))
        list.push_back(_data["headOffice"]);
    for (const auto& shop : _data["shops"])
        list.push_back(shop);
    return list;
}

// The shop comes from the query, then from the body, then from the last updateShopId. An id of 0
// counts as absent, so "shopId=0" falls through to the next source.
qint64 DemoBackOffice::shopOfRequest(const Query& query, const Json& body) const
{
    if (const qint64 fromQuery = toId(query.value(QStringLiteral("shopId"))))
        return fromQuery;
    if (body.is_object())
        if (const qint64 fromBody = requestIdOf(body.value("shopId", Json())))
            return fromBody;
    return _currentShopId;
}

// Looks through the shops of the data, including those joined by invitation, and then through the
// shops created during the run. The head-office record is not searched. Callers test the result
// for null.
Json DemoBackOffice::findShop(qint64 shopId) const
{
    for (const auto& shop : _data["shops"])
        if (requestIdOf(shop.value("shopId", Json())) == shopId)
            return shop;
    return _newShops.find(shopId);
}

// Serves the merchant and registered accounts alike: the caller passes the user's id, phone and
// name, and nothing here depends on which kind of account it is.
std::optional<DemoBackOffice::Reply> DemoBackOffice::ownDataAnswer(const QByteArray& method, const QString& path,
                                                                   const Json& body, qint64 userId,
                                                                   const std::string& phone, const Json& name)
{
    if (path == QLatin1String("EsShopEmployee/updateAccountInfo") && method == "POST")
        return _profiles.updateAccountInfo(userId, phone, body);
    if (path == QLatin1String("EsShop/add") && method == "POST")
        return _newShops.add(userId, phone, name, body);
    return std::nullopt;
}

Json DemoBackOffice::categoryTree() const
{
    return _data.value("catalogue", Json::object()).value("categories", Json::array());
}

// Turns the tree into a flat list, each parent directly before its children: A with children B and
// C, followed by D, gives A, B, C, D. The result is a single page however long it gets.
Json DemoBackOffice::categoryPage() const
{
    Json content = Json::array();
    // A lambda cannot call itself by name, so it is handed to itself as the second argument.
    const auto flatten = [&](const Json& nodes, const auto& self) -> void {
        for (const auto& node : nodes) {
            Json flat = node;
            flat.erase("childList");
            content.push_back(std::move(flat));
            self(node.value("childList", Json::array()), self);
        }
    };
    flatten(categoryTree(), flatten);
    // A level the tree never shows; the pickers must leave it out.
    for (const auto& node : _data.value("catalogue", Json::object()).value("deepCategories", Json::array()))
        content.push_back(node);
    return Json{{"totalSizes", content.size()}, {"totalPages", 1}, {"content", content}};
}

// Each filter that was sent must hold, so filters narrow one another. An id parameter that is
// missing or 0 does not filter. Paging comes last, so the totals count the matching goods and not
// the whole catalogue.
Json DemoBackOffice::goodsPage(const Query& query) const
{
    const auto idParam = [&](const char* key) { return toId(query.value(QString::fromLatin1(key))); };
    const qint64 shopId = idParam("shopId");
    const qint64 parentId = idParam("parentId");
    const qint64 childId = idParam("childId");
    const qint64 type = idParam("type");
    const bool withoutCategory = query.value(QStringLiteral("isNotCategory")) == QLatin1String("true");
    const QString barcode = query.value(QStringLiteral("barcode"));
    const QString keyword = query.value(QStringLiteral("keyword")).trimmed();
    QSet<qint64> ids;
    // An unreadable id goes in as 0 and keeps the set non-empty. So "ids=x" does not turn into a
    // request for every goods.
    for (const QString& id : listParam(query, QStringLiteral("ids")))
        ids.insert(toId(id));
    const QStringList barcodeList = listParam(query, QStringLiteral("barcodes"));
    const QSet<QString> barcodes(barcodeList.begin(), barcodeList.end());
    // The list wins over the single status; neither lists every status.
    QSet<qint64> statuses;
    for (const QString& status : listParam(query, QStringLiteral("goodsStatusList")))
        statuses.insert(toId(status));
    // Presence is tested here, not the value, because 0 is a status one can ask for:
    // "goodsStatus=0" filters, a missing parameter does not.
    if (statuses.isEmpty() && query.contains(QStringLiteral("goodsStatus")))
        statuses.insert(idParam("goodsStatus"));

    // A known member sees the member price as the goods' new price.
    bool isMember = false;
    if (const qint64 memberId = idParam("memberId"); memberId != 0)
        for (const auto& member : _data.value("members", Json::array()))
            isMember = isMember || requestIdOf(member.value("id", Json())) == memberId;

    Json matched = Json::array();
    for (const auto& goods : _data.value("catalogue", Json::object()).value("goods", Json::array())) {
        const qint64 goodsParent = requestIdOf(goods.value("parentId", Json()));
        // The stock list asks for a second-level category by its id as "parentId".
        if (parentId > 0 && goodsParent != parentId && requestIdOf(goods.value("childId", Json())) != parentId)
            continue;
        if (childId > 0 && requestIdOf(goods.value("childId", Json())) != childId)
            continue;
        // Goods without a category have the "parentId" 0 or none at all; saveGoods writes 0 for
        // new ones.
        if (withoutCategory && goodsParent > 0)
            continue;
        if (type > 0 && requestIdOf(goods.value("type", Json())) != type)
            continue;
        if (!statuses.isEmpty() && !statuses.contains(requestIdOf(goods.value("goodsStatus", Json()))))
            continue;
        if (!ids.isEmpty() && !ids.contains(requestIdOf(goods.value("id", Json()))))
            continue;
        const QString code = QString::fromStdString(goods.value("barcode", std::string()));
        // Barcodes must match whole. When a single barcode and a list are both sent, the goods has
        // to satisfy both.
        if ((!barcode.isEmpty() && code != barcode) || (!barcodes.isEmpty() && !barcodes.contains(code)))
            continue;
        // The keyword matches a part of the barcode or of the initials, the latter in either case.
        // "cl" finds "Caffe latte" through "CL"; "latte" does not, since the name itself is not
        // searched.
        if (!keyword.isEmpty() && !code.contains(keyword)
            && !initialsOf(QString::fromStdString(goods.value("name", std::string())))
                    .contains(keyword, Qt::CaseInsensitive))
            continue;

        // The changes below go into a copy, so the catalogue keeps its prices. "demo" holds facts
        // that this program works with, such as stock and sizes, and is taken out of the answer.
        Json item = goods;
        item.erase("demo");
        if (shopId != 0) {
            // The stock is kept per shop under the id written as text, because JSON keys are text.
            // A shop without an entry has 0.
            item["shopId"] = shopId;
            const Json& stock = goods.value("demo", Json::object()).value("stock", Json::object());
            item["inventoryNum"] = stock.value(std::to_string(shopId), Json(0));
        }
        if (isMember && goods.contains("memberPrice"))
            item["newPrice"] = goods["memberPrice"];
        matched.push_back(std::move(item));
    }

    // Bounded so that no page number or size can overflow the arithmetic below.
    const qint64 page = std::clamp<qint64>(idParam("page"), 1, 1000000);
    const qint64 size = query.contains(QStringLiteral("size")) ? std::clamp<qint64>(idParam("size"), 1, 10000) : 20;
    // With 45 matches, page 2 and size 20, the loop copies the indexes 20 to 39, and the page
    // count is (45 + 19) / 20 = 3. A page beyond the end gives empty content with the totals
    // intact. A missing page counts as page 1.
    const qint64 total = static_cast<qint64>(matched.size());
    Json content = Json::array();
    for (qint64 i = (page - 1) * size; i < std::min(total, page * size); ++i)
        content.push_back(matched[static_cast<std::size_t>(i)]);
    return Json{{"totalSizes", total}, {"totalPages", (total + size - 1) / size}, {"content", content}};
}

// Returns a copy, or null for an unknown id. Changing the result does not change the catalogue.
Json DemoBackOffice::findGoods(qint64 goodsId) const
{
    for (const auto& goods : _data.value("catalogue", Json::object()).value("goods", Json::array()))
        if (requestIdOf(goods.value("id", Json())) == goodsId)
            return goods;
    return nullptr;
}

// The sizes of one goods are separate catalogue entries that carry the same "specFamily" name. The
// goods asked about is part of its own family, so an empty result means that it has no sizes.
Json DemoBackOffice::specFamilyOf(const Json& goods) const
{
    Json family = Json::array();
    const std::string name = goods.value("demo", Json::object()).value("specFamily", std::string());
    if (name.empty())
        return family;
    for (const auto& other : _data.value("catalogue", Json::object()).value("goods", Json::array()))
        if (other.value("demo", Json::object()).value("specFamily", std::string()) == name)
            family.push_back(other);
    return family;
}

// Finds the goods by id, or by barcode when the id leads nowhere, and describes the choices of its
// family. Take two sizes with the values 1 and 2: asked about the first, "commShopSpecList" offers
// 1 and 2, while "specs" holds just 1. The answer is null when the goods is unknown or has no
// family.
Json DemoBackOffice::specStructure(const Query& query) const
{
    Json goods = findGoods(toId(query.value(QStringLiteral("id"))));
    const std::string barcode = query.value(QStringLiteral("barcode")).toStdString();
    if (goods.is_null() && !barcode.empty())
        for (const auto& g : _data.value("catalogue", Json::object()).value("goods", Json::array()))
            if (g.value("barcode", std::string()) == barcode)
                goods = g;
    const Json family = goods.is_null() ? Json::array() : specFamilyOf(goods);
    if (family.empty())
        return nullptr;
    const auto idsOf = [](const Json& g) {
        QSet<qint64> ids;
        for (const auto& id : g.value("demo", Json::object()).value("specIds", Json::array()))
            ids.insert(requestIdOf(id));
        return ids;
    };
    const QSet<qint64> own = idsOf(goods);
    QSet<qint64> used;
    Json related = Json::array();
    for (const auto& g : family) {
        // Gathers the values that occur somewhere in the family, so that values no size has are
        // not offered.
        used.unite(idsOf(g));
        Json item = g;
        item.erase("demo");
        related.push_back(std::move(item));
    }
    // The shop's groups offer every value some size of the family has; the goods' own groups
    // hold its own values.
    Json specs = Json::array();
    Json shopSpecs = Json::array();
    for (const auto& group : _data.value("catalogue", Json::object()).value("specGroups", Json::array())) {
        Json offered = Json::array();
        Json mine = Json::array();
        for (const auto& value : group.value("list", Json::array())) {
            const qint64 id = requestIdOf(value.value("id", Json()));
            if (used.contains(id))
                offered.push_back(value);
            if (own.contains(id))
                mine.push_back(value);
        }
        // A group none of whose values apply is left out instead of being sent with an empty list.
        if (!offered.empty())
            shopSpecs.push_back(Json{{"id", group["id"]}, {"name", group["name"]}, {"list", offered}});
        if (!mine.empty())
            specs.push_back(Json{{"id", group["id"]}, {"name", group["name"]}, {"list", mine}});
    }
    return Json{{"specs", specs}, {"commShopSpecList", shopSpecs}, {"associatedGoodsList", related}};
}

// Finds the size that has exactly the chosen values. The barcode names any member of the family,
// and without a match the family, and so the answer, is empty.
Json DemoBackOffice::goodsBySpec(const Query& query) const
{
    QSet<qint64> wanted;
    for (const QString& id : query.value(QStringLiteral("specs")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        wanted.insert(toId(id));
    const std::string barcode = query.value(QStringLiteral("barcode")).toStdString();
    Json family = Json::array();
    for (const auto& g : _data.value("catalogue", Json::object()).value("goods", Json::array()))
        if (!barcode.empty() && g.value("barcode", std::string()) == barcode)
            family = specFamilyOf(g);
    bool isMember = false;
    if (const qint64 memberId = toId(query.value(QStringLiteral("memberId"))); memberId != 0)
        for (const auto& member : _data.value("members", Json::array()))
            isMember = isMember || requestIdOf(member.value("id", Json())) == memberId;
    Json found = Json::array();
    for (const auto& g : family) {
        QSet<qint64> ids;
        for (const auto& id : g.value("demo", Json::object()).value("specIds", Json::array()))
            ids.insert(requestIdOf(id));
        // Sets are compared, so "2,1" equals a goods with the values 1 and 2, whatever the order
        // or repeats. A choice of 1 alone does not match it.
        if (ids != wanted)
            continue;
        Json item = g;
        item.erase("demo");
        if (isMember && g.contains("memberPrice"))
            item["newPrice"] = g["memberPrice"];
        found.push_back(std::move(item));
    }
    return found;
}

// Adds a goods to the catalogue in memory, where the list, stock and size lookups find it from the
// next request on. The answer's data is the new id.
DemoBackOffice::Reply DemoBackOffice::saveGoods(const Json& body)
{
    if (!body.is_object())
        return fail(500, QStringLiteral("No goods to save"));
    // A barcode or name of another type than text is treated as missing and refused below.
    const std::string barcode = body.value("barcode", Json()).is_string() ? body["barcode"].get<std::string>() : "";
    const std::string name = body.value("name", Json()).is_string() ? body["name"].get<std::string>() : "";
    if (barcode.empty() || name.empty())
        return fail(500, QStringLiteral("A goods needs a barcode and a name"));
    // The catalogue and its goods list are created when the data has none, because push_back below
    // needs an array.
    if (!_data.contains("catalogue") || !_data["catalogue"].is_object())
        _data["catalogue"] = Json::object();
    Json& goods = _data["catalogue"]["goods"];
    if (!goods.is_array())
        goods = Json::array();
    // Barcodes have to stay unique: the stock, size and list lookups all select goods by them.
    for (const auto& existing : goods)
        if (existing.value("barcode", Json()) == barcode)
            return fail(500, QStringLiteral("This barcode is already in use"));
    // The new goods starts with a stock of 0 in each shop of the data.
    Json stock = Json::object();
    for (const auto& shop : _data["shops"])
        stock[std::to_string(requestIdOf(shop.value("shopId", Json())))] = 0;
    // The id is drawn after the checks, so a refused save uses none up.
    const qint64 id = _nextGoodsId++;
    goods.push_back(Json{{"id", id},
                         {"name", name},
                         {"barcode", barcode},
                         {"sellPrice", body.value("sellPrice", Json(0.0))},
                         {"buyPrice", body.value("buyPrice", Json(0.0))},
                         {"type", body.value("type", Json(1))},
                         {"parentId", 0},
                         {"memberDiscount", 100.0},
                         {"goodsStatus", 1},
                         {"resUrl", ""},
                         {"commission", 0.0},
                         {"style", 1},
                         {"demo", {{"stock", stock}}}});
    return {200, ok(id)};
}

// Gives one row per shop for the goods with this barcode, with 0 where the goods has no stock
// entry for the shop.
Json DemoBackOffice::inventoryOf(const QString& barcode) const
{
    Json rows = Json::array();
    // Without this test an empty barcode would match every goods that has no barcode.
    if (barcode.isEmpty())
        return rows;
    for (const auto& goods : _data.value("catalogue", Json::object()).value("goods", Json::array())) {
        if (QString::fromStdString(goods.value("barcode", std::string())) != barcode)
            continue;
        const Json& stock = goods.value("demo", Json::object()).value("stock", Json::object());
        for (const auto& shop : _data["shops"]) {
            const qint64 shopId = requestIdOf(shop.value("shopId", Json()));
            rows.push_back(Json{{"id", goods.value("id", Json())},
                                {"shopId", shopId},
                                {"shopName", shop.value("name", Json())},
                                {"name", goods.value("name", Json())},
                                {"barcode", goods.value("barcode", Json())},
                                {"spec", goods.value("spec", Json())},
                                {"unit", goods.value("unit", Json())},
                                {"inventoryNum", stock.value(std::to_string(shopId), Json(0))}});
        }
    }
    return rows;
}

// Lists what a combined goods consists of, with names and pictures read from the catalogue entry
// of each part. An unknown goods has no parts.
Json DemoBackOffice::combinationParts(qint64 goodsId) const
{
    Json parts = Json::array();
    const Json combined = findGoods(goodsId);
    if (!combined.is_object())
        return parts;
    qint64 index = 1;
    for (const auto& part : combined.value("demo", Json::object()).value("parts", Json::array())) {
        const qint64 partId = requestIdOf(part.value("commodityId", Json()));
        const Json goods = findGoods(partId);
        // A part that is not in the catalogue is skipped before the counter moves, so the row ids
        // run 1, 2, 3 without gaps.
        if (!goods.is_object())
            continue;
        parts.push_back(Json{{"id", index++},
                             {"commodityId", partId},
                             {"name", goods.value("name", Json())},
                             {"number", part.value("number", Json(1))},
                             {"type", goods.value("type", Json())},
                             {"resUrl", goods.value("resUrl", Json())},
                             {"spec", goods.value("spec", Json())}});
    }
    return parts;
}

// QUrlQuery leaves a plus sign as it is, while form encoding uses it for a space. The replacement
// has to be done on the encoded text, where a real plus still reads "%2B": "a+b%2Bc" becomes "a
// b+c". After decoding the two could no longer be told apart.
DemoBackOffice::Query DemoBackOffice::queryOf(const QUrlQuery& query)
{
    QString encoded = query.query(QUrl::FullyEncoded);
    encoded.replace(QLatin1Char('+'), QLatin1String("%20"));
    Query out;
    // Inserting into the multi-hash keeps repeated keys, which listParam relies on.
    for (const auto& item : QUrlQuery(encoded).queryItems(QUrl::FullyDecoded))
        out.insert(item.first, item.second);
    return out;
}

// Does what applies to any API request around the call of route: checks the times, credits
// recharges, and turns JSON type errors into an answer. A bad time is reported with HTTP status
// 200 and code 400, whereas a field of the wrong type sets the HTTP status to 400 as well.
DemoBackOffice::Reply DemoBackOffice::answer(const QByteArray& method, const QString& path, const Query& query,
                                             const Json& body, const QByteArray& authorization)
{
    // A list asked from a time that does not read is the sender's fault, not an empty list.
    for (const char* key : {"searchStartTime", "searchEndTime", "createTime"}) {
        const QString time = query.value(QString::fromLatin1(key));
        if (!time.isEmpty() && !DateFormatUtil::parseSecond(time))
            return fail(400, QStringLiteral("%1 is not a time: %2").arg(QString::fromLatin1(key), time));
    }
    // A field of an unexpected type (a number where text belongs, a list for an object) makes the
    // JSON library throw; it is the sender's fault, and must not end the server.
    try {
        // A recharge paid since the last request (its card or mobile payment) is on the card now.
        creditPaidRecharges();
        Reply reply = route(method, path, query, body, authorization);
        // A table order booked checks its table out, whoever answers the save; a refused one
        // ("paid already") books nothing and leaves the dishes ordered since on the table.
        if (path == QLatin1String("OrderOffline/save") && method == "POST" && reply.status == 200
            && reply.body.value("code", Json(-1)) == Json(0))
            _tables.checkOutOrder(body);
        return reply;
    } catch (const nlohmann::json::exception&) {
        return {400, Json{{"code", 400}, {"msg", "The request has a field of the wrong type"}, {"data", nullptr}}};
    }
}

// The tests run from top to bottom and the first match answers, so a new path has to be placed
// with care. What stands above the token test works without a login; what stands below does not.
DemoBackOffice::Reply DemoBackOffice::route(const QByteArray& method, const QString& path, const Query& query,
                                            const Json& body, const QByteArray& authorization)
{
    // A reference into the live data, so a password or phone changed by DemoAccounts counts at the
    // next login.
    const Json& account = _data["account"];

    if (path == QLatin1String("login") && method == "POST") {
        const std::string phone = body.is_object() ? body.value("username", std::string()) : std::string();
        const std::string password = body.is_object() ? body.value("password", std::string()) : std::string();
        // The token is made before the password is known to be right because DemoAccounts::login
        // ties it to the phone itself. After a refused login it is in neither table and opens
        // nothing.
        const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (phone != account.value("phone", std::string()) || password != account.value("password", std::string())) {
            // An account registered at the till owns no shop yet.
            std::optional<Json> registered = _accounts.login(phone, password, token);
            if (!registered)
                return fail(500, QStringLiteral("Wrong phone number or password"));
            _tokens.insert(token);
            return {200, ok(Json{{"token", token.toStdString()}, {"userInfo", Json{{"user", *registered}}}})};
        }
        // The merchant's token goes into this set alone. Having no phone in DemoAccounts is what
        // marks it as the merchant's later on.
        _tokens.insert(token);
        // The phone fields are added to a copy, so the stored user does not carry a second phone
        // number to keep up to date.
        Json user = account.value("user", Json::object());
        user["phonenumber"] = account["phone"];
        user["userName"] = account["phone"];
        return {200, ok(Json{{"token", token.toStdString()}, {"userInfo", Json{{"user", user}}}})};
    }
    // Codes, registration and password reset come before the token test, since whoever asks for
    // them cannot log in yet.
    if (std::optional<Reply> open = _accounts.answerOpen(method, path, query, body))
        return *open;
    if (path == QLatin1String("platform/app/release/getLastAppRelease")) {
        Json release = _data.value("release", Json());
        // The stand-in installer is served here, at this run's port.
        if (release.is_object() && release.value("demoInstaller", false))
            release["file"] = (staticBase() + QLatin1String(kDemoInstallerName)).toStdString();
        // The flag is meant for the lines above and is taken out of the answer.
        if (release.is_object())
            release.erase("demoInstaller");
        return {200, ok(release)};
    }

    // Everything else needs a token from this run of the server.
    if (!_tokens.contains(QString::fromUtf8(authorization)))
        return {200, Json{{"code", 401}, {"msg", "Login expired, please log in again"}, {"data", nullptr}}};

    // From here on the token is known. The header is compared as the bare token, without a scheme
    // word before it, and a failed test answers HTTP 200 with code 401 in the body.
    const QString macNo = query.value(QStringLiteral("macNo"));
    const qint64 userId = requestIdOf(account.value("user", Json::object()).value("userId", Json()));

    if (std::optional<Reply> advert = _adverts.answer(path, query, staticBase()))
        return *advert;
    if (std::optional<Reply> signedAnswer
        = _accounts.answerSigned(method, path, query, QString::fromUtf8(authorization)))
        return *signedAnswer;
    // The pointer leads into the hash of DemoAccounts, so it is used within this branch only,
    // after answerSigned has returned and any phone change is done.
    if (const Json* registered = _accounts.registeredOf(QString::fromUtf8(authorization))) {
        // A registered account has no invitations, and only the shops it created.
        const Json user = registered->value("user", Json::object());
        const qint64 ownId = requestIdOf(user.value("userId", Json()));
        if (path == QLatin1String("EsShop/hqShopListContainHq"))
            return {200, ok(_newShops.listOf(ownId))};
        if (path == QLatin1String("EsShopEmployee/employeeInfo"))
            return fail(1007, QStringLiteral("No invitations"));
        if (path == QLatin1String("EsShopEmployee/accountInfo"))
            return {200,
                    ok(_profiles.accountInfo(Json{{"id", user.value("userId", Json())},
                                                  {"username", registered->value("phone", Json())},
                                                  {"name", user.value("name", Json())},
                                                  {"headImageUrl", ""},
                                                  {"sex", 1},
                                                  {"birthday", nullptr}}))};
        // What this branch does not answer goes on to the common paths below, so a registered
        // account sees the same goods, members and settings as the merchant.
        if (std::optional<Reply> own = ownDataAnswer(
                method, path, body, ownId, registered->value("phone", std::string()), user.value("name", Json())))
            return *own;
    } else if (std::optional<Reply> own
               = ownDataAnswer(method, path, body, userId, account.value("phone", std::string()),
                               account.value("user", Json::object()).value("name", Json()))) {
        return *own;
    }
    if (path == QLatin1String("logout")) {
        // Both tables have to drop the token: _tokens decides whether it may ask, DemoAccounts
        // whose account it is.
        _accounts.forget(QString::fromUtf8(authorization));
        _tokens.remove(QString::fromUtf8(authorization));
        return {200, ok()};
    }
    if (path == QLatin1String("EsShopMac/bindInfo")) {
        if (!_bindings.contains(macNo))
            return fail(1203, QStringLiteral("The device is not bound to a shop"));
        return {200, ok(_bindings.value(macNo))};
    }
    if (path == QLatin1String("EsShopMac/bind") && body.is_object()) {
        const QString mac = QString::fromStdString(body.value("macNo", std::string()));
        const qint64 shopId = requestIdOf(body.value("shopId", Json()));
        const Json shop = findShop(shopId);
        // The shop is checked before anything is stored, so a failed attempt leaves the terminal's
        // earlier binding as it was. A successful one replaces that binding under a new id.
        if (shop.is_null())
            return fail(500, QStringLiteral("No such shop"));
        _bindings.insert(mac,
                         Json{{"id", _nextBindingId++},
                              {"shop_id", shopId},
                              {"mac_no", mac.toStdString()},
                              {"name", shop.value("name", Json())}});
        return {200, ok()};
    }
    if (path == QLatin1String("EsShopMac/unbundled") && body.is_object()) {
        _bindings.remove(QString::fromStdString(body.value("macNo", std::string())));
        return {200, ok()};
    }
    if (path == QLatin1String("EsShop/hqShopListContainHq")) {
        Json list = shopsOfAccount();
        // The merchant's list is made of the head office, the shops of the data and, last, the
        // shops created during the run.
        for (const Json& shop : _newShops.listOf(userId))
            list.push_back(shop);
        return {200, ok(list)};
    }
    if (path == QLatin1String("EsShopEmployee/employeeInfo")) {
        if (_data["invitations"].empty())
            return fail(1007, QStringLiteral("No invitations"));
        return {200, ok(_data["invitations"])};
    }
    if (path == QLatin1String("EsShopEmployee/accountInfo")) {
        // The user centre's personal data: "username" is the login phone number.
        const Json user = account.value("user", Json::object());
        return {200,
                ok(_profiles.accountInfo(Json{{"id", user.value("userId", Json())},
                                              {"username", account.value("phone", Json())},
                                              {"name", user.value("name", Json())},
                                              {"headImageUrl", user.value("headImageUrl", Json())},
                                              {"sex", user.value("sex", Json(1))},
                                              {"birthday", user.value("birthday", Json())}}))};
    }
    if (path == QLatin1String("EsShopEmployee/updateStatus")) {
        const qint64 shopId = toId(query.value(QStringLiteral("shopId")));
        const QString status = query.value(QStringLiteral("status"));
        // The invitations to keep are gathered in a new list, since the old one is being read
        // meanwhile. The invitation of the named shop is dropped whatever the status; status "1"
        // also turns it into a shop, which findShop then knows.
        Json left = Json::array();
        for (const auto& inv : _data["invitations"]) {
            if (requestIdOf(inv.value("shopId", Json())) != shopId) {
                left.push_back(inv);
                continue;
            }
            if (status == QLatin1String("1"))
                _data["shops"].push_back(
                    Json{{"shopId", shopId},
                         {"hqId", requestIdOf(_data.value("headOffice", Json::object()).value("hqId", Json()))},
                         {"name", inv.value("name", Json())},
                         {"shortName", inv.value("shortName", inv.value("name", Json()))},
                         {"address", inv.value("address", Json())},
                         {"logoUrl", inv.value("logo", Json())},
                         {"emp_name", inv.value("empName", Json())},
                         {"roleName", inv.value("roleName", Json())},
                         {"isBoss", 0},
                         {"isChain", false}});
        }
        _data["invitations"] = left;
        return {200, ok()};
    }
    if (path == QLatin1String("updateShopId")) {
        // Remembers the shop for later requests that name none; shopOfRequest and pushSettingsOf
        // read it.
        _currentShopId = toId(query.value(QStringLiteral("shopId")));
        return {200, ok()};
    }
    if (path == QLatin1String("EsHandover/add")) {
        const qint64 shopId = toId(query.value(QStringLiteral("shopId")));
        // Stores which order and refund numbers come next, so what is booked during this shift can
        // be told from what came before. It has to run before the record below, which uses the
        // same shift id and then moves it on.
        _shiftStarts.insert(_nextHandoverId, demoshift::ShiftStart{_nextOrderId, _cardRefunds.nextRefundId()});
        _handovers.push_back(
            Json{{"id", _nextHandoverId++},
                 {"shopId", shopId},
                 {"userId", userId},
                 {"macNo", macNo.toStdString()},
                 {"signInTime", QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString()},
                 {"signOutTime", nullptr},
                 {"pettyCash", nullptr}});
        return {200, ok()};
    }
    if (path == QLatin1String("EsHandover/updateBySignOutTime")) {
        // Null in "signOutTime" marks a shift as open. Each open shift of this terminal is closed,
        // not just the newest.
        for (auto& h : _handovers)
            if (h["signOutTime"].is_null() && h["macNo"] == macNo.toStdString())
                h["signOutTime"] = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
        return {200, ok()};
    }
    if (path == QLatin1String("EsHandover/insertPettyCash")) {
        // The amount may come in the body or in the query; it goes on this terminal's open shift.
        const Json amount = body.is_object() && body.contains("pettyCash")
            ? body["pettyCash"]
            : Json(query.value(QStringLiteral("pettyCash")).toDouble());
        // The search starts at the newest shift and stops at the first open one, so an older shift
        // left open keeps its amount.
        for (auto it = _handovers.rbegin(); it != _handovers.rend(); ++it)
            if ((*it)["signOutTime"].is_null() && (*it)["macNo"] == macNo.toStdString()) {
                (*it)["pettyCash"] = amount;
                break;
            }
        return {200, ok()};
    }
    if (path == QLatin1String("EsHandover/updateHandoverAmount")) {
        // The amount may come in the body or in the query.
        const bool inBody = body.is_object() && body.contains("handoverAmount");
        // The id is read from the same place as the amount. As the shift is found by id, it may be
        // signed out already.
        const qint64 id = inBody ? requestIdOf(body.value("id", Json())) : toId(query.value(QStringLiteral("id")));
        const Json amount
            = inBody ? body["handoverAmount"] : Json(query.value(QStringLiteral("handoverAmount")).toDouble());
        for (auto& h : _handovers)
            if (requestIdOf(h.value("id", Json())) == id)
                h["handoverAmount"] = amount;
        return {200, ok()};
    }
    if (path == QLatin1String("EsHandover/find")) {
        // Takes the newest open shift, whichever terminal it belongs to. With none open the answer
        // has no data.
        for (auto it = _handovers.rbegin(); it != _handovers.rend(); ++it)
            if ((*it)["signOutTime"].is_null()) {
                // The shift's running figures, as the cashier's workbench and ticket show them.
                Json record = *it;
                // The sign-in time goes out under a second spelling as well, beside "signInTime".
                record["signinTime"] = it->value("signInTime", Json());
                const Json figures = demoshift::figures(QString::fromStdString(it->value("macNo", std::string())),
                                                        _shiftStarts.value(requestIdOf(it->value("id", Json()))),
                                                        _savedOrders, _cardRefunds.refunds());
                // The figures are reckoned anew for each request and written into the copy, over
                // fields of the same name; the stored shift stays as it was.
                for (const auto& [key, value] : figures.items())
                    record[key] = value;
                return {200, ok(record)};
            }
        return {200, ok()};
    }
    if (path.startsWith(QLatin1String("EsMember/findByPhone/"))) {
        // ".../<shopId>/<phone, card number or member code>"; an unknown code has no data.
        const QString code = path.section(QLatin1Char('/'), 3);
        // For "EsMember/findByPhone/101/13800138000" the code is what follows the third slash. It
        // has to equal the phone or the card number whole.
        for (const auto& member : _data.value("members", Json::array()))
            if (QString::fromStdString(member.value("phone", std::string())) == code
                || QString::fromStdString(member.value("cardNo", std::string())) == code)
                return {200, ok(member)};
        return {200, ok()};
    }
    if (path == QLatin1String("weChatMember/getForm"))
        return {200, ok(_data.value("memberForm", Json::array()))};
    if (path == QLatin1String("OrderOffline/findOrderAmountByMember"))
        return {200, ok(memberTotals(query, {"amount", "count"}))};
    if (path == QLatin1String("EsBalance/getTotalRecharge"))
        return {200, ok(memberTotals(query, {"recharge", "integral"}))};
    if (path == QLatin1String("CommCategory/selectTree"))
        return {200, ok(categoryTree())};
    if (path == QLatin1String("CommCategory/list"))
        return {200, ok(categoryPage())};
    if (path == QLatin1String("CommSpCommodity/appList"))
        return {200, ok(goodsPage(query))};
    if (path == QLatin1String("CommSpCommodity/findListByBarcodeList")) {
        // The shop's goods of the recognised barcodes; unknown ones are left out.
        if (listParam(query, QStringLiteral("barcodes")).isEmpty())
            return {200, ok(Json::array())};
        // Reuses the normal goods list with its other filters, but asks for one page of 10000, the
        // largest goodsPage allows. The test above is needed because goodsPage takes an empty
        // barcode list as no filter.
        Query all = query;
        all.replace(QStringLiteral("page"), QStringLiteral("1"));
        all.replace(QStringLiteral("size"), QStringLiteral("10000"));
        return {200, ok(goodsPage(all)["content"])};
    }
    if (path == QLatin1String("CommSpCommodity/save") && method == "POST")
        return saveGoods(body);
    if (path == QLatin1String("CommSpCommodity/queryInventory"))
        return {200, ok(inventoryOf(query.value(QStringLiteral("barcode"))))};
    if (path == QLatin1String("CommSpCommodity/getPosSpessProperties"))
        return {200, ok(specStructure(query))};
    if (path == QLatin1String("CommSpCommodity/getGoodsBySpec"))
        return {200, ok(goodsBySpec(query))};
    if (path == QLatin1String("CommCombination/getCombinationDetail"))
        return {200, ok(combinationParts(toId(query.value(QStringLiteral("id")))))};
    // From here on each helper is asked in turn and returns an empty optional for a path that is
    // not its own. The order counts where two of them would accept the same path.
    if (std::optional<DemoReply> stock = _stockRecords.answer(method, path, body, query))
        return {stock->status, stock->body};
    if (std::optional<DemoReply> deposit = _deposits.answer(method, path, query, body))
        return {deposit->status, deposit->body};
    if (path == QLatin1String("CommShopSupplier/list")) {
        const Json suppliers = _data.value("suppliers", Json::array());
        return {200, ok(Json{{"totalSizes", suppliers.size()}, {"totalPages", 1}, {"content", suppliers}})};
    }
    if (path == QLatin1String("EsShopMacPush/findPosSetting"))
        return {200, ok(pushSettingsOf(macNo))};
    if (path == QLatin1String("EsShopMacPush/add") && method == "POST")
        return savePushSettings(body);
    // Online orders before the history: the history answers any other order's details.
    if (std::optional<DemoTakeOutOrders::Reply> online
        = _takeOut.answer(method, path, query, body, shopOfRequest(query, body)))
        return {online->status, online->body};
    // Call-number orders first: their details are not part of the history.
    if (std::optional<DemoCallNumbers::Reply> calling = _callNumbers.answer(method, path, query, body))
        return {calling->status, calling->body};
    // The history answers an order's details first; the pay orders answer the rest of their road.
    if (std::optional<DemoOrderHistory::Reply> orders = _history.answer(method, path, query))
        return {orders->status, orders->body};
    if (std::optional<DemoPayOrders::Reply> pay = _payOrders.answer(method, path, query))
        return {pay->status, pay->body};
    if (std::optional<DemoMembers::Reply> member = _members.answer(method, path, query, body))
        return {member->status, member->body};
    if (std::optional<DemoCardRefunds::Reply> card = _cardRefunds.answer(method, path, query, body))
        return {card->status, card->body};
    // Saving an order is reached here, after the helpers above have declined it.
    if (std::optional<Reply> settled = settlementAnswer(method, path, body))
        return *settled;
    if (std::optional<DemoTableOperations::Reply> op = _tableOperations.answer(method, path, query, body))
        return {op->status, op->body};
    if (std::optional<DemoTables::Reply> table = _tables.answer(method, path, query, body))
        return {table->status, table->body};
    if (path.startsWith(QLatin1String("CommShopPlucode/list/"))) {
        const qint64 size = query.contains(QStringLiteral("size")) ? demo::queryId(query, "size") : 71;
        // The prefix is 21 characters long, so the rest of the path is the id. The 12 in the next
        // branch is the length of its prefix in the same way.
        return {200, ok(demo::scaleHotKeys(_data, toId(path.mid(21)), size))};
    }
    if (path.startsWith(QLatin1String("EsShop/find/"))) {
        const Json shop = findShop(toId(path.mid(12)));
        return {200, ok(shop)};
    }
    // Fixed answers of the data file (configuration loads and the like); a shop's own answer
    // ("shopAnswers" by shop id) comes before the one every shop shares.
    const std::string key = path.toStdString();
    // With an own answer for shop 101, a request for 101 gets that one, and other shops get the
    // common one.
    const Json& byShop = _data.value("shopAnswers", Json::object());
    const std::string shop = std::to_string(shopOfRequest(query, body));
    if (byShop.contains(shop) && byShop[shop].is_object() && byShop[shop].contains(key))
        return {200, ok(byShop[shop][key])};
    const Json& answers = _data.value("answers", Json::object());
    if (path == QLatin1String("EsShopSettings/getByShopId") && answers.contains(key)) {
        // The picture addresses contain the port of this run, so they can be filled in only now.
        // The work is done on a copy, and the data file's answer stays as it was loaded.
        Json settings = answers[key];
        DemoAdverts::pointPayCodes(settings, staticBase());
        return {200, ok(settings)};
    }
    if (answers.contains(key))
        return {200, ok(answers[key])};
    return fail(404, QStringLiteral("Not available in the demo back office"));
}

// Answers the requests around settling a sale: who may authorise, saving the order and the next
// number plate. An empty optional sends the request on to the next handler.
std::optional<DemoBackOffice::Reply> DemoBackOffice::settlementAnswer(const QByteArray& method, const QString& path,
                                                                      const Json& body)
{
    if (path == QLatin1String("EsShopEmployee/getEmployeeInfoByUserName") && method == "POST") {
        // The authorisers share the demo account's password.
        const std::string userName = body.is_object() ? body.value("userName", std::string()) : std::string();
        const std::string password = body.is_object() ? body.value("password", std::string()) : std::string();
        // The empty password is refused on its own, since it would otherwise equal the default
        // used when the data has no password.
        if (password.empty() || password != _data["account"].value("password", std::string()))
            return fail(500, QStringLiteral("Wrong account or password"));
        for (const Json& authoriser : _data.value("authorisers", Json::array()))
            if (authoriser.value("userName", std::string()) == userName)
                return Reply{200, ok(authoriser.value("employee", Json()))};
        // An unknown name gets the same message as a wrong password.
        return fail(500, QStringLiteral("Wrong account or password"));
    }
    if (path == QLatin1String("OrderOffline/save") && method == "POST")
        return saveOrder(body);
    if (path == QLatin1String("EsShopSettings/generateShopNumberPlate") && method == "PUT") {
        // The number is filled up to three digits: 7 gives "A007", 123 gives "A123", and 1000
        // simply becomes longer as "A1000".
        const QString plate = QStringLiteral("A%1").arg(_nextPlate++, 3, 10, QLatin1Char('0'));
        return Reply{200, ok(plate.toStdString())};
    }
    return std::nullopt;
}

// Decides which of three things a body is: the collection of an order already saved, a repeat of a
// known sale, or a new sale. Only a new sale gets a number and a first booking of stock and
// member; a repeat gets the order that already exists.
DemoBackOffice::Reply DemoBackOffice::saveOrder(const Json& body)
{
    if (!body.is_object() || !body.contains("totalPrice"))
        return fail(500, QStringLiteral("Order incomplete"));
    // A retried save is the same body again; anything else is another sale.
    const QString key = demo::sentBodyKey(body);
    // A body that already has an order number pays for a saved order, and must not create another.
    if (body.value("orderNo", Json()).is_string())
        return collectOrder(body, key);
    // The same attempt of a sale whose order waited for its money (card, mobile) is that order,
    // paid another way now.
    const QString attempt
        = QString::fromStdString(body.value("macNo", std::string()) + '|' + body.value("createTime", std::string()));
    // The exact body is looked up first. Failing that, the unpaid orders of the same terminal and
    // creation time are compared by their cart lines, since several sales can share one such time.
    QString known = _savedOrders.contains(key) ? key : QString();
    for (const QString& unpaid : _unpaidAttempts.values(attempt))
        if (known.isEmpty() && sameSale(_savedOrders.value(unpaid), body))
            known = unpaid;
    if (const auto found = _savedOrders.find(known); found != _savedOrders.end()) {
        // An order still unpaid takes over the way of payment sent now. A paid one is returned
        // untouched, so a repeated save cannot book goods or points twice. An order without
        // "isPay" counts as paid.
        if (found->value("isPay", Json(1)) == 0) {
            retender(*found, body);
            _history.renewSale(*found);
            creditPaidRecharges();
        }
        return {200, ok(*found)};
    }
    Json order = body;
    // The taxes are worked out on the copy before it is stored, so the order keeps those of the
    // time of sale even if the catalogue changes.
    attachLineTaxes(order);
    // Facts from the table replace fields of the same name in the body.
    order.update(_tables.tableFacts(body));
    // A signed sale keeps who signed it, as the sign-bill list names them.
    for (const Json& signer : _data.value("signers", Json::array()))
        if (signer.value("id", Json()) == body.value("creditId", Json()) && !signer.value("id", Json()).is_null()) {
            order["creditName"] = signer.value("name", Json());
            order["signatureClerk"] = signer.value("name", Json());
        }
    const qint64 id = _nextOrderId++;
    order["id"] = id;
    // The id is filled up to ten digits: 42 becomes "XS0000000042".
    order["orderNo"] = QStringLiteral("XS%1").arg(id, 10, 10, QLatin1Char('0')).toStdString();
    // A way of payment that is missing or no integer is read as 1, which counts as paid at once.
    const Json payWayValue = order.value("payWay", Json(1));
    const qint64 payWay = payWayValue.is_number_integer() ? payWayValue.get<qint64>() : 1;
    // Mobile and card orders are paid on their own pages afterwards.
    order["isPay"] = payWay == 2 || payWay == 6 ? 0 : 1;
    order["status"] = 1;
    const bool member = order.value("memberId", Json()).is_number_integer();
    const Json paidValue = order.value("paidAmount", Json(0.0));
    // An amount that is no number counts as 0. Whole units earn points, the rest is cut off: 25.90
    // paid gives 25 points.
    const double paid = paidValue.is_number() ? paidValue.get<double>() : 0.0;
    const bool recharge = order.value("orderType", Json()) == 2;
    // Points are earned on sales only: a recharge earns none.
    order["point"] = member && !recharge ? qint64(std::floor(paid)) : 0;
    // A sale books on the member; a recharge ("orderType" 2) is credited once paid (below).
    if (member && !recharge)
        bookOnMember(order);
    if (!recharge)
        _stockRecords.bookSale(order);
    // Remembers an order waiting for its money under terminal and time, so that the same sale sent
    // with another way of payment is recognised above. The entry may stay after payment, because
    // "isPay" is tested again there.
    if (order["isPay"] == 0)
        _unpaidAttempts.insert(attempt, key);
    // The hash stores a copy, so the bookings come before it: bookOnMember writes the member's new
    // points and balance into the order.
    _savedOrders.insert(key, order);
    _history.addSale(order, key);
    // Has to follow the insert, as it goes through the saved orders. A recharge paid at once is
    // credited here, and the answer below is read from the hash again to include the new balance.
    creditPaidRecharges();
    return {200, ok(_savedOrders.value(key))};
}

// Takes the payment for an order saved earlier and found by its number. The key of the collecting
// body is remembered together with the order, so that a second sending finds the result instead of
// the "paid already" refusal.
DemoBackOffice::Reply DemoBackOffice::collectOrder(const Json& body, const QString& key)
{
    // The same collect again (its answer lost) is answered as it was booked.
    if (const auto done = _collects.find(key); done != _collects.end() && _savedOrders.contains(*done))
        return {200, ok(_savedOrders.value(*done))};
    const std::string number = body.value("orderNo", std::string());
    const std::string macNo = body.value("macNo", std::string());
    // The orders are keyed by body, not by number, so they have to be searched one by one.
    for (auto it = _savedOrders.begin(); it != _savedOrders.end(); ++it) {
        if (it->value("orderNo", std::string()) != number)
            continue;
        // Only the till that saved it collects it, and only while it waits for its money.
        if (it->value("macNo", std::string()) != macNo)
            break;
        if (it->value("isPay", Json(1)) != 0)
            return fail(500, QStringLiteral("The order is paid already"));
        // The order is changed in place and keeps its first key, so a late repeat of the original
        // save still finds it.
        retender(*it, body);
        _history.renewSale(*it);
        _collects.insert(key, it.key());
        return {200, ok(*it)};
    }
    return fail(500, QStringLiteral("Order not found"));
}

// Rewrites an unpaid order in place with what was sent now, and keeps its id and number. The order
// of steps matters: undo the old bookings, replace the fields, book again. With 10.00 taken off
// the balance at first and 6.00 now, the member gets 10.00 back, then pays 6.00.
void DemoBackOffice::retender(Json& order, const Json& body)
{
    // Not paid yet, the order is the sale as sent now: its goods, way, money (a card's fee goes
    // with the card) and member. The first booking comes off its stock and its member first.
    const bool goods = order.value("orderType", Json()) != 2;
    // The undoing reads goods, member and amounts from the order itself, so it has to happen while
    // these are still the old ones.
    if (goods) {
        _stockRecords.bookSale(order, -1);
        if (order.value("memberId", Json()).is_number_integer())
            bookOnMember(order, -1);
    }
    // The taxes are worked out for the new lines on a copy, and reach the order through
    // "detailList".
    Json sent = body;
    attachLineTaxes(sent);
    // A field that is not in the new body becomes null. Keeping the old value would leave, for
    // example, a card fee on an order now paid in cash.
    for (const char* field : {"payWay", "payBank", "collection", "changes", "commission", "paidAmount", "payAmount",
                              "totalPrice", "priceReduce", "discount", "wipeZero", "rateAmount", "balanceDeduction",
                              "givenBalance", "creditId", "orderType", "detailList"})
        order[field] = sent.value(field, Json());
    // The same rule as for a new order: the ways 2 and 6 wait for their money, any other is paid
    // now.
    const Json payWay = order.value("payWay", Json(1));
    order["isPay"] = payWay == 2 || payWay == 6 ? 0 : 1;
    // A recharge takes nothing off the card: it is credited once paid.
    if (!goods)
        return;
    _stockRecords.bookSale(order);
    // The member fields change only after the old member has been given back what was booked; the
    // new body may name another member or none.
    for (const char* field : {"memberId", "customerPhone", "pointDeduction", "pointDeductionAmount"})
        order[field] = sent.value(field, Json());
    // These two describe the member after the first booking. They go, so that an order which no
    // longer has a member does not show them; bookOnMember writes them again when there is one.
    order.erase("memberPoint");
    order.erase("memberBalance");
    const bool member = order.value("memberId", Json()).is_number_integer();
    const Json paid = order.value("paidAmount", Json(0.0));
    // The points are set before the booking below, which reads them from the order.
    order["point"] = member && paid.is_number() ? qint64(std::floor(paid.get<double>())) : 0;
    if (member)
        bookOnMember(order);
}

// Adds to each line the taxes of its goods with the amount of each. Lines that already have a tax
// list, unknown goods and goods without taxes are left as they are.
void DemoBackOffice::attachLineTaxes(Json& order) const
{
    if (!order.contains("detailList") || !order["detailList"].is_array())
        return;
    // A missing or non-numeric field gives no value, so each caller chooses what to use instead.
    const auto number = [](const Json& line, const char* key) {
        const Json v = line.value(key, Json());
        return v.is_number() ? std::optional<double>(v.get<double>()) : std::nullopt;
    };
    // A sale that charged no tax on top keeps its lines untaxed, whatever the catalogue says,
    // but for the taxes its prices held while the shop charges taxes.
    const bool chargedOnTop = number(order, "rateAmount").value_or(0.0) > 0.0;
    // Nothing is added unless the sale was charged tax on top or the shop's configuration has
    // taxes switched on.
    if (!chargedOnTop && !shopChargesTaxes(order))
        return;
    // Taxes are those of the amount before the wipe-zero: each line's price as sold, shared
    // only the whole-order reduction and the points deduction, as the till reckons it.
    const auto soldAt = [&number](const Json& line) {
        // The price after a line discount if there is one, else the plain price, else 0.
        return number(line, "discountPrice").value_or(number(line, "price").value_or(0.0));
    };
    // Each line is rounded to whole cents before adding, so the sum does not collect rounding
    // errors of the fractions.
    qint64 goodsCents = 0;
    for (const Json& line : order["detailList"])
        if (line.is_object())
            goodsCents += std::llround(soldAt(line) * number(line, "count").value_or(0.0) * 100.0);
    const qint64 takenCents = std::llround(number(order, "priceReduce").value_or(0.0) * 100.0)
        + std::llround(number(order, "pointDeductionAmount").value_or(0.0) * 100.0);
    // The share of the goods' value left after the reductions: 100.00 of goods less 10.00 gives
    // 9000 / 10000 = 0.9, and a line of 20.00 is taxed as 18.00. Goods worth nothing would divide
    // by zero, so they get 1, and a reduction above the goods' value stops at 0.
    const double proportion
        = goodsCents > 0 ? std::max(double(goodsCents - takenCents) / double(goodsCents), 0.0) : 1.0;
    for (Json& line : order["detailList"]) {
        // A list that came with the body is kept as sent.
        if (!line.is_object() || line.contains("taxList"))
            continue;
        const Json goods = findGoods(requestIdOf(line.value("commodityId", Json())));
        const Json taxes = goods.is_object() ? goods.value("taxList", Json()) : Json();
        if (!taxes.is_array() || taxes.empty())
            continue;
        // Each tax on that price, in cents; the price kept to 4 places as the till keeps it.
        const double price = std::round(soldAt(line) * proportion * 10000.0) / 10000.0;
        const double count = number(line, "count").value_or(0.0);
        // A tax included in the price (commodityRate 1) is the part of the price it holds.
        double includedRates = 0;
        // The included rates have to be added up first, because they share one price: the divisor
        // below needs their sum, not the single rate.
        for (const Json& tax : taxes)
            if (tax.value("commodityRate", Json()) == 1)
                includedRates += number(tax, "rate").value_or(0.0);
        Json list = Json::array();
        qint64 cents = 0;
        // Each tax is copied, so its amount is added to the line and not to the goods.
        for (Json tax : taxes) {
            const double rate = number(tax, "rate").value_or(0.0);
            if (tax.value("commodityRate", Json()) == 1) {
                // At a price of 11.00 with a rate of 10 included, the tax is 11.00 * 10 / 110 =
                // 1.00. With two included taxes of 10 each, a price of 12.00 holds 12.00 * 10 /
                // 120 = 1.00 of each.
                tax["rateAmount"] = demo::roundCents(price * count * rate / (100.0 + includedRates));
            } else if (chargedOnTop) {
                // The rate is a percentage, so price times rate is already in cents: 20.00 * 6 * 1
                // gives 120, or 1.20. Rounding each tax before adding makes the line's sum agree
                // with the amounts listed.
                const qint64 share = std::llround(price * rate * count);
                tax["rateAmount"] = double(share) / 100.0;
                cents += share;
            } else {
                // No tax was charged on top in this sale, so a tax of that kind is not listed.
                continue;
            }
            list.push_back(tax);
        }
        if (list.empty())
            continue;
        // The list is set only when it has entries, so a line without applicable taxes gets
        // neither the list nor an amount from here.
        line["taxList"] = list;
        // The tax the line was charged on top; what its price held shows in its taxes.
        line["rateAmount"] = double(cents) / 100.0;
    }
}

// Tells whether the shop of the order has taxes switched on. A shop's own configuration is used in
// place of the common one as a whole, the same precedence as in route; a missing "isRate" means
// no.
bool DemoBackOffice::shopChargesTaxes(const Json& order) const
{
    const std::string key = "CommConfigManage/getConfigManage";
    const Json shopId = order.value("shopId", Json());
    const Json& byShop = _data.value("shopAnswers", Json::object());
    const std::string shop = shopId.is_number_integer() ? std::to_string(shopId.get<qint64>()) : std::string();
    const Json config = byShop.contains(shop) && byShop[shop].contains(key)
        ? byShop[shop][key]
        : _data.value("answers", Json::object()).value(key, Json::object());
    return config.is_object() && config.value("isRate", false) == true;
}

// Goes through the saved orders and credits each recharge that is paid and has a member. A number
// in "memberBalance" marks a recharge as credited, so this may run at any time and as often as
// needed without crediting twice.
void DemoBackOffice::creditPaidRecharges()
{
    for (Json& order : _savedOrders) {
        if (order.value("orderType", Json()) != 2 || order.value("isPay", Json(1)) != 1
            || !order.value("memberId", Json()).is_number_integer() || order.value("memberBalance", Json()).is_number())
            continue;
        // Without a result the order stays unmarked and is tried again at the next call.
        if (const std::optional<Json> credited = _members.creditRecharge(order)) {
            order["memberBalance"]
                = demo::roundCents(demo::numberOf(*credited, "balance") + demo::numberOf(*credited, "giveBalance"));
            // The history is told about the order because its balance has just changed.
            _history.renewSale(order);
        }
    }
}

// Books a sale on its member: points earned and spent, and the money taken from both balances. The
// sign of way turns the booking round, so the same order booked with 1 and then with -1 leaves the
// member as before. An unknown member changes nothing.
void DemoBackOffice::bookOnMember(Json& order, int way)
{
    // Fields that are null or not numeric count as 0, so an order without deductions needs no
    // special case.
    const auto number = [&order](const char* key) {
        const Json value = order.value(key, Json(0.0));
        return value.is_number() ? value.get<double>() : 0.0;
    };
    for (Json& m : _data["members"]) {
        if (m.value("id", Json()) != order["memberId"])
            continue;
        // Cents, so that repeated sales do not drift.
        const auto cents = [](double v) { return std::llround(v * 100.0); };
        // An order that earns 25 points and spends 10 adds 15, and undoing it takes 15 away. The
        // order's "point" must be set before the call.
        m["point"] = m.value("point", Json(0.0)).get<double>() + way * (number("point") - number("pointDeduction"));
        // 100.10 less 30.05 is reckoned as 10010 - 3005 = 7005 cents and stored as 70.05. When
        // undoing, the sign turns and the amount is added.
        m["balance"]
            = double(cents(m.value("balance", Json(0.0)).get<double>()) - way * cents(number("balanceDeduction")))
            / 100.0;
        m["giveBalance"]
            = double(cents(m.value("giveBalance", Json(0.0)).get<double>()) - way * cents(number("givenBalance")))
            / 100.0;
        // The reprint reads them from the order, as the first receipt printed them.
        order["memberPoint"] = m["point"];
        // The balance shown is the paid-in and the given money together, after this booking.
        order["memberBalance"]
            = double(cents(m["balance"].get<double>()) + cents(m["giveBalance"].get<double>())) / 100.0;
        return;
    }
}

Json DemoBackOffice::memberTotals(const Query& query, std::initializer_list<const char*> keys) const
{
    // "memberTotals" of the data file by member id; a member without totals has no data.
    const std::string id = query.value(QStringLiteral("memberId")).toStdString();
    const Json all = _data.value("memberTotals", Json::object());
    if (!all.contains(id))
        return nullptr;
    Json out = Json::object();
    // A total that the data lacks is sent as null, so the keys asked for are present in the
    // answer.
    for (const char* key : keys)
        out[key] = all[id].value(key, Json());
    return out;
}

// The address uses the loopback host, so it works for a terminal on the same machine. The port is
// asked for each time, because it is known only once the server listens.
QString DemoBackOffice::staticBase()
{
    const QList<quint16> ports = serverPorts();
    if (ports.isEmpty())
        return QStringLiteral("http://127.0.0.1/static/");
    return QStringLiteral("http://127.0.0.1:%1/static/").arg(ports.first());
}

// Uploads do not go through answer and route, since their body is a file and not JSON. That is why
// the token is tested here again, with the same refusal as in route.
void DemoBackOffice::answerUpload(const QHttpServerRequest& request, QTcpSocket* socket,
                                  QHttpServerResponder& responder)
{
    QByteArray authorization;
    QByteArray contentType;
    // HTTP header names ignore case, so the comparison does too.
    for (const auto& header : request.headers()) {
        if (header.first.compare("Authorization", Qt::CaseInsensitive) == 0)
            authorization = header.second;
        if (header.first.compare("Content-Type", Qt::CaseInsensitive) == 0)
            contentType = header.second;
    }
    // The picture's address is built from the local end of this connection, which the sender has
    // evidently reached. Unlike staticBase, it therefore also works for a terminal on another
    // machine.
    QUrl origin;
    origin.setScheme(QStringLiteral("http"));
    origin.setHost(socket->localAddress().toString());
    origin.setPort(socket->localPort());
    const Reply reply = _tokens.contains(QString::fromUtf8(authorization))
        ? _profiles.upload(contentType, request.body(), origin.toString())
        : Reply{200, Json{{"code", 401}, {"msg", "Login expired, please log in again"}, {"data", nullptr}}};
    std::printf("POST upload -> %s\n", reply.body.value("code", Json()).dump().c_str());
    std::fflush(stdout);
    responder.write(QByteArray::fromStdString(reply.body.dump()), "application/json",
                    QHttpServerResponder::StatusCode(reply.status));
}

// Each branch writes its answer and returns true, which tells Qt that the request is dealt with.
// The exact paths below "/static/" come before the general branch, which would answer 404 for what
// is not in the folder of made files.
bool DemoBackOffice::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QByteArray method = methodName(request.method());
    QString path = request.url().path();
    QHttpServerResponder responder = makeResponder(request, socket);
    if (path == QLatin1String("/static/clause.html") && method == "GET") {
        std::printf("GET %s -> 200\n", qPrintable(path));
        std::fflush(stdout);
        responder.write(DemoAccounts::termsHtml(), "text/html; charset=utf-8");
        return true;
    }
    // The log line hides the picture's name behind asterisks.
    if (const auto picture = _profiles.picture(path); picture && method == "GET") {
        std::printf("GET /static/upload/*** -> 200\n");
        std::fflush(stdout);
        responder.write(picture->first, picture->second);
        return true;
    }
    if (path == kBase + QLatin1String("upload") && method == "POST") {
        answerUpload(request, socket, responder);
        return true;
    }
    if (path == QLatin1String(DemoAccounts::kTermsPicturePath) && method == "GET") {
        std::printf("GET %s -> 200\n", qPrintable(path));
        std::fflush(stdout);
        responder.write(DemoAccounts::termsPicture(), "image/png");
        return true;
    }
    if (path == QLatin1String("/static/") + QLatin1String(kDemoInstallerName) && method == "GET") {
        std::printf("GET %s -> 200\n", qPrintable(path));
        std::fflush(stdout);
        responder.write(demoInstaller(), "application/octet-stream");
        return true;
    }
    if (path.startsWith(QLatin1String("/static/")) && method == "GET") {
        // The prefix has 8 characters; what remains is the bare file name, which staticFile
        // checks.
        const std::optional<DemoAdverts::File> file = _adverts.staticFile(path.mid(8));
        std::printf("GET %s -> %d\n", qPrintable(path), file ? 200 : 404);
        std::fflush(stdout);
        if (file)
            responder.write(file->bytes, file->contentType);
        else
            responder.write(QHttpServerResponder::StatusCode::NotFound);
        return true;
    }
    // The demo's own door: an online order made on demand.
    if (path == QLatin1String("/demo/takeout/new") || path == QLatin1String("/demo/takeout/settings")) {
        // A body that does not parse becomes null. No token is asked for here, and the shop passed
        // on is 0.
        const Json demoBody = rk::parse(request.body()).value_or(Json());
        const std::optional<DemoTakeOutOrders::Reply> made = _takeOut.answer(method, path, {}, demoBody, 0);
        // If _takeOut does not accept the method, the refusal has code 405 in the body, while the
        // HTTP status stays 200.
        const Reply reply = made ? Reply{made->status, made->body} : fail(405, QStringLiteral("POST only"));
        std::printf("%s %s -> %d\n", method.constData(), qPrintable(path), reply.status);
        std::fflush(stdout);
        responder.write(QByteArray::fromStdString(reply.body.dump()), "application/json",
                        QHttpServerResponder::StatusCode(reply.status));
        return true;
    }
    if (!path.startsWith(kBase)) {
        std::printf("%s %s -> 404\n", method.constData(), qPrintable(path));
        std::fflush(stdout);
        responder.write(QHttpServerResponder::StatusCode::NotFound);
        return true;
    }
    // The prefix and any further slashes are cut off, so "/prod-api//login" becomes "login", the
    // form that route compares with.
    path = path.mid(kBase.size());
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    const Query query = queryOf(request.query());
    // An empty or broken body becomes null instead of an error, which is why the handlers test
    // is_object before reading fields.
    const Json body = rk::parse(request.body()).value_or(Json());
    QByteArray authorization;
    for (const auto& header : request.headers())
        if (header.first.compare("Authorization", Qt::CaseInsensitive) == 0)
            authorization = header.second;

    // From this call on the request is independent of HTTP: answer gets plain values and returns a
    // status and a JSON body.
    const Reply reply = answer(method, path, query, body, authorization);
    // The log line carries the method, the path and the answer code, never a body.
    // The recovery code's path ends with the phone number, which the log does not show.
    const QString shown
        = path.startsWith(QLatin1String("EsMember/mscode/")) ? QStringLiteral("EsMember/mscode/***") : path;
    std::printf("%s %s -> %s\n", method.constData(), qPrintable(shown),
                reply.body.value("code", Json()).dump().c_str());
    std::fflush(stdout);
    responder.write(QByteArray::fromStdString(reply.body.dump()), "application/json",
                    QHttpServerResponder::StatusCode(reply.status));
    return true;
}

// Qt calls this when handleRequest returns false. The code above returns true on each way out, so
// this is the answer for a case that does not arise there.
void DemoBackOffice::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

// Lists the switched-on types of a terminal; a type that is absent is off, and a terminal without
// saved settings gets an empty list. "shopId" is null until updateShopId has chosen a shop.
Json DemoBackOffice::pushSettingsOf(const QString& macNo) const
{
    Json list = Json::array();
    const Json shopId = _currentShopId ? Json(_currentShopId) : Json();
    for (qint64 type : _pushTypes.value(macNo))
        list.push_back(Json{{"macNo", macNo.toStdString()}, {"shopId", shopId}, {"type", type}});
    return list;
}

// The entries are all checked before anything is stored, so one bad entry leaves the earlier
// settings in force. The sent list replaces the earlier one, and a type it does not mention is off
// afterwards.
DemoBackOffice::Reply DemoBackOffice::savePushSettings(const Json& body)
{
    const Json mac = body.is_object() ? body.value("macNo", Json()) : Json();
    const Json list = body.is_object() ? body.value("list", Json()) : Json();
    if (!mac.is_string() || mac.get<std::string>().empty())
        return fail(500, QStringLiteral("macNo is required"));
    if (!list.is_array())
        return fail(500, QStringLiteral("list is required"));
    QList<qint64> on;
    for (const Json& entry : list) {
        const Json type = entry.is_object() ? entry.value("type", Json()) : Json();
        const Json status = entry.is_object() ? entry.value("status", Json()) : Json();
        if (!type.is_number_integer() || type.get<qint64>() < 0 || type.get<qint64>() > 2 || !status.is_number_integer()
            || (status.get<qint64>() != 0 && status.get<qint64>() != 1))
            return fail(500, QStringLiteral("Each entry needs a type 0-2 and a status 0 or 1"));
        // Type 2 on, type 0 on, type 2 on again and type 1 off leave 2 and 0, which the sort below
        // turns into 0 and 2. The test for a type already listed keeps a repeated entry from
        // showing twice.
        if (status.get<qint64>() == 1 && !on.contains(type.get<qint64>()))
            on << type.get<qint64>();
    }
    std::sort(on.begin(), on.end());
    _pushTypes.insert(QString::fromStdString(mac.get<std::string>()), on);
    return {200, ok()};
}
