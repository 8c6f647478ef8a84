/*
 * Builds the fixed sample orders the history starts with, dated relative to a given day. The line
 * helpers make goods lines with their amounts, Builder turns lines into an order with id, number
 * and totals, and history() then adjusts single fields to show a payment kind, an order type or a
 * return. Order matters: sale() derives the totals from the lines, so line amounts are changed
 * before it and order fields after it. References returned by Builder point into its growing array
 * and hold only until the next order is added.
 */
#include "DemoOrderSeeds.h"

#include "DemoReply.h"

#include <cmath>
#include <vector>

namespace demoorderseeds {

namespace {

constexpr qint64 kShopId = 101;
constexpr qint64 kMemberId = 5001;
const char* const kMemberPhone = "13900139000";

// A counted goods line sold at its list price unless sold is given.
Json line(qint64 goodsId, const char* name, double count, double price, double sold = -1, qint64 type = 1)
{
    // Any negative value means "not given"; a sold price of 0 is kept and makes a free line.
    if (sold < 0)
        sold = price;
    // The count must not be 0, as the average divides by it. Two units listed at 45.00 and sold at
    // 40.00 keep price 45.00 but get a total of 80.00 and an average of 40.00.
    const double total = demo::roundCents(count * sold);
    // What one unit came to, as a refund pays it back.
    const double average = demo::roundCents(total / count);
    return Json{{"commodityId", goodsId},
                {"name", name},
                {"count", count},
                {"originalNumber", count},
                {"price", price},
                {"discountPrice", sold},
                {"refundPrice", sold},
                {"averagePrice", average},
                {"type", type},
                {"commodityType", 1},
                {"totalPrice", total},
                {"newTotalPrice", total},
                {"unit", type == 2 ? "kg" : "pcs"}};
}

// An add-on line of a main line: count is the whole count (per unit x main count).
Json addOn(qint64 goodsId, const char* name, double count, double price, const char* materialId)
{
    // The materialId repeats the addMaterialId inside the main line's sunId text, which links the
    // two. One portion per cup on a line of two cups is passed as count 2.
    Json a = line(goodsId, name, count, price);
    a["commodityType"] = 2;
    a["addMaterialId"] = materialId;
    a["unit"] = "portion";
    return a;
}

class Builder {
public:
    Builder(const QDate& today, const QString& cashier) : _today(today), _cashier(cashier.toStdString()) { }

    // A paid sale of the till at day offset and time, with its lines; the amounts follow the
    // lines unless the order sets them.
    Json& sale(int dayOffset, const char* time, const std::vector<Json>& lines, qint64 payWay = 1)
    {
        Json o;
        const QDate day = _today.addDays(dayOffset);
        // Ids follow the order of the calls, not the order times. Inserting a sale in the middle
        // of history() therefore shifts the ids and numbers of those after it.
        const qint64 id = _nextId++;
        o["id"] = id;
        o["shopId"] = kShopId;
        // The number is the day plus the id's last four digits, padded with zeros: id 70001 ends
        // in 0001.
        o["orderNo"] = QStringLiteral("XS%1%2")
                           .arg(day.toString(QStringLiteral("yyyyMMdd")))
                           .arg(id % 10000, 4, 10, QLatin1Char('0'))
                           .toStdString();
        o["createTime"] = (day.toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time)).toStdString();
        o["createName"] = _cashier;
        // Rung up on the shop's other till: every record names the till it came from.
        o["macNo"] = "ZGVtby1jb3VudGVyLTI=";
        o["isOrder"] = true;
        o["orderType"] = 1;
        o["isPay"] = 1;
        o["status"] = 1;
        o["isRefund"] = 0;
        o["payWay"] = payWay;
        // Way 2 starts with paySoft 0; orders that need another value overwrite it afterwards.
        if (payWay == 2)
            o["paySoft"] = 0;
        o["detailList"] = Json::array();
        double total = 0;
        for (const Json& l : lines) {
            Json copy = l;
            copy["orderId"] = id;
            // The total adds up newTotalPrice, not count times price, so an amount overridden on a
            // line carries through to the order.
            total += copy["newTotalPrice"].get<double>();
            o["detailList"].push_back(copy);
        }
        total = demo::roundCents(total);
        o["totalPrice"] = total;
        o["paidAmount"] = total;
        // Starts as paid exactly, with no change due; cash() replaces both figures when more was
        // handed over.
        o["collection"] = total;
        o["changes"] = 0.0;
        o["discount"] = 0.0;
        o["priceReduce"] = 0.0;
        o["wipeZero"] = 0.0;
        o["pointDeductionAmount"] = 0.0;
        _orders.push_back(o);
        // The next push_back may move the array's elements, so finish with this reference before
        // calling sale() or returnOf() again.
        return _orders.back();
    }

