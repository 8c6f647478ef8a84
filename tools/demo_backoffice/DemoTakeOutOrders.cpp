/*
 * Plays the order server for mall orders (source 6) and table orders (source 5), holding them in
 * memory. The constructor fills the order list, and answer() is the way in: it routes a request to
 * the list, a state step, a refund or the stop of a failed refund, after closing orders that
 * waited too long. A refund is checked first, then booked as a record, marked on the sale and
 * listed as an order of its own. These methods work on the same order list, so a pointer or
 * reference into it must not be used after an insertion.
 */
#include "DemoTakeOutOrders.h"

#include "DemoRefundRules.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace {

using demo::fail;
using demo::idOf;
using demo::numberOf;
using demo::ok;
using demo::roundCents;

// Zero-padded with the largest unit first, so comparing two stamps as text compares their times.
// The list filter, the expiry of waiting orders and the newest-first sort depend on that.
const char* const kTakeOutStamp = "yyyy-MM-dd HH:mm:ss";

struct TakeOutCustomer {
    qint64 memberId;
    const char* name;
    const char* phone;
};
// Seed::customer is an index into this array, so the order of the rows matters to the seeds and to
// makeNewOrder.
const TakeOutCustomer kTakeOutCustomers[] = {{5001, "Chen Jia", "13900139000"}, {5002, "Wong Mei", "13900139001"}};

std::string takeOutText(const QString& s)
{
    return s.toStdString();
}

// A missing or non-text field reads as an empty string, which is how refundRefusal tells a sale
// from a refund order. The Json passed in must be an object, since value() throws on anything
// else.
QString takeOutString(const Json& order, const char* key)
{
    const Json v = order.value(key, Json());
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
}

// An empty list means no filter, so each value passes. A part that is not a number reads as 0 and
// would match the value 0.
bool takeOutListed(const QString& csv, qint64 value)
{
    if (csv.isEmpty())
        return true;
    for (const QString& part : csv.split(QLatin1Char(',')))
        if (part.trimmed().toLongLong() == value)
            return true;
    return false;
}

// Words the refusal by the state the order is in, not by the step that was asked for; step() calls
// it once the state is neither the step's start nor its end.
QString takeOutRefusal(qint64 status)
{
    switch (status) {
    case 3: return QStringLiteral("The order was not accepted in time");
    case 4: return QStringLiteral("The order has been refused");
    case 12: return QStringLiteral("The order has been cancelled");
    default: return QStringLiteral("The order cannot take this step in its state");
    }
}

// Thousandths of a quantity, so that add-on shares such as 0.66667 compare exactly.
qint64 takeOutMilli(double v)
{
    // 0.66667 becomes 667 and 0.33333 becomes 333, which together make exactly the 1000 of one
    // whole portion; the plain doubles need not meet like that.
    return std::llround(v * 1000.0);
}

// Never more of an ordered line than was ordered: lines are told apart by goods and add-on
// group (an add-on group is shared by the main line and its add-ons). allBack: nothing of the
// order is left after this refund.
std::optional<QString> takeOutLineRefusal(const Json& order, const Json& body, bool& allBack)
{
    // dump() keeps the JSON type in the key, so the number 2101 and the text "2101" differ, and a
    // line without an add-on group gets "null" as its second half.
    const auto keyOf = [](const Json& line) {
        return line.value("commodityId", Json()).dump() + '|' + line.value("addMaterialId", Json()).dump();
    };
    std::map<std::string, qint64> left;
    // Ordered lines with the same key are pooled, so two lines of the same goods share one
    // allowance.
    for (const Json& line : order.value("detailList", Json::array()))
        if (line.is_object())
            left[keyOf(line)] += takeOutMilli(numberOf(line, "count"));
    const Json lines = body.value("detailList", Json());
    if (!lines.is_array() || lines.empty())
        return QStringLiteral("No goods to refund");
    // Each returned line uses up part of the allowance, so a line sent twice is judged by its sum:
    // of 2 ordered, returns of 1.5 and 1 leave 0.5 and then -0.5, and the second is refused. A
    // refundCount of zero passes.
    for (const Json& line : lines) {
        if (!line.is_object() || !line.value("refundCount", Json()).is_number() || numberOf(line, "refundCount") < 0)
            return QStringLiteral("A refunded line is not valid");
        const auto ordered = left.find(keyOf(line));
        if (ordered == left.end())
            return QStringLiteral("The order has no such line");
        ordered->second -= takeOutMilli(numberOf(line, "refundCount"));
        if (ordered->second < 0)
            return QStringLiteral("More of a line than was ordered");
    }
    // Lines the body leaves out keep their quantity here and make this false. On a refusal the
    // flag is not written at all, so callers set it to false beforehand.
    allBack = std::all_of(left.begin(), left.end(), [](const auto& l) { return l.second <= 0; });
    return std::nullopt;
}

// A returned line's tax: what its taxes on top gave back (those in the price add nothing).
qint64 takeOutReturnedTaxCents(const Json& line)
{
    // Summed in whole cents so that adding many small taxes gathers no rounding error. A tax
    // without a commodityRate counts as charged on top.
    qint64 cents = 0;
    for (const Json& tax : line.value("taxList", Json::array()))
        if (tax.is_object() && tax.value("commodityRate", Json()) != 1)
            cents += demo::toCents(numberOf(tax, "rateAmount"));
    return cents;
}

// The ordered line a returned line is of: the same goods and add-on group.
Json takeOutSoldLine(const Json& order, const Json& returned)
{
    // The first match wins. Without one the result is an empty object rather than null, because
    // the caller goes on to use value() on it, and that throws on null.
    for (const Json& line : order.value("detailList", Json::array()))
        if (line.is_object() && line.value("commodityId", Json()) == returned.value("commodityId", Json())
            && line.value("addMaterialId", Json()) == returned.value("addMaterialId", Json()))
            return line;
    return Json::object();
}

