// The retail cart against the stub back office: merging, amounts, the price re-check when
// the member changes, and the customer-display message.
#include "cashier/CashierFixture.h"
#include "support/JsonBuilders.h"

#include "common/DetachedTask.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/user/HandOverChains.h"
#include "utils/ArithmeticComputor.h"

#include <algorithm>

namespace {

// A line without a number counts as one piece when the cart takes it: two such adds merge into a
// quantity of 2. Type 1 is counted goods; the tests pass 2 for weighed goods.
GoodsBean goods(qint64 id, double price, std::optional<double> number = std::nullopt, qint64 type = 1)
{
    GoodsBean g;
    g.id = id;
    g.name = QStringLiteral("Goods %1").arg(id);
    g.sellPrice = price;
    g.number = number;
    g.type = type;
    return g;
}

// The number is the quantity per unit of the main line. The local id is derived from the goods id,
// so the same add-on built twice is equal in every field and cannot keep two lines apart by
// itself.
GoodsBean addOn(qint64 id, double price, double perUnit)
{
    GoodsBean a = goods(id, price, perUnit);
    a.originalSellPrice = price;
    a.commodityExtraType = 2;
    a.addMaterialId = QStringLiteral("addon-%1").arg(id);
    return a;
}

// A main line with one more add-on and its link, as the editor hands it over.
GoodsBean withAddOn(GoodsBean line, const GoodsBean& a)
{
    // The add-on goes into two lists, the goods in chargings and a link in chargingRelationItems.
    // The link repeats id, quantity, price and local id, so both lists must be extended together
    // to stay in step.
    if (!line.chargings)
        line.chargings.emplace();
    line.chargings->push_back(a);
    ChargingRelationItem link;
    link.commodityId = a.id;
    link.commodityNum = a.number;
    link.sellPrice = a.sellPrice;
    link.addMaterialId = a.addMaterialId;
    if (!line.chargingRelationItems)
        line.chargingRelationItems.emplace();
    line.chargingRelationItems->push_back(link);
    return line;
}

// A price-list record as the stub back office returns it. The regular price is always 10.0, and
// newPrice is left out when none is given, so a changed price in a test can be told apart from the
// regular one.
Json record(qint64 id, std::optional<double> newPrice)
{
    Json r{{"id", id}, {"name", "Goods"}, {"sellPrice", 10.0}};
    if (newPrice)
        r["newPrice"] = *newPrice;
    return r;
}

using testutil::page;

// Gives each test a fresh cart registered as the current one, and collects every customer-display
// message the cart sends. The fixture owns the cart through a raw pointer and deletes it in
// TearDown.
class RetailCartTest : public CashierTest {
protected:
    void SetUp() override
    {
        CashierTest::SetUp();
        cart = new ShopCartForRetailController(&nav);
        cart->dialogContext = &nav;
        ShopCartForRetailController::setCurrent(cart);
        // The sink is static and captures this fixture, so it has to be taken out again before the
        // fixture goes away.
        ShopCartForRetailController::setSubScreenSink([this](const SubScreenMessage& m) { messages.push_back(m); });
    }
    void TearDown() override
    {
        // Sink and current cart are cleared before the delete, so that nothing reached through
        // these statics can touch a cart that no longer exists.
        ShopCartForRetailController::setSubScreenSink({});
        ShopCartForRetailController::setCurrent(nullptr);
        delete cart;
        CashierTest::TearDown();
    }

    // Lets a test add goods as if the call were synchronous: it starts the coroutine detached and
    // runs until the flag is set. The assertion ends this helper on a timeout, not the calling
    // test.
    void add(GoodsBean g)
    {
        bool done = false;
        // The lambda captures nothing and takes what it needs as parameters. Parameters are copied
        // into the coroutine frame, whereas captures would live in the lambda object and not in
        // the frame.
        auto run = [](ShopCartForRetailController* target, GoodsBean line, bool* finished) -> QCoro::Task<> {
            co_await target->add(std::move(line));
            *finished = true;
        };
        startDetached(run(cart, std::move(g), &done), &nav, QStringLiteral("add"));
        ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    }