    // The return of one line of sold at day offset and time, paid back by payWay: the sold
    // order's number with "TH" for "XS", amount given back.
    Json& returnOf(const Json& sold, int dayOffset, const char* time, const Json& returned, double amount,
                   qint64 payWay)
    {
        // Goes through sale(), which appends to the same array, so sold must not refer to an
        // element of it; callers pass a copy. The new order draws its own id, and its number ends
        // in those digits; originalOrderNo is what leads back to the sale.
        Json& refund = sale(dayOffset, time, {returned}, payWay);
        refund["isOrder"] = false;
        refund["orderNo"] = "TH" + refund["orderNo"].get<std::string>().substr(2);
        refund["originalOrderNo"] = sold["orderNo"];
        // Replaces the total sale() took from the line, which still has the full sold count: three
        // at 22.00 make 66.00 there, but one returned gives 22.00.
        refund["refundAmount"] = amount;
        refund["totalPrice"] = amount;
        refund["paidAmount"] = amount;
        refund["collection"] = 0.0;
        return refund;
    }

    // Points are stored as a number and as text, so 36 gives 36.0 and "36". The balance is a fixed
    // figure; an order that changes it must set memberBalance after this call.
    static void member(Json& o, double point)
    {
        o["memberId"] = kMemberId;
        o["customerPhone"] = kMemberPhone;
        o["point"] = point;
        o["addPoint"] = QString::number(point).toStdString();
        o["memberPoint"] = 1280.0;
        o["memberBalance"] = 230.5;
    }

    // Reads paidAmount, so it must follow any change to it. A first order of 45.50 paid with 50.00
    // gives 4.50 change.
    static void cash(Json& o, double received)
    {
        o["collection"] = received;
        o["changes"] = demo::roundCents(received - o["paidAmount"].get<double>());
    }

    Json orders() const { return _orders; }

private:
    QDate _today;
    std::string _cashier;
    qint64 _nextId = 70001;
    Json _orders = Json::array();
};

// Two cups at 18.00, so this line's amount is 36.00 without the toppings; those are charged
// through their own add-on lines. The sunId and wayValue fields hold JSON as text, not nested
// objects, and commodityNum there is per cup.
Json teaWithTwoAddOns()
{
    Json main = line(2002, "Pearl milk tea", 2, 18.0);
    main["sunId"]
        = R"([{"addMaterialId":"am-2101","commodityId":2101,"name":"Pearls","commodityNum":1,"sellPrice":2.0},)"
          R"({"addMaterialId":"am-2103","commodityId":2103,"name":"Coconut jelly","commodityNum":1,"sellPrice":2.5}])";
    main["note"] = "No ice";
    main["wayValue"]
        = R"([{"id":1,"wayId":1,"wayName":"Sugar","valueList":[{"id":11,"wayId":1,"valueId":11,"name":"Less sugar","isCheck":true}]}])";
    main["wayValueName"] = "Less sugar";
    return main;
}

} // namespace

