// Generated sales rung up through the settlement (lines with add-ons, member prices, reductions,
// wipe-zero, points, card commission, taxes on or off), saved on the demo back office and read
// back as the orders tab reads them, then returned row by row and in parts in random orders
// through the refund by goods rules: the returns give back exactly what was paid, and no line
// gives back more than its share of it.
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

#include <cmath>
#include <map>
#include <random>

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

class RefundSharesWalk : public SettlementTest {
protected:
    void SetUp() override
    {
        SettlementTest::SetUp();
        QFile file(QStringLiteral(KORVANE_DEMO_DATA));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const Json data = Json::parse(file.readAll().toStdString());
        demo = std::make_unique<DemoBackOffice>(data);
        const auto login
            = demo->answer("POST", QStringLiteral("login"), {},
                           Json{{"username", data["account"]["phone"]}, {"password", data["account"]["password"]}}, {});
        token = QByteArray::fromStdString(login.body["data"]["token"].get<std::string>());
        Clock::set([this] { return _now; });
    }
    void TearDown() override
    {
        Clock::set({});
        SettlementTest::TearDown();
    }

    // Each save and return at a second of its own, as the demo tells a retried body by its time.
    void tick() { _now += 1000; }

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

    std::unique_ptr<DemoBackOffice> demo;
    QByteArray token;
    std::mt19937 random{20261216};

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    double money(int low, int high) { return pick(low, high) / 100.0; }

    // A main line of the cart, weighed or counted, at a member price now and then, with up to
    // two add-ons of whole quantities per unit.
    GoodsBean cartLine(qint64 id, bool taxed)
    {
        const bool weighed = pick(0, 4) == 0;
        const double original = money(50, 9999);
        GoodsBean g = line(id, pick(0, 3) == 0 ? Calc::multiply(original, pick(50, 95) / 100.0, 2) : original,
                           weighed ? pick(1, 2500) / 1000.0 : pick(1, 5), original);
        g.type = weighed ? 2 : 1;
        g.addMaterialId = QStringLiteral("main-%1").arg(id);
        if (taxed && pick(0, 1) == 0) {
            TaxBean tax;
            tax.id = 1;
            tax.rate = pick(1, 13);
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
        const bool points = pick(0, 3) == 0;
        member->setPointDeduction(points ? std::optional<qint64>(100) : std::nullopt, points ? money(1, 300) : 0.0);
        SettlementController c(sale(ShopCartSeam::withAddOnCopies(mains)));
        c.init(&nav);
        if (pick(0, 2) == 0)
            c.wholeOrderReduceAmount = std::min(money(1, 2000), Calc::multiply(c.goodsTotalAmount, 0.5, 2));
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

    // Returns one row of the sale (or a part of it) as the refund page would; the refund, or
    // none when nothing is left to return.
    std::optional<double> returnSome(qint64 id, std::map<QString, qint64>& gaveByLine,
                                     std::map<QString, qint64>& shareByLine)
    {
        const OrderDetailBean order = read(id);
        std::vector<OrderInfoGoodsBean> rows = OrderRefundHandler::actionOrderGoodsList(order);
        if (rows.empty())
            return std::nullopt;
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
        for (OrderInfoGoodsBean* line : linesOf(row)) {
            line->isSelect = true;
            const QString key = *line->addMaterialId;
            shareByLine[key] = cents(*line->paidShare + line->feeShare);
        }
        const OrderRefundHandler::Amounts a = OrderRefundHandler::compute(order, rows, entry);
        const SettleInfoParam p = OrderRefundHandler::settleInfo(order, rows, a);
        Json lines = Json::array();
        for (const GoodsBean& g : *p.goodsBeans)
            lines.push_back(toJson(OrderInfoConvert::convertGoodsBean2RefundDetailsEntity(g)));
        for (const OrderInfoGoodsBean* line : linesOf(row)) {
            const double sold = *line->originalNumber;
            const double before = line->refundCount.value_or(0.0);
            gaveByLine[*line->addMaterialId]
                += cents(RefundShares::partOf(*line->paidShare, sold, before, *line->count))
                + cents(RefundShares::partOf(line->feeShare, sold, before, *line->count));
        }
        const Json answer = post(QStringLiteral("OrderOffline/refund"),
                                 Json{{"originalOrderNo", order.orderNo->toStdString()},
                                      {"macNo", "walk"},
                                      {"createTime", std::to_string(_now)},
                                      {"payWay", order.payWay.value_or(1)},
                                      {"refundAmount", a.refund},
                                      {"detailList", lines}});
        EXPECT_EQ(answer.value("code", Json()), 0) << answer.dump();
        return a.refund;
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

private:
    qint64 _now = 1797500000000;
};

TEST_F(RefundSharesWalk, ReturnsGiveBackExactlyWhatWasPaidAndNoLineMoreThanItsShare)
{
    logIn(100000, 0);
    for (qint64 n = 1; n <= 150; ++n) {
        const auto [id, paid] = ringUp(n);
        std::map<QString, qint64> gave;
        std::map<QString, qint64> share;
        qint64 back = 0;
        for (int step = 0; step < 60; ++step) {
            const std::optional<double> refund = returnSome(id, gave, share);
            if (!refund)
                break;
            back += cents(*refund);
        }
        ASSERT_EQ(back, cents(paid)) << "sale " << n;
        for (const auto& [line, given] : gave)
            EXPECT_LE(given, share[line]) << "sale " << n << " line " << line.toStdString();
    }
}

} // namespace