// The refund's record as the order pages read it: each line at the quantity returned, at the
// unit prices it was sold at, with its totals for that quantity and the tax it gave back; and
// the refund's own amounts, not the sale's: what it gave back, the delivery fee only when all
// went back, and its tax. Taxes the till sends on the lines are taxes charged on top; lines
// without them gave back the tax their prices held (all of the order's when all went back).
void keepReturnedLines(Json& listed, const Json& order, const Json& saved, const Json& body, bool allBack)
{
    // `listed` arrives as a copy of the sale, so whatever is not overwritten or erased here stays
    // as it was on the sale.
    Json lines = Json::array();
    qint64 onTopCents = 0;
    qint64 heldCents = 0;
    bool linesTaxed = false;
    for (Json line : saved.value("detailList", Json::array())) {
        if (!line.is_object())
            continue;
        const Json sold = takeOutSoldLine(order, line);
        const double count = numberOf(line, "refundCount");
        // The sale's unit prices replace those in the saved line, but only where the sale has a
        // number; otherwise the saved price stays.
        for (const char* price : {"price", "discountPrice"})
            if (sold.value(price, Json()).is_number())
                line[price] = sold[price];
        line["count"] = count;
        line["originalNumber"] = count;
        line["totalPrice"] = roundCents(numberOf(line, "price") * count);
        line["newTotalPrice"] = roundCents(numberOf(line, "discountPrice") * count);
        qint64 tax = 0;
        // With a tax list the line's tax is the sum of its amounts. Without one it is the sold
        // line's tax in proportion: 1.00 of tax on 3 sold, with 2 returned, gives 67 cents. The
        // test on the ordered count keeps the division from running on zero.
        if (line.value("taxList", Json()).is_array()) {
            linesTaxed = true;
            tax = takeOutReturnedTaxCents(line);
            onTopCents += tax;
        } else if (const double ordered = numberOf(sold, "count"); ordered > 0) {
            tax = std::llround(double(demo::toCents(numberOf(sold, "rateAmount"))) * count / ordered);
            heldCents += tax;
        }
        line["rateAmount"] = double(tax) / 100.0;
        lines.push_back(std::move(line));
    }
    listed["detailList"] = std::move(lines);
    // A whole return takes the order's own tax because rounded shares can drift: a line of 2 with
    // 0.05 tax, returned as two lines of 1, gives 3 + 3 = 6 cents instead of 5.
    const qint64 heldByOrder = allBack ? demo::toCents(numberOf(order, "rateAmount")) : heldCents;
    const qint64 given = demo::toCents(numberOf(body, "rateAmount"));
    // Tax lists on the lines win even if they add up to zero; next comes a positive tax sent in
    // the body, and last the tax worked out from the sale.
    listed["rateAmount"] = double(linesTaxed ? onTopCents : given > 0 ? given : heldByOrder) / 100.0;
    const double amount = numberOf(body, "refundAmount");
    listed["totalPrice"] = body.value("totalPrice", Json(amount));
    listed["sendAmount"] = allBack ? order.value("sendAmount", Json(0.0)) : Json(0.0);
    // Stored value as the refund moved it; the sale's points and coupon stay with the sale.
    for (const char* key : {"givenBalance", "balanceDeduction"})
        listed[key] = body.value(key, Json());
    // Erasing a key that is absent does nothing, so orders without a member go through the same
    // loop.
    for (const char* key :
         {"pointDeduction", "pointDeductionAmount", "couponId", "couponName", "couponAmount", "point", "addPoint"})
        listed.erase(key);
}

// How an order is served: a mall order's meal code, pick-up time and receiver, a table order's
// table and way of dining.
void serveTakeOutOrder(Json& order, std::optional<qint64> sendType, std::optional<qint64> dinnerType,
                       const QDateTime& created)
{
    // The id must already be in the order: the meal code and the table name are both derived from
    // it.
    const qint64 id = idOf(order["id"]);
    if (idOf(order["orderSource"]) == 6) {
        order["sendType"] = sendType ? Json(*sendType) : Json();
        // The last three digits of the id, padded with zeros: id 7045 gives A045. Codes repeat
        // after a thousand ids.
        order["mealCode"] = takeOutText(QStringLiteral("A%1").arg(id % 1000, 3, 10, QLatin1Char('0')));
        // Send type 0 gets 40 minutes and the others 20. An empty optional does not equal 0, so an
        // order without a send type also gets 20.
        const int wait = sendType == 0 ? 40 : 20;
        order["offlineField"]
            = Json{{"orderId", id},
                   {"pickUpDate", takeOutText(created.addSecs(60 * wait).toString(QStringLiteral("yyyy-MM-dd HH:mm")))},
                   {"reservedMobile", "13700001234"}};
        if (sendType == 0) {
            order["sendUserName"] = "Ms Tan";
            order["sendPhone"] = "13700001234";
            order["sendAddress"] = "22 Harbour Road, ";
            order["homeNumber"] = "Flat 5B";
        }
        order["remarks"] = sendType == 0 ? "Please ring the bell" : "";
    } else {
        // The remainder spreads the orders over T3 to T11: id 20 leaves 2 and gives T5.
        order["deskName"] = takeOutText(QStringLiteral("T%1").arg(3 + id % 9));
        // Null stands for "not given", since 0 is a way of dining in its own right.
        order["dinnerType"] = dinnerType ? Json(*dinnerType) : Json();
    }
}

} // namespace