    // Registers the member under the phone number, logs in and waits until that very id is
    // current. Comparing the id matters when one member replaces another, as some member is
    // already present then. It does not wait for the price re-check, so callers wait for that
    // themselves.
    void logIn(qint64 id, const char* phone)
    {
        // The handler keeps the phone pointer, not a copy of the text, so callers must pass a
        // string that outlives the stub's use of it, such as a literal.
        stub.on("GET", QStringLiteral("EsMember/findByPhone/7/%1").arg(phone), [id, phone](const auto&) {
            return Reply::envelope(Json{{"id", id}, {"name", "M"}, {"phone", phone}, {"status", 1}, {"point", 12}}, 0);
        });
        member->login(QString::fromLatin1(phone));
        ASSERT_TRUE(testutil::waitUntil([&] { return member->memberInfo() && member->memberInfo()->id == id; }));
    }

    ShopCartForRetailController* cart = nullptr;
    std::vector<SubScreenMessage> messages;
};

} // namespace

// Checks which differences keep lines apart and that a merge keeps the first line's local id,
// which later updates and removals use to find the line.
TEST_F(RetailCartTest, EqualGoodsMergeIntoTheFirstLineAndOthersStaySeparate)
{
    add(goods(1, 5.0));
    const QString firstId = *cart->goodsList[0].addMaterialId;
    add(goods(2, 3.0));
    add(goods(1, 5.0));
    ASSERT_EQ(cart->goodsList.size(), 2u);
    EXPECT_EQ(cart->goodsList[0].id, 1); // moved to the top
    EXPECT_EQ(cart->goodsList[0].number, 2.0);
    EXPECT_EQ(cart->goodsList[0].addMaterialId, firstId);

    // A different price, remark or add-on, and weighed goods, each give a line of their own.
    GoodsBean remarked = goods(1, 5.0);
    remarked.remark = QStringLiteral("no ice");
    add(remarked);
    add(goods(1, 6.0));
    add(withAddOn(goods(1, 5.0), addOn(9, 1.5, 1)));
    add(goods(5, 6.5, 0.5, 2));
    add(goods(5, 6.5, 0.5, 2));
    // Two lines from before, then one each for the remark, the price of 6 and the add-on, and two
    // for the weighed goods, which do not merge even when equal.
    EXPECT_EQ(cart->goodsList.size(), 7u);

    // Quantities add exactly.
    cart->clean();
    // In binary doubles 0.1 + 0.2 is slightly more than 0.3, so the exact comparison below passes
    // only if quantities are added as decimals.
    add(goods(3, 1.0, 0.1));
    add(goods(3, 1.0, 0.2));
    ASSERT_EQ(cart->goodsList.size(), 1u);
    EXPECT_EQ(cart->goodsList[0].number, 0.3);
    // The caller's object is never stored: the cart line is a copy with its own local id.
    EXPECT_FALSE(cart->goodsList[0].addMaterialId->isEmpty());
}

