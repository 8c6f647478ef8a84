// Generated sales rung up through the settlement (lines with add-ons, one add-on now and then
// named by two lines, member prices, price edits, a percentage discount, reductions, wipe-zero,
// points, card commission, line and order taxes on or off), saved on the demo back office and
// read back as the orders tab reads them, then returned row by row and in parts in random orders
// through the refund by goods rules: the returns give back exactly what was paid, their taxes
// the sale's tax, each return's lines and taxes come to what it gives back, and no line gives
// back more than its share of it. A sale whose record says less went back than did, or marks it
// returned without figures, never gives back more than is left.
#include "settlement/SettlementFixture.h"

#include "DemoBackOffice.h"
#include "routes/cashier/common/ShopCartSeam.h"
#include "routes/cashier/settlement/SettleMoLingKeyBoard.h"
#include "routes/common/order/OrderInfoConvert.h"
#include "routes/common/order/RefundShares.h"
#include "routes/order/service/OrderDetailsHandler.h"
#include "routes/order/service/OrderRefundHandler.h"
#include "utils/ArithmeticComputor.h"
#include "utils/Clock.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <tuple>

namespace {

using Calc = ArithmeticComputor;

qint64 cents(double v)
{
    return std::llround(v * 100.0);
}

TEST(RefundShares, SpreadAddsUpAndPartsReachTheShare)
{
    struct Case {
        double total;
        std::vector<double> weights;
        std::vector<double> shares;
    };
    const Case cases[] = {
        {100.00, {4, 4.99}, {44.49, 55.51}}, {0.01, {1, 1, 1}, {0.01, 0, 0}},       {10.00, {0, 0}, {5.00, 5.00}},
        {-3.00, {1, 2}, {-1.00, -2.00}},     {100074.97, {100094.99}, {100074.97}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RefundShares::spread(c.total, c.weights), c.shares) << c.total;
    // 27.50 returned a third at a time: the last part takes the rest.
    EXPECT_EQ(RefundShares::partOf(27.50, 3, 0, 1), 9.16);
    EXPECT_EQ(RefundShares::partOf(27.50, 3, 1, 1), 9.17);
    EXPECT_EQ(RefundShares::partOf(27.50, 3, 2, 1), 9.17);
    EXPECT_EQ(RefundShares::partOf(27.50, 0.75, 0.25, 0.5), 18.34);
}

class RefundSharesWalk : public DemoSettlementTest {
protected:
    Json post(const QString& path, const Json& body)
    {
        tick();
        const DemoBackOffice::Reply reply = demo->answer("POST", path, {}, body, token);
        return reply.body;
    }

    OrderDetailBean read(qint64 id)
    {
        DemoBackOffice::Query query;
        query.insert(QStringLiteral("id"), QString::number(id));
        const Json data = demo->answer("GET", QStringLiteral("OrderOffline/info"), query, Json(), token).body["data"];
        std::optional<OrderDetailBean> order = fromJson<OrderDetailBean>(data);
        EXPECT_TRUE(order) << data.dump();
        if (!order)
            return OrderDetailBean{};
        OrderDetailsHandler::dropHiddenLines(*order);
        return *order;
    }

    // A main line of the cart, weighed or counted, at a member price or an edited price now and
    // then, with up to two add-ons of whole quantities per unit. A taxed line is goods the demo's
    // catalogue taxes (6 % or 9 %), so the saved sale carries the line's tax.
    GoodsBean cartLine(qint64 id, bool taxed)
    {
        const bool weighed = pick(0, 4) == 0;
        const double original = money(50, 9999);
        GoodsBean g = line(id, pick(0, 3) == 0 ? Calc::multiply(original, pick(50, 95) / 100.0, 2) : original,
                           weighed ? pick(1, 2500) / 1000.0 : pick(1, 5), original);
        g.isPriceEdit = g.sellPrice != g.originalSellPrice && pick(0, 1) == 0;
        g.type = weighed ? 2 : 1;
        g.addMaterialId = QStringLiteral("main-%1").arg(id);
        if (taxed && pick(0, 1) == 0) {
            const bool latte = pick(0, 1) == 0;
            g.id = latte ? 1002 : 4002;
            TaxBean tax;
            tax.id = latte ? 1 : 2;
            tax.taxId = tax.id;
            tax.rate = latte ? 6 : 9;
            g.taxList = std::vector<TaxBean>{tax};
        }
        for (int k = weighed ? 2 : pick(0, 2); k < 2; ++k) {
            GoodsBean a = line(id * 10 + k, money(10, 500), pick(1, 2));
            a.commodityExtraType = 2;
            a.addMaterialId = QStringLiteral("addon-%1-%2").arg(id).arg(k);
            ChargingRelationItem link;
            link.commodityId = a.id;
            link.commodityNum = a.number;
            link.sellPrice = a.sellPrice;
            link.addMaterialId = a.addMaterialId;
            if (!g.chargings)
                g.chargings.emplace();
            g.chargings->push_back(a);
            if (!g.chargingRelationItems)
                g.chargingRelationItems.emplace();
            g.chargingRelationItems->push_back(link);
        }
        return g;
    }

    // One generated sale, saved; its id and what it took.
    std::pair<qint64, double> ringUp(qint64 saleNo)
    {
        const bool taxed = pick(0, 1) == 0;
        config().isRate = taxed;
        config().taxesConfigs.clear();
        if (taxed && pick(0, 1) == 0) {
            TaxesConfigInfoBean tax;
            tax.id = 2;
            tax.rateType = TaxesConfigInfoBean::orderTaxRateType;
            tax.rate = pick(1, 10);
            config().taxesConfigs.push_back(tax);
        }
        std::vector<GoodsBean> mains;
        for (int i = pick(1, 5); i > 0; --i)
            mains.push_back(cartLine(saleNo * 100 + i, taxed));
        // Now and then the second line names the first one's add-on as well.
        if (mains.size() > 1 && mains[0].chargingRelationItems && pick(0, 2) == 0) {
            ChargingRelationItem shared = mains[0].chargingRelationItems->front();
            shared.commodityNum = pick(1, 2);
            if (!mains[1].chargingRelationItems)
                mains[1].chargingRelationItems.emplace();
            mains[1].chargingRelationItems->push_back(shared);
        }
        const bool points = pick(0, 3) == 0;
        member->setPointDeduction(points ? std::optional<qint64>(100) : std::nullopt, points ? money(1, 300) : 0.0);
        SettlementController c(sale(ShopCartSeam::withAddOnCopies(mains)));
        c.init(&nav);
        if (const int way = pick(0, 5); way < 2)
            c.wholeOrderReduceAmount = std::min(money(1, 2000), Calc::multiply(c.goodsTotalAmount, 0.5, 2));
        else if (way == 2)
            // A percentage discount of the whole order.
            c.wholeOrderReduceAmount = Calc::multiply(c.goodsTotalAmount, pick(5, 30) / 100.0, 2);
        c.updateSettlementInfo();
        if (pick(0, 2) == 0) {
            c.moLingAmount = SettleMoLingKeyBoard::amountsOf(*c.paidAmount)[size_t(pick(0, 3))];
            c.updateSettlementInfo();
        }
        const std::optional<double> commission = pick(0, 3) == 0 ? std::optional<double>(0.006) : std::nullopt;
        const std::optional<SettleMakeOrderParam> body = c.createOrderParams(commission);
        EXPECT_TRUE(body);
        const Json answer = post(QStringLiteral("OrderOffline/save"), toJson(*body));
        EXPECT_EQ(answer.value("code", Json()), 0) << answer.dump();
        const Json saved = answer.value("data", Json::object());
        return {saved.value("id", qint64(0)), *body->paidAmount};
    }

    // What the returns of one sale gave back: in all, in taxes, in commission, and by line (each
    // copy of a line under its main line, and each sold line, add-ons named twice summed).
    struct Given {
        qint64 back = 0;
        qint64 taxes = 0;
        qint64 fees = 0;
        std::map<QString, qint64> byCopy;
        std::map<QString, qint64> shareOfCopy;
        std::map<QString, qint64> byLine;
    };

    // Returns one row of the sale (or a part of it) as the refund page would; false when nothing
    // is left to return.
    bool returnSome(qint64 id, Given& given)
    {
        const OrderDetailBean order = read(id);
        std::vector<OrderInfoGoodsBean> rows = OrderRefundHandler::actionOrderGoodsList(order);
        if (rows.empty())
            return false;
        const double entry = OrderRefundHandler::computeGoodsNumber(rows);
        OrderRefundHandler::selectAll(rows, false);
        OrderInfoGoodsBean& row = rows[size_t(pick(0, int(rows.size()) - 1))];
        row.isSelect = true;
        const double rest = *row.count;
        if (pick(0, 1) == 0 && rest > 1) {
            // Part of a counted line; its add-ons follow it, per unit.
            const double part = std::floor(rest) > 1 && row.type != 2 ? pick(1, int(std::floor(rest)) - 1)
                                                                      : std::floor(rest * 500.0) / 1000.0;
            if (row.charging)
                for (OrderInfoGoodsBean& addOn : *row.charging)
                    addOn.count = Calc::multiply(Calc::divide(*addOn.originalNumber, *row.originalNumber), part);
            row.count = part;
        }
        const std::vector<OrderInfoGoodsBean*> lines = linesOf(row);
        for (OrderInfoGoodsBean* line : lines)
            line->isSelect = true;
        const OrderRefundHandler::Amounts a = OrderRefundHandler::compute(order, rows, entry);
        const SettleInfoParam p = OrderRefundHandler::settleInfo(order, rows, a);
        EXPECT_EQ(p.goodsBeans->size(), lines.size());
        Json detail = Json::array();
        qint64 goods = 0;
        for (size_t k = 0; k < lines.size() && k < p.goodsBeans->size(); ++k) {
            const GoodsBean& g = (*p.goodsBeans)[k];
            detail.push_back(toJson(OrderInfoConvert::convertGoodsBean2RefundDetailsEntity(g)));
            goods += cents(g.sumPrice);
            const OrderInfoGoodsBean& line = *lines[k];
            const QString copy = *line.addMaterialId + QLatin1Char('@') + *row.addMaterialId;
            OrderInfoGoodsBean alone = line;
            alone.charging.reset();
            const qint64 gave = cents(g.sumPrice) + cents(OrderRefundHandler::rowParts(alone, true).tax);
            given.byCopy[copy] += gave;
            given.shareOfCopy[copy] = cents(*line.paidShare);
            given.byLine[*line.addMaterialId] += gave;
        }
        // The lines, their taxes and the commission's share come to what goes back.
        EXPECT_EQ(goods + cents(p.refundRateAmount.value_or(-1)) + cents(p.commission.value_or(0.0)), cents(a.refund))
            << "sale " << id;
        given.back += cents(a.refund);
        given.taxes += cents(p.refundRateAmount.value_or(0.0));
        given.fees += cents(p.commission.value_or(0.0));
        const Json answer = post(QStringLiteral("OrderOffline/refund"),
                                 Json{{"originalOrderNo", order.orderNo->toStdString()},
                                      {"macNo", "walk"},
                                      {"createTime", std::to_string(now())},
                                      {"payWay", order.payWay.value_or(1)},
                                      {"refundAmount", a.refund},
                                      {"rateAmount", *p.refundRateAmount},
                                      {"commission", *p.commission},
                                      {"detailList", detail}});
        EXPECT_EQ(answer.value("code", Json()), 0) << answer.dump();
        return true;
    }

    // What each sold line was charged, by its addMaterialId, as exact shares of the paid amount
    // less the commission: its amount, its tax and its part of the order's own taxes (which lie
    // on the goods amounts).
    static std::map<QString, long double> exactShares(const OrderDetailBean& sale)
    {
        long double amounts = 0;
        long double lineTaxes = 0;
        for (const OrderInfoGoodsBean& line : *sale.detailList) {
            amounts += line.totalPrice.value_or(0.0);
            lineTaxes += line.rateAmount.value_or(0.0);
        }
        const long double saleTax = sale.rateAmount.value_or(0.0);
        std::map<QString, long double> own;
        long double all = 0;
        for (const OrderInfoGoodsBean& line : *sale.detailList) {
            const long double amount = line.totalPrice.value_or(0.0);
            const long double tax = line.rateAmount.value_or(0.0);
            long double charged = amount + tax;
            if (lineTaxes <= saleTax + 1e-9L)
                charged += amounts > 0 ? (saleTax - lineTaxes) * amount / amounts : 0;
            else
                charged = amount + saleTax * tax / lineTaxes;
            own[*line.addMaterialId] = charged;
            all += charged;
        }
        const long double goods = sale.paidAmount.value_or(0.0) - sale.commission.value_or(0.0);
        for (auto& [key, charged] : own)
            charged = all > 0 ? goods * charged / all : goods / own.size();
        return own;
    }

    // The row's main line alone (add-ons cut off) and each of its add-ons, as they are returned.
    static std::vector<OrderInfoGoodsBean*> linesOf(OrderInfoGoodsBean& row)
    {
        std::vector<OrderInfoGoodsBean*> lines{&row};
        if (row.charging)
            for (OrderInfoGoodsBean& addOn : *row.charging)
                lines.push_back(&addOn);
        return lines;
    }
};

TEST_F(RefundSharesWalk, ReturnsGiveBackExactlyWhatWasPaidAndNoLineMoreThanItsShare)
{
    logIn(100000, 0);
    for (qint64 n = 1; n <= 200; ++n) {
        const auto [id, paid] = ringUp(n);
        const OrderDetailBean sale = read(id);
        const std::map<QString, long double> exact = exactShares(sale);
        Given given;
        for (int step = 0; step < 60 && returnSome(id, given); ++step) { }
        ASSERT_EQ(given.back, cents(paid)) << "sale " << n;
        // The taxes go back in full, unless a wipe-zero took more than the goods and left the
        // paid amount short of them.
        qint64 goods = 0;
        for (const OrderInfoGoodsBean& line : *sale.detailList)
            goods += cents(line.totalPrice.value_or(0.0));
        const qint64 tax = cents(sale.rateAmount.value_or(0.0));
        if (cents(paid) - cents(sale.commission.value_or(0.0)) >= goods + tax)
            EXPECT_EQ(given.taxes, tax) << "sale " << n;
        else
            EXPECT_LE(given.taxes, tax) << "sale " << n;
        EXPECT_EQ(given.fees, cents(sale.commission.value_or(0.0))) << "sale " << n;
        EXPECT_EQ(cents(read(id).refundAmount.value_or(0.0)), cents(paid)) << "sale " << n;
        for (const auto& [copy, gave] : given.byCopy)
            EXPECT_LE(gave, given.shareOfCopy[copy]) << "sale " << n << " line " << copy.toStdString();
        // A line's share is what it was charged, to the cent above: the cents the spread leaves
        // go one each to the largest fractions.
        for (const auto& [line, gave] : given.byLine)
            EXPECT_LE(gave, std::ceil(exact.at(line) * 100 - 1e-6L)) << "sale " << n << " line " << line.toStdString();
    }
}

// Goods whose tax is in the price (the demo's crisps, 6 % included) beside goods taxed on top
// (the latte, 6 %): the included tax adds nothing to the charge, the saved lines show what the
// price held, and returning the sale gives back what was paid, tax and all.
TEST_F(RefundSharesWalk, ATaxInThePriceIsChargedOnceAndGivenBackWithThePrice)
{
    config().isRate = true;
    config().taxesConfigs.clear();
    struct Case {
        qint64 goodsId;
        double price;
        double count;
        qint64 commodityRate;
        qint64 paid; // cents
        qint64 lineTax; // what the saved line's tax says, cents
        qint64 postedTax; // the sale's tax on top, cents
    };
    const Case cases[] = {
        {4004, 8.50, 2, 1, 1700, 96, 0}, // 17.00 holds 17.00 x 6 / 106 = 0.96
        {1002, 22.00, 1, 2, 2332, 132, 132},
        {4004, 8.50, 0.333, 1, 283, 16, 0}, // 2.8305: 2.83, holding 0.16
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.goodsId);
        GoodsBean g = line(k.goodsId, k.price, k.count);
        g.addMaterialId = QStringLiteral("main-%1").arg(k.goodsId);
        TaxBean tax;
        tax.id = 3;
        tax.taxId = 3;
        tax.rate = 6;
        tax.commodityRate = k.commodityRate;
        g.taxList = std::vector<TaxBean>{tax};
        SettlementController c(sale({g}));
        c.init(&nav);
        EXPECT_EQ(cents(*c.paidAmount), k.paid);
        const std::optional<SettleMakeOrderParam> body = c.createOrderParams();
        ASSERT_TRUE(body);
        EXPECT_EQ(cents(*body->paidAmount), k.paid);
        EXPECT_EQ(cents(body->rateAmount.value_or(-1)), k.postedTax);
        EXPECT_EQ(cents(body->totalPrice.value_or(-1)), k.paid);
        const Json answer = post(QStringLiteral("OrderOffline/save"), toJson(*body));
        ASSERT_EQ(answer.value("code", Json()), 0) << answer.dump();
        const qint64 id = answer["data"].value("id", qint64(0));
        const OrderDetailBean saved = read(id);
        ASSERT_EQ(saved.detailList->size(), 1u);
        const OrderInfoGoodsBean& sold = saved.detailList->front();
        ASSERT_TRUE(sold.taxList && sold.taxList->size() == 1) << toJson(saved).dump();
        EXPECT_EQ(cents(sold.taxList->front().rateAmount.value_or(-1)), k.lineTax);
        Given given;
        for (int step = 0; step < 10 && returnSome(id, given); ++step) { }
        EXPECT_EQ(given.back, k.paid);
        EXPECT_EQ(given.taxes, k.postedTax);
    }
}

// A sale returned in part whose record, as read back, says less went back than did, nothing, more
// than was paid, or marks it returned without figures: the next return never gives back more
// than is left, and its lines, taxes and commission still come to what it gives back.
TEST_F(RefundSharesWalk, NeverAboveWhatIsLeftWhateverTheRecordSays)
{
    logIn(100000, 0);
    qint64 id = 0;
    double paid = 0;
    for (qint64 n = 1000;; ++n) {
        std::tie(id, paid) = ringUp(n);
        if (read(id).detailList.value_or(std::vector<OrderInfoGoodsBean>{}).size() >= 3 && paid >= 5)
            break;
    }
    Given given;
    ASSERT_TRUE(returnSome(id, given));
    const qint64 left = cents(paid) - given.back;
    ASSERT_GT(left, 0);
    using Tamper = std::function<void(OrderDetailBean&)>;
    const auto eachLine = [](const std::function<void(OrderInfoGoodsBean&)>& f) {
        return [f](OrderDetailBean& o) { std::for_each(o.detailList->begin(), o.detailList->end(), f); };
    };
    struct Case {
        const char* what;
        Tamper tamper;
        bool nothingLeft;
    };
    const Case cases[] = {
        {"refund amount 0", [](OrderDetailBean& o) { o.refundAmount = 0.0; }, false},
        {"no refund amount", [](OrderDetailBean& o) { o.refundAmount.reset(); }, false},
        {"refund amount below 0", [](OrderDetailBean& o) { o.refundAmount = -5.0; }, false},
        {"more than paid went back", [](OrderDetailBean& o) { o.refundAmount = *o.paidAmount + 5; }, true},
        {"no returned quantities", eachLine([](OrderInfoGoodsBean& l) { l.refundCount.reset(); }), false},
        {"returned quantities below 0", eachLine([](OrderInfoGoodsBean& l) { l.refundCount = -1.0; }), false},
        {"returned quantities above sold", eachLine([](OrderInfoGoodsBean& l) { l.refundCount = *l.count + 1; }), true},
        {"marked without figures",
         [&eachLine](OrderDetailBean& o) {
             o.refundAmount.reset();
             eachLine([](OrderInfoGoodsBean& l) { l.refundCount.reset(); })(o);
         },
         true},
    };
    for (const Case& c : cases) {
        OrderDetailBean order = read(id);
        c.tamper(order);
        std::vector<OrderInfoGoodsBean> rows = OrderRefundHandler::actionOrderGoodsList(order);
        const double entry = OrderRefundHandler::computeGoodsNumber(rows);
        const OrderRefundHandler::Amounts a = OrderRefundHandler::compute(order, rows, entry);
        EXPECT_FALSE(a.whole) << c.what;
        EXPECT_LE(cents(a.refund), left) << c.what;
        EXPECT_GE(a.refund, 0) << c.what;
        if (c.nothingLeft) {
            EXPECT_EQ(a.refund, 0) << c.what;
        }
        if (rows.empty())
            continue;
        const SettleInfoParam p = OrderRefundHandler::settleInfo(order, rows, a);
        qint64 goods = 0;
        for (const GoodsBean& g : *p.goodsBeans)
            goods += cents(g.sumPrice);
        EXPECT_EQ(goods + cents(p.refundRateAmount.value_or(-1)) + cents(p.commission.value_or(0.0)), cents(a.refund))
            << c.what;
    }
    // A sale marked returned with nothing to tell what went back reads as returned in full.
    OrderDetailBean marked = read(id);
    marked.refundAmount.reset();
    for (OrderInfoGoodsBean& line : *marked.detailList)
        line.refundCount.reset();
    EXPECT_TRUE(OrderDetailsHandler::saleReturnedInFull(marked));
}

} // namespace