// One seeded order: state, source, way of serving, age and what was bought and how paid.
struct DemoTakeOutOrders::Seed {
    // Seeds are written as positional lists in addSeeds and makeNewOrder, so moving a field
    // changes their meaning; a new one belongs at the end with a default.
    qint64 status;
    qint64 source;
    std::optional<qint64> sendType;
    std::optional<qint64> dinnerType;
    int minutesAgo;
    int customer; // index into kTakeOutCustomers, -1 none
    // makeOrder treats a value other than 1, 2 or 3 as basket 0.
    int basket; // 0 coffee and pastry, 1 milk tea with add-ons, 2 taxed drinks, 3 two teas sharing pearls
    qint64 payWay = 3;
    // Puts 10.00 of the paid amount on the gift balance and the rest on the main balance, and sets
    // pay way 5 over the one given above.
    bool storedWithGift = false;
    // Splits the payment in two, 10.00 from stored value and the rest by another way; payWay
    // itself stays as given.
    bool combined = false;
    bool refundFail = false;
    bool taxOnTop = false; // the goods' taxes were charged on top of their prices
};

// An empty clock falls back to the system time. The goods and the clock must be set before the
// body runs, because addSeeds prices its lines from the one and dates its orders by the other.
DemoTakeOutOrders::DemoTakeOutOrders(const Json& catalogue, Now now)
    : _goods(catalogue.value("goods", Json::array()))
    , _now(now ? std::move(now) : Now([] { return QDateTime::currentDateTime(); }))
{
    addSeeds();
}

// The serial runs on across days instead of restarting, so the numbers stay distinct whichever day
// is put in. Four digits is a minimum width: 12 becomes 0012, while 10000 keeps its five digits.
QString DemoTakeOutOrders::nextOrderNo(const QDateTime& at)
{
    return QStringLiteral("WM%1%2")
        .arg(at.toString(QStringLiteral("yyyyMMdd")))
        .arg(_nextSerial++, 4, 10, QLatin1Char('0'));
}

// Builds one order line from the catalogue; both prices are per unit. Goods the catalogue lacks
// still give a line, named "Goods" and with null for the unknown fields.
Json DemoTakeOutOrders::goodsLine(qint64 goodsId, double count, double discountPrice) const
{
    Json goods = Json::object();
    // The loop does not stop at a match, so of two goods with the same id the later one is used.
    for (const Json& g : _goods)
        if (idOf(g.value("id", Json())) == goodsId)
            goods = g;
    const double price = numberOf(goods, "sellPrice");
    // The category is the child category where the goods have that key, otherwise the parent. The
    // main-line defaults set here are changed again by addAddOns for add-ons and for lines that
    // have them.
    Json line{{"commodityId", goodsId},
              {"categoryId", goods.value("childId", goods.value("parentId", Json()))},
              {"barcode", goods.value("barcode", Json())},
              {"name", goods.value("name", Json("Goods"))},
              {"count", count},
              {"originalNumber", count},
              {"specification", goods.value("spec", Json())},
              {"resUrl", goods.value("resUrl", Json(""))},
              {"type", goods.value("type", Json(1))},
              {"price", price},
              {"discountPrice", discountPrice},
              {"refundPrice", discountPrice},
              {"totalPrice", roundCents(price * count)},
              {"newTotalPrice", roundCents(discountPrice * count)},
              // A main line (kind 1) even without add-ons: the refund page offers main lines only.
              {"commodityType", 1},
              {"sunId", ""},
              {"returnTotalPrice", 0.0}};
    // Taxed goods carry their taxes with the amount of this line.
    if (goods.contains("taxList") && goods["taxList"].is_array()) {
        Json taxes = Json::array();
        double sum = 0;
        for (Json tax : goods["taxList"]) {
            // A tax in the price (commodityRate 1) is the part of it that the price holds.
            const bool inPrice = tax.value("commodityRate", Json()) == 1;
            const double rate = numberOf(tax, "rate");
            // For 22.00 at a rate of 10, a tax held in the price is 22 * 10 / 110 = 2.00, while
            // one on top is 22 * 10 / 100 = 2.20.
            const double amount = roundCents(discountPrice * count * rate / (inPrice ? 100.0 + rate : 100.0));
            tax["rateAmount"] = amount;
            if (!inPrice)
                sum += amount;
            taxes.push_back(tax);
        }
        line["taxList"] = taxes;
        // Taxes held in the price stay in the list but not in this sum, so a line with only such
        // taxes has a rateAmount of 0.
        line["rateAmount"] = roundCents(sum);
    }
    return line;
}

// Appends the add-on lines to `lines` and ties them to `main` through the group. The main line
// itself is not added: the caller inserts it afterwards, once it carries its group and links.
void DemoTakeOutOrders::addAddOns(Json& lines, Json& main, const char* group,
                                  std::initializer_list<std::pair<qint64, double>> addOns)
{
    Json links = Json::array();
    const double count = numberOf(main, "count");
    for (const auto& [goodsId, perUnit] : addOns) {
        Json addOn = goodsLine(goodsId, perUnit * count, 0);
        addOn["discountPrice"] = addOn["price"];
        addOn["refundPrice"] = addOn["price"];
        // Kind 2 marks the line as an add-on. It loses "sunId", because the links to add-ons sit
        // on the main line.
        addOn["commodityType"] = 2;
        addOn.erase("sunId");
        addOn["addMaterialId"] = group;
        // The link holds the quantity per unit of the main line, while the add-on line holds the
        // total: one portion each for 2 teas is commodityNum 1 here and count 2 there.
        links.push_back(Json{{"commodityId", goodsId},
                             {"name", addOn["name"]},
                             {"commodityNum", perUnit},
                             {"sellPrice", addOn["price"]},
                             {"addMaterialId", group}});
        lines.push_back(addOn);
    }
    main["commodityType"] = 1;
    main["addMaterialId"] = group;
    // The links are stored as JSON text, not as an array, so a reader has to parse this field
    // again.
    main["sunId"] = links.dump();
}