// Covers line rounding, add-ons, piece counts, the settlement list, and then a point deduction
// together with taxes.
TEST_F(RetailCartTest, TotalsAddOnsDeductionAndTaxes)
{
    struct Case {
        std::vector<GoodsBean> lines;
        double total;
        double pieces;
    };
    // Line by line: 0.333 x 3 is 0.999 and rounds to 1.00. Two at 5.0, each with a 1.5 add-on,
    // make 10 + 3 = 13. With two add-ons it is 12 + 1.5 + 2 = 15.5. The weighed line is 8.021,
    // rounded to 8.02, plus 4 gives 12.02; it counts as one piece whatever its weight, so the
    // pieces are 1 + 2 = 3.
    const Case cases[] = {
        {{goods(1, 0.333, 3)}, 1.00, 3},
        // Add-ons are part of their line, not pieces of their own.
        {{withAddOn(goods(1, 5.0, 2), addOn(9, 1.5, 1))}, 13.00, 2},
        {{withAddOn(withAddOn(goods(1, 12.0, 1), addOn(9, 1.5, 1)), addOn(8, 2.0, 1))}, 15.50, 1},
        {{goods(5, 6.5, 1.234, 2), goods(1, 2.0, 2)}, 12.02, 3},
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        cart->clean();
        for (const GoodsBean& line : c.lines)
            add(line);
        EXPECT_EQ(cart->getGoodsTotalAmount(), c.total) << c.total;
        EXPECT_EQ(cart->getGoodsNumber(), c.pieces) << c.total;
    }

    // Settlement and parking get the add-on with its total quantity after the lines.
    cart->clean();
    // The add-on is 1.5 per unit and the line has 2 units, so settlement sees 3.0 of it as an
    // entry of its own.
    add(withAddOn(goods(1, 5.0, 2), addOn(9, 1.5, 1.5)));
    const auto settle = cart->findSettleGoodsList();
    ASSERT_EQ(settle.size(), 2u);
    EXPECT_EQ(settle[1].id, 9);
    EXPECT_EQ(settle[1].number, 3.0);
    EXPECT_EQ(settle[1].commodityExtraType, 2);

    // A deduction of 3.00 on 30.00: 27.00, unit prices spread by 0.9 while taxes are on.
    cart->clean();
    // Taxes are worked out only while this switch is on; it is turned off again at the end of the
    // test.
    global.cashierConfigurationService()->isRate = true;
    GoodsBean taxed = goods(1, 9.99, 1);
    TaxBean tax;
    tax.rate = 10.0;
    taxed.taxList = std::vector<TaxBean>{tax};
    add(taxed);
    add(goods(2, 20.01, 1));
    member->setPointDeduction(300, 3.0);
    // The deduction leaves 27 of 30, a factor of 0.9. Goods 1 then has an average price of 9.99 x
    // 0.9 = 8.991, and 10 % of that is 0.8991, rounded to 0.9. Goods 2 carries no tax. The paid
    // amount adds the tax on top: 27 + 0.9 = 27.9.
    EXPECT_EQ(cart->getOrderAmount(), 27.0);
    EXPECT_EQ(cart->getGoodsTaxesAmount(), 0.9); // 8.991 x 10 %
    // Looked up by id and not by position, because adding goods changes the order of the lines.
    const GoodsBean* line = GoodsCommonHandler::findGoodsById(cart->goodsList, 1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->averagePrice, 8.991);
    EXPECT_EQ(cart->getOrderPaidAmount(), 27.9);

    // A deduction above the goods total is cleared, and the order amount never goes below 0.
    member->setPointDeduction(9000, 90.0);
    // Read straight after the call, without running the event loop, so the 90.0 against goods
    // worth 30 has to be dropped before setPointDeduction returns. Both the amount and the points
    // must go.
    EXPECT_EQ(member->pointDeductionAmount(), 0.0);
    EXPECT_FALSE(member->pointDeduction().has_value());
    EXPECT_EQ(cart->getOrderAmount(), 30.0);
    cart->removeOneByLocalId(*cart->goodsList[0].addMaterialId);
    EXPECT_EQ(cart->goodsList.size(), 1u);
    global.cashierConfigurationService()->isRate = false;
}