Json history(const QDate& today, const QString& cashier)
{
    Builder b(today, cashier);

    // Today.
    Builder::cash(b.sale(0, "09:12:05", {line(1001, "Americano", 2, 18.0), line(3001, "Butter croissant", 1, 9.5)}),
                  50.0);
    b.sale(0, "09:40:31", {line(1002, "Caffe latte", 1, 22.0)}, 2);
    {
        Json& o
            = b.sale(0, "10:05:12", {line(1004, "Flat white", 1, 24.0), line(3002, "Blueberry muffin", 1, 12.0)}, 5);
        Builder::member(o, 36);
        // The two parts cover the total of 24.00 + 12.00: 30.00 from balanceDeduction and 6.00
        // from givenBalance.
        o["balanceDeduction"] = 30.0;
        o["givenBalance"] = 6.0;
    }
    {
        Json& o = b.sale(0, "10:30:48", {line(4005, "Drip coffee bags (10)", 2, 45.0)}, 6);
        // The commission is 1.5% of the 90.00 total.
        o["commission"] = 1.35;
        o["orderOfflineField"] = Json{{"bankName", "Harbour Bank"}};
    }
    // A counted line of 2 and 0.750 kg weighed for 4.99, paid in cash.
    {
        Json apples = line(5001, "Fuji apples", 0.75, 6.65, -1, 2);
        // Set before the sale is built, because sale() sums this field: 4.00 + 4.99 = 8.99,
        // leaving 1.01 change from 10.00.
        apples["newTotalPrice"] = 4.99;
        apples["totalPrice"] = 4.99;
        Builder::cash(b.sale(0, "11:02:19", {line(4001, "Mineral water", 2, 2.0), apples}), 10.0);
    }
    {
        Json& o = b.sale(0, "11:20:40", {line(2001, "Pearl milk tea", 1, 15.0)}, 2);
        // Type 8 is what the history's list filter code 8 selects; sale() had set 1.
        o["orderType"] = 8;
        o["paySoft"] = 1;
        o["dinnerType"] = 1;
        o["orderOfflineField"] = Json{{"takeMealNum", "A023"}};
    }
    {
        Json& o = b.sale(0, "12:10:02",
                         {line(1003, "Cappuccino", 2, 22.0), line(3003, "Cinnamon roll", 2, 13.5),
                          line(1011, "Cold brew", 1, 25.0)});
        o["tableId"] = 12;
        o["tableNumber"] = "A2";
        o["areaName"] = "Hall ";
        o["deskName"] = "A2";
        o["dinnerNumber"] = 4;
        o["dinnerType"] = 0;
        o["remark"] = "Window seat";
        // The lines come to 44.00 + 27.00 + 25.00 = 96.00, so 120.00 handed over leaves 24.00
        // change.
        Builder::cash(o, 120.0);
    }
    {
        Json& o = b.sale(0, "12:45:27", {line(1005, "Cafe mocha", 1, 26.0)}, 2);
        o["paySoft"] = 1;
        o["number"] = "A015";
    }

    // Yesterday: sign bill, combined payment, recharge, add-ons, taxes.
    {
        Json& o = b.sale(-1, "09:30:00", {line(4005, "Drip coffee bags (10)", 4, 45.0)}, 7);
        // Listed under filter code 4. The total stays at 180.00 while paidAmount and collection
        // are cleared, since nothing has been paid yet.
        o["orderType"] = 11;
        o["creditName"] = "Harbour Roasters Ltd";
        o["creditPay"] = false;
        o["paidAmount"] = 0.0;
        o["collection"] = 0.0;
        o["signatureClerk"] = "Tan Wei";
        Builder::member(o, 0);
    }
    {
        Json& o = b.sale(-1, "10:15:33",
                         {line(1012, "Pour-over Ethiopia", 1, 32.0), line(4002, "Sparkling water", 1, 5.5)}, 1);
        o["isTogether"] = true;
        o["togetherWay"] = 1;
        // The two parts must add up to the total: 20.00 + 17.50 = 37.50. The second one is
        // repeated in balanceDeduction.
        o["togetherAmount"] = 20.0;
        o["togetherWayRe"] = 5;
        o["togetherAmountRe"] = 17.5;
        o["balanceDeduction"] = 17.5;
        Builder::member(o, 37);
    }
    {
        Json& o = b.sale(-1, "11:00:00", {}, 1);
        // A recharge sells no goods, so the empty line list is removed and the amounts are set by
        // hand.
        o["orderType"] = 2;
        o.erase("detailList");
        o["totalPrice"] = 100.0;
        o["paidAmount"] = 100.0;
        o["collection"] = 100.0;
        o["givenBalance"] = 20.0;
        Builder::member(o, 0);
        // Set after member(), which writes 230.50: adding the 100.00 paid and the 20.00 gift gives
        // 350.50.
        o["memberBalance"] = 350.5;
    }
    // The cups and both toppings come to 36.00 + 4.00 + 5.00 = 45.00.
    b.sale(
        -1, "14:22:10",
        {teaWithTwoAddOns(), addOn(2101, "Pearls", 2, 2.0, "am-2101"), addOn(2103, "Coconut jelly", 2, 2.5, "am-2103")},
        2);
    {
        Json set = line(3004, "Breakfast set", 1, 25.0);
        set["specification"] = "Americano + croissant";
        // 6% of 25.00 is 1.50, and of the 12.80 below 0.768, rounded to 0.77; the order's 2.27 is
        // their sum. Tax is not added to the total, which stays at 37.80.
        set["rateAmount"] = 1.5;
        set["taxList"] = Json::array(
            {Json{{"taxId", 1}, {"name", "VAT"}, {"rate", 6.0}, {"rateAmount", 1.5}, {"commodityRate", 2}}});
        Json chocolate = line(4003, "Dark chocolate", 1, 12.8);
        chocolate["rateAmount"] = 0.77;
        chocolate["taxList"] = Json::array(
            {Json{{"taxId", 1}, {"name", "VAT"}, {"rate", 6.0}, {"rateAmount", 0.77}, {"commodityRate", 2}}});
        Json& o = b.sale(-1, "16:48:55", {set, chocolate}, 1);
        o["rateAmount"] = 2.27;
        o["taxList"] = Json::array(
            {Json{{"taxId", 1}, {"name", "VAT"}, {"rate", 6.0}, {"rateAmount", 2.27}, {"commodityRate", 2}}});
        Builder::cash(o, 40.0);
    }

    // Two days ago: a sale partly returned, and its return.
    {
        Json latte = line(1002, "Caffe latte", 3, 22.0);
        // One of three lattes went back, so the line keeps count 3 and the sale's refundAmount is
        // 22.00 out of 85.00.
        latte["refundCount"] = 1;
        Json& sold = b.sale(-2, "08:55:40", {latte, line(3001, "Butter croissant", 2, 9.5)}, 1);
        Builder::cash(sold, 100.0);
        // Marked as a return made at the till marks its sale: no second return.
        sold["isRefund"] = 1;
        sold["refundAmount"] = 22.0;
        // Copied because returnOf() appends to the array that sold refers to. It is taken after
        // the marks are set, though only the order number is read from it.
        const Json copy = sold;
        // The returned line repeats the sold count of 3; refundCount and returnTotalPrice say how
        // much of it came back.
        Json returned = line(1002, "Caffe latte", 3, 22.0);
        returned["refundCount"] = 1;
        returned["returnTotalPrice"] = 22.0;
        b.returnOf(copy, -2, "09:20:11", returned, 22.0, 1)["refundType"] = 3;
    }

    // The rest of the week.
    const char* const times[] = {"08:31:10", "10:12:44", "12:03:09", "15:26:37", "18:40:21"};
    const std::vector<std::vector<Json>> baskets = {
        {line(1001, "Americano", 1, 18.0)},
        {line(2003, "Jasmine milk tea", 2, 14.0), line(4004, "Sea salt crisps", 1, 8.5)},
        {line(1003, "Cappuccino", 1, 22.0), line(3002, "Blueberry muffin", 1, 12.0)},
        {line(9002, "Reusable cup", 1, 15.0), line(1011, "Cold brew", 1, 25.0)},
        {line(5002, "Bananas", 1.25, 5.8, -1, 2), line(4001, "Mineral water", 3, 2.0)},
    };
    // Counts through all twelve orders, three on each of four days, so the baskets rotate across
    // the days instead of restarting each morning.
    int n = 0;
    for (int day = -3; day >= -6; --day)
        for (int slot = 0; slot < 3; ++slot, ++n) {
            // The three times of one day always differ, but they need not rise: the first day uses
            // 08:31, 15:26 and 10:12. The list sorts by time, so this does no harm. Since n is a
            // multiple of 3 in slot 0, each day's first order is the one paid by way 2.
            Json& o = b.sale(day, times[(slot * 2 + n) % 5], baskets[size_t(n % 5)], n % 3 == 0 ? 2 : 1);
            if (o["payWay"] == 1)
                Builder::cash(o, std::ceil(o["paidAmount"].get<double>() / 10.0) * 10.0);
        }

    // Older orders, outside the list's first week.
    b.sale(-12, "11:11:11", {line(1005, "Cafe mocha", 2, 26.0)}, 1);
    // Lies beyond the six days back that the loop above reaches, as do its neighbours, so these
    // show up only when the list asks for earlier dates.
    b.sale(-20, "15:05:00", {line(4005, "Drip coffee bags (10)", 1, 45.0)}, 6);
    b.sale(-35, "09:45:30", {line(1001, "Americano", 3, 18.0)}, 2);

    // Two days ago: a combined payment of 100.00 (60.00 cash, 40.00 by card), one box of drip
    // coffee bags of it returned at the back office for 40.00, and that return.
    {
        // Sold at 40.00 instead of 45.00, so the bags make 80.00 and the cup brings the order to
        // 100.00, matching the 60.00 and 40.00 parts below.
        Json bags = line(4005, "Drip coffee bags (10)", 2, 45.0, 40.0);
        bags["refundCount"] = 1;
        Json& sold = b.sale(-2, "15:40:12", {bags, line(9002, "Reusable cup", 1, 20.0)}, 1);
        sold["isTogether"] = true;
        sold["togetherWay"] = 1;
        sold["togetherAmount"] = 60.0;
        sold["togetherWayRe"] = 6;
        sold["togetherAmountRe"] = 40.0;
        sold["isRefund"] = 1;
        sold["refundAmount"] = 40.0;
        const Json copy = sold;
        Json returned = line(4005, "Drip coffee bags (10)", 2, 45.0, 40.0);
        returned["refundCount"] = 1;
        returned["returnTotalPrice"] = 40.0;
        // Paid back by way 6, the way of the sale's second part, and for exactly its 40.00.
        b.returnOf(copy, -2, "16:02:45", returned, 40.0, 6);
    }
    // Three days ago: two pearl milk teas whose cups went back on another till without their
    // toppings; the toppings can still be returned on their own.
    {
        Json tea = teaWithTwoAddOns();
        // Both cups are back, but the add-on lines get no refundCount. Of the 45.00 total, 36.00
        // is returned and the toppings' 9.00 remains.
        tea["refundCount"] = 2;
        Json& sold
            = b.sale(-3, "16:05:42",
                     {tea, addOn(2101, "Pearls", 2, 2.0, "am-2101"), addOn(2103, "Coconut jelly", 2, 2.5, "am-2103")});
        Builder::cash(sold, 50.0);
        sold["isRefund"] = 1;
        sold["refundAmount"] = 36.0;
        // Taken before the next sale() call, after which the sold reference may no longer be
        // valid.
        const Json saleNo = sold["orderNo"];
        Json returned = teaWithTwoAddOns();
        returned["refundCount"] = 2;
        returned["returnTotalPrice"] = 36.0;
        // Built by hand in the same shape as returnOf() makes. Its single line already comes to
        // 36.00; the toppings are named in its sunId text but have no lines of their own here.
        Json& refund = b.sale(-3, "16:31:08", {returned}, 1);
        refund["isOrder"] = false;
        refund["orderNo"] = "TH" + refund["orderNo"].get<std::string>().substr(2);
        refund["originalOrderNo"] = saleNo;
        refund["refundType"] = 3;
        refund["refundAmount"] = 36.0;
        refund["totalPrice"] = 36.0;
        refund["paidAmount"] = 36.0;
        refund["collection"] = 0.0;
    }
    return b.orders();
}

} // namespace demoorderseeds