// Builds an order and uses up an id and a serial, but does not store it; addSeeds and makeNewOrder
// put it into the list. The clock time comes from the caller, so that seeds can be dated back.
Json DemoTakeOutOrders::makeOrder(const Seed& seed, const QDateTime& created)
{
    Json lines = Json::array();
    if (seed.basket == 1) {
        Json tea = goodsLine(2001, 2, 15);
        tea["wayValueName"] = "Half sugar, Less ice";
        // _nextId is read here and only advanced further down, so the group carries the id this
        // order is about to get and differs between orders.
        const std::string group = "AM" + std::to_string(_nextId);
        addAddOns(lines, tea, group.c_str(), {{2101, 1}, {2102, 1}});
        // Inserted in front after the add-ons were appended, so the main line comes before them;
        // the second tea then follows without a group.
        lines.insert(lines.begin(), tea);
        lines.push_back(goodsLine(2003, 1, 14));
    } else if (seed.basket == 3) {
        // One line of two portions of pearls named by both teas.
        Json medium = goodsLine(2001, 1, 15);
        Json jasmine = goodsLine(2003, 1, 14);
        const std::string group = "AM" + std::to_string(_nextId);
        addAddOns(lines, medium, group.c_str(), {{2101, 1}});
        // addAddOns counted one portion for one tea, so the quantity and totals are raised to 2 by
        // hand, one portion for each tea. The reference points into `lines`, so this must be done
        // before the insertions below.
        Json& pearls = lines.back();
        pearls["count"] = 2;
        pearls["originalNumber"] = 2;
        pearls["totalPrice"] = roundCents(numberOf(pearls, "price") * 2);
        pearls["newTotalPrice"] = pearls["totalPrice"];
        jasmine["commodityType"] = 1;
        jasmine["addMaterialId"] = group;
        // Both teas carry the same group and the same links, which is what makes the single line
        // of pearls belong to both.
        jasmine["sunId"] = medium["sunId"];
        lines.insert(lines.begin(), jasmine);
        lines.insert(lines.begin(), medium);
    } else if (seed.basket == 2) {
        lines.push_back(goodsLine(1002, 1, 22));
        lines.push_back(goodsLine(4002, 2, 5.5));
    } else {
        lines.push_back(goodsLine(1002, 2, 20));
        lines.push_back(goodsLine(3001, 1, 9.5));
    }
    double listTotal = 0, paidGoods = 0, tax = 0;
    // Basket 0 comes to 2 * 20 + 9.5 = 49.50 in paid goods. The list total uses the undiscounted
    // prices instead, and the tax is kept apart because it is not always part of what was paid.
    for (const Json& l : lines) {
        listTotal += numberOf(l, "price") * numberOf(l, "count");
        paidGoods += numberOf(l, "discountPrice") * numberOf(l, "count");
        tax += numberOf(l, "rateAmount");
    }
    const bool mall = seed.source == 6;
    // Only a mall order with send type 0 pays the delivery fee.
    const double fee = mall && seed.sendType == 0 ? 5.0 : 0.0;
    const qint64 id = _nextId++;
    const QString orderNo = nextOrderNo(created);
    Json order{{"id", id},
               {"shopId", kShopId},
               {"orderNo", takeOutText(orderNo)},
               {"orderType", 1},
               {"status", seed.status},
               {"orderSource", seed.source},
               {"isPay", seed.status == 1 ? 0 : 1},
               {"isRead", true},
               {"payWay", seed.payWay},
               {"createTime", takeOutText(created.toString(QLatin1String(kTakeOutStamp)))},
               {"totalPrice", roundCents(listTotal + fee)},
               {"sendAmount", fee},
               {"rateAmount", roundCents(tax)},
               {"detailList", lines},
               {"isReceipt", _receipt == 1 ? 1 : 0}};
    // The tax is recorded in rateAmount either way, but is added to the amount paid only if it was
    // charged on top.
    double paid = paidGoods + fee + (seed.taxOnTop ? tax : 0.0);
    if (seed.customer >= 0) {
        const TakeOutCustomer& c = kTakeOutCustomers[seed.customer];
        order["memberId"] = c.memberId;
        order["memberName"] = c.name;
        order["customerPhone"] = c.phone;
        order["pointDeduction"] = 100;
        order["pointDeductionAmount"] = 1.0;
        paid -= 1.0;
        // Points are earned on what is paid after the deduction, in whole units: basket 0
        // delivered is 49.50 + 5.00 - 1.00 = 53.50 and earns 53.
        order["point"] = qint64(std::floor(paid));
    } else {
        order["customerPhone"] = "13700001234";
    }
    // Rounded before the splits below, so that the parts add up to the stored amount: 48.50
    // becomes 38.50 of balance and 10.00 of gift.
    paid = roundCents(paid);
    order["paidAmount"] = paid;
    order["payAmount"] = paid;
    if (seed.storedWithGift) {
        order["payWay"] = 5;
        order["balanceDeduction"] = roundCents(paid - 10.0);
        order["givenBalance"] = 10.0;
    }
    // The two shares add up to the paid amount, and balanceDeduction repeats the 10.00 share that
    // came from stored value.
    if (seed.combined) {
        order["isTogether"] = true;
        order["togetherWay"] = 5;
        order["togetherAmount"] = 10.0;
        order["togetherWayRe"] = 3;
        order["togetherAmountRe"] = roundCents(paid - 10.0);
        order["balanceDeduction"] = 10.0;
        order["givenBalance"] = 0.0;
    }
    if (seed.refundFail) {
        // The refund to the paying channel was tried for the whole order and failed.
        order["refundFail"] = true;
        // This is the amount that was tried, not money given back. Code reading refundAmount has
        // to look at refundFail first, as refundRefusal does.
        order["refundAmount"] = paid;
        order["refundDesc"] = "The customer's payment account can no longer take refunds";
    }
    // Comes after the order is built, because it reads the id and the source from it.
    serveTakeOutOrder(order, seed.sendType, seed.dinnerType, created);
    return order;
}