// After each kind of change, compares the long-lived cart with a new one holding the same lines. A
// change that forgets to refresh a stored amount shows up as a difference at the named step.
TEST_F(RetailCartTest, AmountsKeptPerLineAgreeWithAFreshCartThroughEveryChange)
{
    global.cashierConfigurationService()->isRate = true;
    std::vector<GoodsBean> lines;
    for (int i = 0; i < 60; ++i) {
        // Ids and prices differ from line to line, so nothing merges in the batch. Each ninth line
        // is weighed at 0.375, which forces rounding; the others have quantities from 1 to 4.
        GoodsBean line = goods(100 + i, 0.35 + 0.17 * i, i % 9 == 0 ? 0.375 : 1 + i % 4, i % 9 == 0 ? 2 : 1);
        line.addMaterialId = QStringLiteral("l-%1").arg(i);
        // Each fifth line has no tax; the rest take 6 or 13 percent, so taxed and untaxed lines
        // are mixed.
        if (i % 5 != 0) {
            TaxBean tax;
            tax.rate = i % 2 ? 6.0 : 13.0;
            line.taxList = std::vector<TaxBean>{tax};
        }
        lines.push_back(line);
    }
    cart->addBatch(lines);
    // The same lines in a cart that works everything out from nothing, and the goods total
    // added line by line in exact decimals.
    const auto agrees = [&](const char* step) {
        // A new cart has no amounts from earlier steps, so it must compute them from the lines it
        // is given.
        ShopCartForRetailController fresh;
        fresh.goodsList = cart->goodsList;
        // Each line is rounded to 2 decimals before it is added, as the cart must do: 0.35 x 0.375
        // = 0.13125 counts as 0.13. Add-ons are left out, since no line in this test has one.
        double total = 0.0;
        for (const GoodsBean& line : cart->goodsList)
            total = ArithmeticComputor::add(
                total, ArithmeticComputor::multiply(line.sellPrice.value_or(0.0), line.number.value_or(0.0), 2));
        // Both carts are asked for the paid amount before the loop below compares average prices
        // and tax amounts line by line.
        const double paid = cart->getOrderPaidAmount();
        EXPECT_EQ(cart->getGoodsTotalAmount(), total) << step;
        EXPECT_EQ(paid, fresh.getOrderPaidAmount()) << step;
        EXPECT_EQ(cart->getGoodsTaxesAmount(), fresh.getGoodsTaxesAmount()) << step;
        EXPECT_EQ(cart->getGoodsNumber(), fresh.getGoodsNumber()) << step;
        // The new cart holds a copy of the list, so the same index means the same line in both.
        for (std::size_t i = 0; i < cart->goodsList.size(); ++i) {
            const GoodsBean& kept = cart->goodsList[i];
            const GoodsBean& worked = fresh.goodsList[i];
            EXPECT_EQ(kept.averagePrice, worked.averagePrice) << step << " line " << i;
            if (kept.taxList) {
                EXPECT_EQ((*kept.taxList)[0].rateAmount, (*worked.taxList)[0].rateAmount) << step << " line " << i;
            }
        }
    };
    agrees("batch");
    add(goods(900, 4.45, 3));
    agrees("new line");
    add(goods(110, 0.35 + 0.17 * 10));
    agrees("merged line");
    // Edits a copy and hands it back; the unchanged local id tells the cart which line to replace.
    // The next step does the same with another line's price.
    GoodsBean changed = cart->goodsList[20];
    changed.number = 7.0;
    cart->updateOneByLocalId(changed);
    agrees("quantity");
    changed = cart->goodsList[21];
    changed.sellPrice = 12.34;
    cart->updateOneByLocalId(changed);
    agrees("price");
    cart->removeOneByLocalId(*cart->goodsList[30].addMaterialId);
    agrees("removed");
    // Unlike the steps before, this touches no line directly, yet it shifts the average price of
    // the lines and with it their taxes.
    member->setPointDeduction(500, 5.0);
    agrees("deduction");
    add(goods(901, 2.5));
    agrees("new line under a deduction");
    member->setPointDeduction(std::nullopt, 0.0);
    agrees("deduction gone");
    // The lines still carry their taxes, so the amount must follow the switch even though nothing
    // in the cart has changed.
    global.cashierConfigurationService()->isRate = false;
    EXPECT_EQ(cart->getGoodsTaxesAmount(), 0.0);
}

TEST_F(RetailCartTest, CleanResetsPlateSalesmanAndVersion)
{
    add(goods(1, 5.0));
    add(goods(2, 5.0));
    cart->setNumberPlate(QStringLiteral("12"));
    cart->setShopSaleMan(ShopSaleManBean{3, QStringLiteral("A"), true, true});
    // Makes sure the version has moved on from 1, so that the reset below is visible.
    ASSERT_GE(cart->version(), 2);
    cart->clean();
    EXPECT_EQ(cart->version(), 1);
    EXPECT_TRUE(cart->numberPlate().isEmpty());
    EXPECT_FALSE(cart->shopSaleMan.has_value());
    EXPECT_TRUE(cart->isEmpty());
}

// Reads the latest message back into its payload type and checks it against the cart, first filled
// and then cleaned.
TEST_F(RetailCartTest, CustomerDisplayMessageFollowsTheCart)
{
    add(goods(1, 2.5, 2));
    cart->setShopSaleMan(ShopSaleManBean{3, QStringLiteral("A"), true, true});
    cart->setNumberPlate(QStringLiteral("88"));
    ASSERT_FALSE(messages.empty());
    // This refers into the messages vector, which grows with each message sent; after the clean
    // below the last message is fetched anew.
    const SubScreenMessage& last = messages.back();
    EXPECT_EQ(last.code, SubScreenMessage::cartChanged);
    const auto payload = fromJson<ShopCartOrderInfoMessage>(last.message);
    ASSERT_TRUE(payload.has_value());
    ASSERT_EQ(payload->commodities->size(), 1u);
    EXPECT_EQ(payload->totalAmount, 5.0);
    EXPECT_EQ(payload->waiterName, QStringLiteral("A"));
    EXPECT_EQ(payload->cardNumber, QStringLiteral("88"));
    // No one is logged in, so the phone must be absent from the payload.
    EXPECT_FALSE(payload->memberPhone.has_value());

    cart->clean();
    // Cleaning must send a message with an empty list and a zero total, or the display would go on
    // showing the old goods.
    const auto empty = fromJson<ShopCartOrderInfoMessage>(messages.back().message);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->commodities->empty());
    EXPECT_EQ(empty->totalAmount, 0.0);
}