void DemoTakeOutOrders::addSeeds()
{
    // Completed orders to refund: a scan-to-order table order paid by WeChat with add-ons on
    // its tea (by goods), yesterday's self-pickup paid by stored value with a gift share, and
    // the rest by mobile payment (any of them in cash too). Two refunds to the paying channel
    // have failed: one waiting for pick-up, one closed as failed (cash is then paid out).
    // Yesterday's two last self-pickups: two teas sharing one line of pearls, and taxed drinks
    // whose taxes were charged on top.
    const Seed seeds[] = {
        {2, 6, 1, std::nullopt, 4, -1, 1},
        {11, 6, 0, std::nullopt, 12, 0, 0},
        {10, 6, 1, std::nullopt, 25, 0, 1, 3, false, true},
        {9, 6, 0, std::nullopt, 35, 1, 2},
        {5, 5, std::nullopt, 0, 50, 0, 1},
        {5, 5, std::nullopt, 1, 70, -1, 2},
        {3, 6, 0, std::nullopt, 95, -1, 0},
        {1, 6, 0, std::nullopt, 110, -1, 0},
        {5, 6, 2, std::nullopt, 60 * 24 + 30, 1, 1},
        {5, 6, 3, std::nullopt, 60 * 24 + 90, -1, 2},
        {4, 6, 1, std::nullopt, 60 * 24 + 200, -1, 0},
        {8, 6, 0, std::nullopt, 60 * 48 + 40, 0, 1, 3, false, false, true},
        {6, 6, 1, std::nullopt, 60 * 48 + 100, -1, 0},
        {12, 6, 0, std::nullopt, 60 * 72 + 10, -1, 2},
        {5, 6, 0, std::nullopt, 60 * 72 + 60, 1, 0, 4},
        {5, 6, 1, std::nullopt, 60 * 24 + 120, 0, 0, 5, true},
        {10, 6, 1, std::nullopt, 40, -1, 0, 4, false, false, true},
        {5, 6, 1, std::nullopt, 60 * 24 + 300, -1, 3},
        {5, 6, 1, std::nullopt, 60 * 24 + 360, -1, 2, 3, false, false, false, true},
    };
    // Read once, so that the ages of the seeds are all counted from the same moment.
    const QDateTime now = _now();
    for (const Seed& seed : seeds)
        _orders.push_back(makeOrder(seed, now.addSecs(-60 * seed.minutesAgo)));
    // A whole refund of the Alipay delivery of three days ago, listed as its own refund order.
    Json& refunded = *std::find_if(_orders.begin(), _orders.end(),
                                   [](const Json& o) { return idOf(o["status"]) == 5 && idOf(o["payWay"]) == 4; });
    // The search expects the seeds to hold an order in state 5 with pay way 4, and its result is
    // used without a check. Keep such a seed when changing the list.
    refunded["isRefund"] = 1;
    refunded["refundAmount"] = refunded["paidAmount"];
    // Copied after the sale is marked, so the refund order carries the amount too. The sale is not
    // read again after the push_back below, which may move the orders.
    Json refund = refunded;
    refund["id"] = _nextId++;
    refund["status"] = 7;
    refund["originalOrderNo"] = refunded["orderNo"];
    // The sale is 73 hours old (72 * 60 + 60 minutes), so at 70 hours the refund falls three hours
    // after it.
    refund["orderNo"] = takeOutText(nextOrderNo(now.addSecs(-60 * 60 * 70)));
    refund["createTime"] = takeOutText(now.addSecs(-60 * 60 * 70).toString(QLatin1String(kTakeOutStamp)));
    _orders.push_back(refund);
    // Newest first. Later orders and refunds are inserted at the front, which keeps this order
    // without sorting again.
    std::stable_sort(_orders.begin(), _orders.end(), [](const Json& a, const Json& b) {
        return a.value("createTime", std::string()) > b.value("createTime", std::string());
    });
}

// Adds one order dated now. A table order starts in state 5, as completed; a mall order starts in
// state 2, waiting to be accepted, unless the shop accepts by itself.
QString DemoTakeOutOrders::makeNewOrder(qint64 source, std::optional<qint64> sendType)
{
    Seed seed{2, source, std::nullopt, std::nullopt, 0, -1, 0};
    if (source == 5) {
        seed.status = 5;
        // Alternates between 0 and 1 with the number of orders that have arrived.
        seed.dinnerType = _arrived % 2;
        seed.basket = 2;
    } else {
        seed.sendType = sendType.value_or(0);
        // A shop that accepts by itself has the order accepted already.
        if (_receipt == 1)
            seed.status = seed.sendType == 0 ? 11 : 10;
        seed.basket = seed.sendType == 0 ? 0 : 1;
        // The first of every three arrivals is given to the first known customer, if it is a mall
        // order; the others have no member.
        seed.customer = _arrived % 3 == 0 ? 0 : -1;
    }
    Json order = makeOrder(seed, _now());
    // makeOrder marks orders as read, which suits the seeds; a new one must be unread to show up
    // in a list asked for with isRead=false.
    order["isRead"] = false;
    const QString orderNo = takeOutString(order, "orderNo");
    _orders.insert(_orders.begin(), order);
    // Raised only after the order is built, since the choices above depend on it. Orders made
    // through the demo request count as well and so move the rotation in arriveWhenDue.
    ++_arrived;
    return orderNo;
}

// Moves waiting orders (state 2) that are older than the time-out to state 3. There is no timer:
// answer() calls this before it handles an order request, so a late accept already finds state 3
// and is refused.
void DemoTakeOutOrders::expireWaiting()
{
    const QString limit = _now().addSecs(-60 * kTimeOutMinutes).toString(QLatin1String(kTakeOutStamp));
    for (Json& order : _orders)
        if (idOf(order.value("status", Json())) == 2 && takeOutString(order, "createTime") < limit)
            order["status"] = 3;
}

void DemoTakeOutOrders::arriveWhenDue()
{
    const QDateTime now = _now();
    const bool first = !_lastArrival.isValid();
    // The first call always brings an order. After that an interval of zero or less brings none,
    // and a long pause brings just one, however many intervals have passed.
    if (!first && (_everySeconds <= 0 || _lastArrival.secsTo(now) < _everySeconds))
        return;
    _lastArrival = now;
    // Takes turns between a mall delivery, a self-pickup and a table order.
    switch (_arrived % 3) {
    case 0: makeNewOrder(6, 0); break;
    case 1: makeNewOrder(6, 1); break;
    default: makeNewOrder(5, std::nullopt); break;
    }
}

Json DemoTakeOutOrders::listPage(const Query& query, qint64 shopId)
{
    const QString isRead = query.value(QStringLiteral("isRead"));
    // Asking for unread orders is what makes new ones arrive, and it happens before the rows are
    // gathered, so a new order can be in this same answer.
    if (isRead == QLatin1String("false"))
        arriveWhenDue();
    const QString sources = query.value(QStringLiteral("orderSourceList"));
    const QString statuses = query.value(QStringLiteral("statusList"));
    const QString status = query.value(QStringLiteral("status"));
    const QString isPay = query.value(QStringLiteral("isPay"));
    const QString from = query.value(QStringLiteral("searchStartTime"));
    const QString to = query.value(QStringLiteral("searchEndTime"));
    const QString orderNo = query.value(QStringLiteral("orderNo"));
    Json rows = Json::array();
    for (const Json& o : _orders) {
        const QString created = takeOutString(o, "createTime");
        const bool read = o.value("isRead", true);
        // Empty filters let an order pass, and the others must all hold. The time bounds are
        // inclusive and compared as text, so they need the form of the stored stamp; an end bound
        // with the day alone sorts before each time of that day and shuts it out.
        if (idOf(o.value("shopId", Json())) != shopId || !takeOutListed(sources, idOf(o["orderSource"]))
            || !takeOutListed(statuses, idOf(o["status"]))
            || (!status.isEmpty() && status.toLongLong() != idOf(o["status"]))
            || (!isPay.isEmpty() && isPay.toLongLong() != idOf(o.value("isPay", Json(1))))
            || (!from.isEmpty() && created < from) || (!to.isEmpty() && created > to)
            || (!orderNo.isEmpty() && !takeOutString(o, "orderNo").contains(orderNo))
            || (isRead == QLatin1String("false") && read) || (isRead == QLatin1String("true") && !read))
            continue;
        // Rows carry a fixed set of fields, with null where the order has none, and leave out the
        // goods lines; those come with getOrderInfo.
        Json row = Json::object();
        for (const char* key : {"shopId", "id", "status", "orderNo", "paidAmount", "createTime", "customerPhone",
                                "isRead", "sendType", "dinnerType", "orderSource", "deskName", "mealCode"})
            row[key] = o.value(key, Json());
        rows.push_back(row);
    }
    // At least 1, because the page count below divides by it; without a size a page has 20 rows.
    const qint64 size = std::max<qint64>(1, query.contains(QStringLiteral("size")) ? demo::queryId(query, "size") : 20);
    const qint64 page = std::max<qint64>(1, demo::queryId(query, "page"));
    Json content = Json::array();
    // Page 2 at 20 a page covers rows 20 to 39; a page past the end gives empty content with the
    // totals still filled in.
    for (qint64 i = (page - 1) * size; i < qint64(rows.size()) && i < page * size; ++i)
        content.push_back(rows[size_t(i)]);
    const qint64 total = qint64(rows.size());
    // Rounds up: 41 rows at 20 a page give (41 + 19) / 20 = 3 pages, and no rows give 0.
    return Json{{"totalSizes", total}, {"totalPages", (total + size - 1) / size}, {"content", content}};
}

// The pointer leads into the order list itself, so changes through it are kept, and it must be
// dropped once an order is inserted.
Json* DemoTakeOutOrders::findByNo(const QString& orderNo)
{
    for (Json& o : _orders)
        if (takeOutString(o, "orderNo") == orderNo)
            return &o;
    return nullptr;
}

Json* DemoTakeOutOrders::findById(qint64 id)
{
    for (Json& o : _orders)
        if (idOf(o.value("id", Json())) == id)
            return &o;
    return nullptr;
}

DemoReply DemoTakeOutOrders::step(const QByteArray& method, const QString& path, const Query& query)
{
    // Each step: the state it starts from, the state it leads to; repeating a step that is done
    // answers success and changes nothing.
    Json* order = nullptr;
    qint64 from = 0;
    qint64 to = 0;
    if (path == QLatin1String("OrderOffline/take-out-food-order-accept-or-refuse")) {
        order = findByNo(query.value(QStringLiteral("orderNo")));
        const qint64 opt = demo::queryId(query, "optState");
        if (opt != 1 && opt != 2)
            return fail(QStringLiteral("optState must be 1 (accept) or 2 (refuse)"));
        from = 2;
        // Accepting leads to 11 for a delivery and to 10 for the other ways. A missing order is
        // let through here and reported below, together with those of the other steps.
        if (order)
            to = opt == 2 ? 4 : (order->value("sendType", Json()) == 0 ? 11 : 10);
    } else if (path == QLatin1String("OrderOffline/user-pick-up-goods")) {
        order = findByNo(query.value(QStringLiteral("orderNo")));
        from = 10;
        to = 5;
    } else if (path == QLatin1String("OrderOffline/sendOrder") && method == "PUT") {
        order = findById(demo::queryId(query, "orderId"));
        from = 11;
        to = 9;
    } else {
        // answer() sends just receiptOrder here, the last step of a delivery: from under way (9)
        // to completed (5).
        order = findById(demo::queryId(query, "orderId"));
        from = 9;
        to = 5;
    }
    if (!order)
        return fail(QStringLiteral("Order not found"));
    const qint64 status = idOf(order->value("status", Json()));
    // Tested before the start state, since after a successful step the order is no longer in it
    // and a repeat would otherwise be refused.
    if (status == to)
        return DemoReply{200, ok()};
    if (status != from)
        return fail(takeOutRefusal(status));
    (*order)["status"] = to;
    // An accepted order records who handled it; a refused one does not.
    if (from == 2 && to != 4)
        (*order)["operation"] = "Lin Xiaoyu";
    return DemoReply{200, ok()};
}