// Follows the re-check through a login, a change of member and a logout that fails, watching what
// is asked and which prices move.
TEST_F(RetailCartTest, MemberChangesRepriceEveryLineOfTheGoodsExceptTypedPricesAndNoCode)
{
    // The answer has goods 1 and the add-on 9 but no record for goods 2, whose price therefore
    // stays at 3.0.
    ok("GET", "CommSpCommodity/appList", page(Json::array({record(1, 8.0), record(9, 1.0)})));
    // Only no-code lines: nothing to ask.
    add(GoodsCommonHandler::createNoCodeGoodsBean(4.0));
    logIn(41, "13900000001");
    EXPECT_TRUE(testutil::holdsFor([&] { return count("CommSpCommodity/appList") == 0; }, 50));
    // Logging out makes the next login of the same member a change again. The no-code line stays
    // in the cart and must be missing from the ids sent later.
    member->logout();

    // Goods 1 three times: scanned, picked, and with a typed price; goods 2 with an add-on of 9.
    GoodsBean scanned = goods(1, 10.0);
    // The scan flag and the different remarks keep the three lines of goods 1 from merging.
    scanned.fromScanCodeAdd = true;
    scanned.remark = QStringLiteral("scanned");
    add(scanned);
    add(goods(1, 10.0));
    GoodsBean typed = goods(1, 12.0);
    typed.isPriceEdit = true;
    typed.remark = QStringLiteral("typed");
    add(typed);
    add(withAddOn(goods(2, 3.0), addOn(9, 1.5, 1)));
    logIn(41, "13900000001");
    // Waits for the effect as well as the request, as prices change only once the answer is in.
    // The typed line gets newPrice too; what it keeps is its sellPrice of 12.
    ASSERT_TRUE(testutil::waitUntil([&] {
        return count("CommSpCommodity/appList") == 1
            && std::count_if(cart->goodsList.begin(), cart->goodsList.end(),
                             [](const GoodsBean& line) { return line.id == 1 && line.newPrice == 8.0; })
            == 3;
    }));
    const auto sent = stub.requests("CommSpCommodity/appList");
    EXPECT_EQ(sent[0].query.queryItemValue("memberId"), "41");
    // Ids follow the cart from the newest line down, repeated once per line, with the add-on's id
    // last. The size equals the number of ids sent, 5, repeats included.
    EXPECT_EQ(sent[0].query.allQueryItemValues("ids"), (QStringList{"2", "1", "1", "1", "9"}));
    EXPECT_EQ(sent[0].query.queryItemValue("size"), "5");
    for (const GoodsBean& line : cart->goodsList) {
        if (line.id == 1) {
            EXPECT_EQ(line.sellPrice, line.isPriceEdit == true ? 12.0 : 8.0)
                << line.remark.value_or(QString()).toStdString();
        }
        if (line.id == 2) {
            // Add-ons are repriced inside their line, here from 1.5 to 1.0, although goods 2
            // itself is not.
            EXPECT_EQ((*line.chargings)[0].sellPrice, 1.0);
        }
    }

    // Another member replacing this one asks again.
    logIn(42, "13900000002");
    EXPECT_TRUE(testutil::waitUntil([&] { return count("CommSpCommodity/appList") == 2 && stub.pending() == 0; }));
    // Lets work already queued finish, so the second re-check is over before the stub is told to
    // fail.
    testutil::spin();
    EXPECT_EQ(stub.requests("CommSpCommodity/appList")[1].query.queryItemValue("memberId"), "42");

    // A failed re-check shows the server's message and keeps the prices.
    fail("GET", "CommSpCommodity/appList", 500, QStringLiteral("busy"));
    member->logout();
    EXPECT_TRUE(testutil::waitUntil([&] { return toasts.contains(QStringLiteral("busy")); }));
    EXPECT_EQ(GoodsCommonHandler::findGoodsById(cart->goodsList, 2)->sellPrice, 3.0);
}

// installHooks connects the cart to two services: the logout check and the shopping-guide switch.
// Both are driven here through those services, not by calling the cart.
TEST_F(RetailCartTest, HooksRefuseLogoutWithGoodsAndFollowTheShoppingGuideSwitch)
{
    ShopCartForRetailController::installHooks();
    QStringList said;
    HandOverContext context;
    context.toast = [&said](const QString& text) { said << text; };
    context.toLogin = [] {};
    WorkBenchHandOver::Hooks hooks;
    // Declines any confirmation. The expected list holds exactly one message, the refusal for
    // goods left in the cart.
    hooks.confirm = []() -> QCoro::Task<bool> { co_return false; };
    add(goods(1, 5.0));
    QCoro::waitFor(WorkBenchHandOver::logout(context, hooks));
    EXPECT_EQ(said, QStringList{text("str_czwjsddbnjjb")});

    // The shop's button switches reach the cart after every load.
    ButtonConfig guide;
    // Status 1 under this mark switches the guide on; the cart learns of it through the sink when
    // the configuration load completes.
    guide.mark = CashierConfigurationService::kMarkShoppingGuide;
    guide.status = 1;
    ok("GET", "EsShopButton/list", Json::array({toJson(guide)}));
    QCoro::waitFor(global.cashierConfigurationService()->queryConfiguration());
    EXPECT_TRUE(cart->shoppingGuideEnabled());
    // Check and sink are static and would carry over into later tests, so both are emptied here.
    WorkBenchHandOver::setCartChecks({}, {});
    CashierConfigurationService::setShoppingGuideSwitchSink({});
}