// Returns the reason a refund is not allowed, or nothing if it may go ahead. It changes nothing,
// so refund() can call it before touching the order or using up an id.
std::optional<QString> DemoTakeOutOrders::refundRefusal(const Json& order, const Json& body)
{
    if (!takeOutString(order, "originalOrderNo").isEmpty())
        return QStringLiteral("A refund order cannot be refunded");
    // refund() sets this mark for a part refund as well, so an order can be refunded once, even if
    // some of its goods were kept.
    if (idOf(order.value("isRefund", Json())) == 1)
        return QStringLiteral("The order has already been refunded");
    const qint64 status = idOf(order.value("status", Json()));
    // A failed refund can be tried again whatever state the order is in.
    if (status != 5 && status != 10 && order.value("refundFail", Json()) != true)
        return QStringLiteral("The order cannot be refunded in its state");
    const Json amount = body.value("refundAmount", Json());
    if (!amount.is_number() || demo::toCents(amount.get<double>()) <= 0)
        return QStringLiteral("Refund incomplete");
    // Amounts are compared in whole cents, since doubles for the same price can differ in their
    // last digits.
    const qint64 asked = demo::toCents(amount.get<double>());
    const qint64 paid = demo::toCents(numberOf(order, "paidAmount"));
    if (asked > paid)
        return QStringLiteral("The refund is more than the order paid");
    bool allBack = false;
    if (std::optional<QString> line = takeOutLineRefusal(order, body, allBack))
        return line;
    // What is left: a failed refund gave nothing back, and the delivery fee goes back only
    // with the last of the goods.
    const qint64 refunded
        = order.value("refundFail", Json()) == true ? 0 : demo::toCents(numberOf(order, "refundAmount"));
    const qint64 fee = allBack ? 0 : demo::toCents(numberOf(order, "sendAmount"));
    // For an order paid 53.50 with a 5.00 delivery fee, a return of part of the goods can give
    // back at most 48.50; with all the goods it can reach 53.50.
    if (asked > paid - refunded - fee)
        return QStringLiteral("The refund is more than is left of the order");
    // The pay way and the stored value, as for the till's own sales; a failed refund gave
    // nothing back.
    Json ruled = order;
    // Removed from a copy, so the order keeps its record of the failed attempt until refund()
    // replaces it.
    if (order.value("refundFail", Json()) == true)
        ruled.erase("refundAmount");
    return demorefundrules::refusal(ruled, body);
}

DemoReply DemoTakeOutOrders::refund(Json& order, const Json& body)
{
    const QString key = demo::sentBodyKey(body);
    // A repeated request gets the first record back. This has to come before the checks, which
    // would now refuse it as already refunded.
    if (const auto found = _refunds.constFind(key); found != _refunds.constEnd())
        return DemoReply{200, ok(*found)};
    if (const std::optional<QString> refused = refundRefusal(order, body))
        return fail(*refused);
    const double amount = numberOf(body, "refundAmount");
    bool allBack = false;
    // The lines have passed in refundRefusal already; this call is made for allBack, and its
    // result is not needed.
    takeOutLineRefusal(order, body, allBack);
    const Json saved = demorefundrules::returnOf(body, order, _nextId++, _nextLineId);
    order["isRefund"] = 1;
    order["refundAmount"] = amount;
    // Set to false rather than removed: stopRefund takes state 7 with a false mark as done, so a
    // stop sent after a full refund still answers success.
    if (order.contains("refundFail"))
        order["refundFail"] = false;
    // Only a refund of the whole amount moves the sale to state 7. After a part refund it keeps
    // its state and is told apart by isRefund.
    if (demo::toCents(amount) == demo::toCents(numberOf(order, "paidAmount")))
        order["status"] = 7;
    // The listed refund starts as a copy of the sale, which brings along the shop, source and
    // customer; the fields that differ are then replaced one by one.
    Json listed = order;
    listed["id"] = saved["id"];
    listed["orderNo"] = saved["orderNo"];
    listed["status"] = 7;
    listed["originalOrderNo"] = order["orderNo"];
    listed["refundAmount"] = amount;
    listed["paidAmount"] = amount;
    listed["payAmount"] = amount;
    listed["payWay"] = body.value("payWay", order.value("payWay", Json()));
    listed["createTime"] = takeOutText(_now().toString(QLatin1String(kTakeOutStamp)));
    keepReturnedLines(listed, order, saved, body, allBack);
    listed["isRead"] = true;
    // Copied from the sale, these would mark the refund order itself as refunded or failed.
    for (const char* mark : {"isRefund", "refundFail", "refundDesc"})
        listed.erase(mark);
    // Runs while `order` still points at the sale, so the callback must not cause an insertion
    // into the order list.
    if (_onRefunded)
        _onRefunded(order, saved);
    _refunds.insert(key, saved);
    // Last: the insertion moves the orders, `order` among them.
    _orders.insert(_orders.begin(), listed);
    return DemoReply{200, ok(saved)};
}

Json DemoTakeOutOrders::refundsOf(const QString& orderNo) const
{
    std::vector<Json> found;
    for (const Json& saved : _refunds)
        if (takeOutString(saved, "originalOrderNo") == orderNo)
            found.push_back(saved);
    // The records are kept by request, not by time; sorting by id puts them in the order they were
    // booked. Without refunds the result is an empty array, not null.
    std::sort(found.begin(), found.end(),
              [](const Json& a, const Json& b) { return idOf(a.value("id", Json())) < idOf(b.value("id", Json())); });
    return Json(found);
}

DemoReply DemoTakeOutOrders::stopRefund(const Query& query)
{
    Json* order = findByNo(query.value(QStringLiteral("refundOrderNo")));
    if (!order)
        return fail(QStringLiteral("Order not found"));
    // Stopped already (it stays refunded, "refundFail" false): answered as done.
    if (idOf(order->value("status", Json())) == 7 && order->value("refundFail", Json()) == false)
        return DemoReply{200, ok()};
    // Checked after the repeat case above, so just an order whose refund is still marked as failed
    // goes on.
    if (order->value("refundFail", Json()) != true)
        return fail(QStringLiteral("The order has no failed refund to stop"));
    // The failed refund is stopped; the till pays the money out in cash.
    (*order)["status"] = 7;
    (*order)["refundFail"] = false;
    (*order)["isRefund"] = 1;
    if (!order->value("refundAmount", Json()).is_number())
        (*order)["refundAmount"] = order->value("paidAmount", Json(0.0));
    // Unlike refund(), this books no record and lists no refund order, so the callback is the only
    // notice given outside.
    if (_onStopped)
        _onStopped(*order);
    return DemoReply{200, ok()};
}

// An empty result means the request is not handled here and the caller may try elsewhere, whereas
// a failure is a final answer.
std::optional<DemoReply> DemoTakeOutOrders::answer(const QByteArray& method, const QString& path, const Query& query,
                                                   const Json& body, qint64 shopId)
{
    // Switched by the settings request below: the answer is then a success that carries no
    // settings.
    if (path == QLatin1String("wechat/getMiniproparmSetting") && _settingsWithoutData)
        return DemoReply{200, ok()};
    if (path == QLatin1String("wechat/getMiniproparmSetting"))
        return DemoReply{200,
                         ok(Json{{"timeOut", kTimeOutMinutes},
                                 {"receipt", _receipt},
                                 {"date", std::to_string(_now().toMSecsSinceEpoch())},
                                 {"sendType", 1},
                                 {"sendSettingShop", 1},
                                 {"sendSettingUser", 0}})};
    if (path == QLatin1String("/demo/takeout/new") && method == "POST") {
        // Without a source the order is a mall order. A null send type counts as not given, and
        // makeNewOrder then takes 0.
        const qint64 source = body.is_object() && body.contains("source") ? idOf(body["source"]) : 6;
        if (source != 5 && source != 6)
            return fail(QStringLiteral("source must be 5 or 6"));
        std::optional<qint64> sendType;
        if (body.is_object() && body.contains("sendType") && !body["sendType"].is_null())
            sendType = idOf(body["sendType"]);
        return DemoReply{200, Json{{"orderNo", takeOutText(makeNewOrder(source, sendType))}}};
    }
    if (path == QLatin1String("/demo/takeout/settings") && method == "POST") {
        // The type is checked first because get<bool>() throws on anything but a boolean.
        if (!body.is_object() || !body.value("withoutData", Json()).is_boolean())
            return fail(QStringLiteral("withoutData must be true or false"));
        _settingsWithoutData = body["withoutData"].get<bool>();
        return DemoReply{200, Json{{"withoutData", _settingsWithoutData}}};
    }
    if (!path.startsWith(QLatin1String("OrderOffline/")))
        return std::nullopt;
    // Comes before the routes below, so lists, details and steps see overdue orders as already
    // closed.
    expireWaiting();
    if (path == QLatin1String("OrderOffline/smallList"))
        return DemoReply{200, ok(listPage(query, shopId))};
    if (path == QLatin1String("OrderOffline/refund") && method == "POST") {
        // A body that is not an object leads to the same result as an unknown number: the request
        // is passed on, not failed.
        Json* order = body.is_object() ? findByNo(takeOutString(body, "originalOrderNo")) : nullptr;
        // Not an online order: the till's own orders are refunded elsewhere.
        if (!order)
            return std::nullopt;
        return refund(*order, body);
    }
    if (path == QLatin1String("OrderOffline/take-out-food-stop-refund-order"))
        return stopRefund(query);
    if (path == QLatin1String("OrderOffline/getOrderInfo")) {
        const Json* order = findByNo(query.value(QStringLiteral("orderNo")));
        if (!order || idOf(order->value("shopId", Json())) != shopId)
            return std::nullopt; // not an online order: the order history may know it
        // The order's record lists its returns as they were booked: a till that lost the
        // answer of one finds it there.
        Json record = *order;
        // Added to the copy alone, so the stored order does not carry a list that the next refund
        // would make out of date.
        record["refundList"] = refundsOf(takeOutString(*order, "orderNo"));
        return DemoReply{200, ok(record)};
    }
    if (path == QLatin1String("OrderOffline/updateOrderReadStatus") && method == "PUT") {
        Json* order = findById(demo::queryId(query, "orderId"));
        if (!order)
            return fail(QStringLiteral("Order not found"));
        (*order)["isRead"] = true;
        return DemoReply{200, ok()};
    }
    if (path == QLatin1String("OrderOffline/take-out-food-order-accept-or-refuse")
        || path == QLatin1String("OrderOffline/user-pick-up-goods")
        || (method == "PUT"
            && (path == QLatin1String("OrderOffline/sendOrder") || path == QLatin1String("OrderOffline/receiptOrder"))))
        return step(method, path, query);
    return std::nullopt;
}
