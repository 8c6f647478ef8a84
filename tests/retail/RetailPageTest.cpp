// The retail page driven by keys and clicks against the stub back office, with parked
// orders in a real store file.
#include "cashier/CashierFixture.h"
#include "support/JsonBuilders.h"

#include "common/Constant.h"
#include "common/DetachedTask.h"

#include "routes/cashier/goods/GoodsInfoDialog.h"
#include "routes/cashier/goods/GoodsInfoPage.h"
#include "routes/cashier/goods/GoodsInfoService.h"
#include "routes/cashier/retail/HangOrderDialog.h"
#include "routes/cashier/retail/HangOrderGetService.h"
#include "routes/cashier/retail/NumberPlateDialog.h"
#include "routes/cashier/retail/RetailPage.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/retail/ShopCartGoodsItemWidget.h"
#include "routes/cashier/retail/ShopCartListWidget.h"
#include "routes/cashier/retail/ShoppingGuideDialog.h"
#include "routes/cashier/retail/StockCartGoodsItemWidget.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/NumberPlateService.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/database/DataBaseManager.h"
#include "routes/common/database/hangorder/service/HangOrderService.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/main/HomePageController.h"
#include "utils/ArithmeticComputor.h"
#include "utils/Clock.h"
#include "utils/NumberUtil.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/AssetImage.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/SizeAdapter.h"
#include "widgets/input/CommonRawKeyboardTextField.h"
#include "widgets/input/RawKeyboardTextField.h"
#include "widgets/input/RawKeyboardTextFieldController.h"
#include "widgets/input/TextFieldController.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QWheelEvent>

#include <functional>

namespace {

// The answer record for barcode 1234, which is also the goods number inside the test's scale
// labels. Its list price of 6.50 is the base the label tests compute with; attribute is the one
// field tests vary, and 4 makes a label's weight count as one piece.
Json apple(qint64 attribute = 0)
{
    return Json{{"id", 5001}, {"name", "Fuji apples"}, {"barcode", "1234"},     {"sellPrice", 6.5},
                {"type", 2},  {"goodsStatus", 1},      {"attribute", attribute}};
}

using testutil::page;

// Builds a line of number cups at 10.00, each with one portion of pearls at 2.00, so cup(2) comes
// to 2 × (10.00 + 2.00) = 24.00. The add-on's number is per cup, not per line. The line's own
// addMaterialId and originalSellPrice stay empty; tests that need them set them or read what the
// cart filled in.
GoodsBean cup(double number)
{
    GoodsBean g;
    g.id = 2001;
    g.name = QStringLiteral("Milk tea");
    g.sellPrice = 10.0;
    g.number = number;
    g.type = 1;
    GoodsBean pearls;
    pearls.id = 2101;
    pearls.name = QStringLiteral("Pearls");
    pearls.sellPrice = 2.0;
    pearls.originalSellPrice = 2.0;
    pearls.number = 1.0;
    pearls.commodityExtraType = 2;
    pearls.addMaterialId = QStringLiteral("pearls-1");
    g.chargings = std::vector<GoodsBean>{pearls};
    // The link repeats the add-on's goods id and local id. Both must match the entry in chargings,
    // because parked lines find their add-ons again through these links.
    ChargingRelationItem link;
    link.commodityId = 2101;
    link.commodityNum = 1.0;
    link.sellPrice = 2.0;
    link.addMaterialId = pearls.addMaterialId;
    g.chargingRelationItems = std::vector<ChargingRelationItem>{link};
    return g;
}

// Runs a real RetailPage on the inherited navigator and back office stub, with a store file in the
// test's own directory. Tests act through scan, add and click and then read the cart controller or
// the page's widgets by object name. Much of the page's work finishes on a later turn of the event
// loop, hence the many waits instead of plain checks.
class RetailPageTest : public CashierTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the directory, navigator and stub used below belong
        // to it. The store is opened and the home controller registered before the page is built,
        // so the page finds both from its first moment.
        CashierTest::SetUp();
        ASSERT_TRUE(DataBaseManager::getInstance().initStore(dir.path()));
        HomePageController::setCurrent(&home);
        retail = new RetailPage;
        nav.push(retail);
        // The cart controller is fetched once the page reports its build finished. A fatal failure
        // here keeps the test body from running with a null cart.
        ASSERT_TRUE(testutil::waitUntil([&] { return retail->isBuildFinish(); }));
        cart = retail->shopCartController();
        ASSERT_NE(cart, nullptr);
        // The handler captures the fixture and reads attribute when a request arrives, so a test
        // can change the goods between two scans. Any other barcode gets an empty page. Tests that
        // need other goods register their own answer for the same path.
        stub.on("GET", "CommSpCommodity/appList", [this](const BackOfficeStub::Request& r) {
            if (r.query.queryItemValue("barcode") == "1234")
                return Reply::envelope(page(Json::array({apple(attribute)})), 0);
            return Reply::envelope(page(Json::array()), 0);
        });
    }
    void TearDown() override
    {
        // Test bodies install openers that capture their local variables by reference. Those
        // locals are gone by now, so the opener is cleared before anything else can run it.
        RetailPage::setSettlementOpener({});
        while (nav.canPop())
            nav.pop();
        // Requests still on their way are allowed to finish, and posted events to run, while the
        // store and the home controller are still there for whatever they touch.
        testutil::waitUntil([this] { return stub.pending() == 0; });
        testutil::spin();
        // The registered controller is a member of this fixture and dies with it, so the global
        // pointer to it is cleared first.
        HomePageController::setCurrent(nullptr);
        DataBaseManager::getInstance().closeStore();
        // An empty function removes a test's fixed time, which would otherwise carry over into the
        // next test of the process.
        Clock::set({});
        CashierTest::TearDown();
    }

    // Types a code into the scan field as a scanner would, ending with Return, and waits until the
    // cart has grown. Use it just for codes that add a new line: a member number or goods that
    // open a dialog would run into the timeout, so those tests type the keys themselves. A failed
    // assertion ends this helper, not the calling test.
    void scan(const QString& code)
    {
        const size_t before = cart->goodsList.size();
        QTest::keyClicks(retail->scanField(), code);
        QTest::keyClick(retail->scanField(), Qt::Key_Return);
        ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() > before; })) << code.toStdString();
    }

    // Adds a line through the controller's coroutine and blocks until it has completed, so callers
    // can read the cart at once. The flag is a local, which the wait keeps alive until the
    // coroutine has written it.
    void add(GoodsBean g)
    {
        bool done = false;
        // The cart, the line and the flag are handed over as parameters because parameters are
        // copied into the coroutine frame, while captures would stay in the lambda object.
        auto run = [](ShopCartForRetailController* target, GoodsBean line, bool* finished) -> QCoro::Task<> {
            co_await target->add(std::move(line));
            *finished = true;
        };
        startDetached(run(cart, std::move(g), &done), &nav, QStringLiteral("add"));
        ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    }

    QPushButton* button(const char* name) { return retail->findChild<QPushButton*>(QString::fromLatin1(name)); }
    QWidget* tile(const char* name) { return retail->findChild<QWidget*>(QString::fromLatin1(name)); }
    // Reads a tile's caption. Neither lookup is checked for null, so the name must be that of an
    // existing tile with an operationText label.
    QString tileText(const char* name)
    {
        return tile(name)->findChild<CommonTextLabel*>(QStringLiteral("operationText"))->text();
    }
    // The count in a tile's badge, "" without one.
    QString badge(const char* name)
    {
        auto* shown = tile(name)->findChild<QWidget*>(QStringLiteral("operationBadge"));
        return shown ? shown->findChild<CommonTextLabel*>()->text() : QString();
    }
    QString label(const char* name) { return retail->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    // Clicks go through the window, so a blocking overlay (a price re-check) must be gone.
    void click(QWidget* w)
    {
        ASSERT_TRUE(testutil::waitUntil([&] { return !retail->isShowLoading(); }));
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    // Registered by address as the current home controller in SetUp, so it has to live as long as
    // the page under test.
    HomePageController home;
    RetailPage* retail = nullptr;
    ShopCartForRetailController* cart = nullptr;
    // The attribute given to the apples in the next answer. With 0 a label's weight is taken over,
    // with 4 the line gets the number 1 whatever the label says.
    qint64 attribute = 0;
};

} // namespace

// Calls applyScaleLabel directly, without page or back office, to pin how each kind of label
// changes number, price, original price and the edited flag.
TEST_F(RetailPageTest, ScaleLabelsGiveWeightAndPrice)
{
    struct Case {
        const char* code;
        qint64 attribute;
        double number;
        double price;
        std::optional<double> original;
        bool priceEdit;
    };
    // The digits are a two-digit prefix, five for the goods, five for the grams and, on 18-digit
    // codes, five more for cents, then one last digit. In 24 01234 00750 00499 0 the cents are a
    // total: 4.99 / 0.75 = 6.653, kept as 6.65 because 6.65 × 0.75 = 4.9875 still rounds to 4.99.
    // With prefix 23 they are the unit price, so 00700 means 7.00.
    const Case cases[] = {
        {"2201234012345", 0, 1.234, 6.5, std::nullopt, false},
        {"240123400750004990", 0, 0.75, 6.65, 6.5, true}, // 4.99 for 0.75 kg
        {"240123400750004880", 0, 0.75, 6.5, std::nullopt, false}, // the label total matches
        {"230123400750006500", 0, 0.75, 6.5, 6.5, false},
        {"230123400750007000", 0, 0.75, 7.0, 6.5, true},
        {"240123400000004990", 0, 0.0, 6.5, std::nullopt, false}, // no weight: the price stays
        {"2201234012345", 4, 1.0, 6.5, std::nullopt, false},
        {"12345678901", 0, -1, 6.5, std::nullopt, false}, // too short: the goods' own number
    };
    for (const Case& c : cases) {
        GoodsBean goods = *fromJson<GoodsBean>(apple(c.attribute));
        // A number of -1 cannot come from a label, so finding it unchanged shows that the short
        // code was left alone.
        goods.number = -1;
        RetailPage::applyScaleLabel(goods, QString::fromLatin1(c.code));
        EXPECT_EQ(goods.number, c.number) << c.code;
        EXPECT_EQ(goods.sellPrice, c.price) << c.code;
        // Empty and 6.5 are different results here. A unit-price label records the original price
        // even when it equals the list price, while a total label that matches 6.5 × 0.75 = 4.875,
        // so 4.88, leaves the field empty.
        EXPECT_EQ(goods.originalSellPrice, c.original) << c.code;
        // Comparing the optional with true counts an empty flag and an explicit false alike as not
        // edited.
        EXPECT_EQ(goods.isPriceEdit == true, c.priceEdit) << c.code;
    }
}

// Two decimals of unit price are not enough for every label: 50.00 / 7.777 gives 6.43, and 6.43 ×
// 7.777 = 50.006 would charge 50.01. The label price therefore has to carry as many digits as the
// printed total needs.
TEST_F(RetailPageTest, ATotalPriceLabelChargesItsPrintedTotal)
{
    // 50.00 for 7.777 kg, then a few thousand labels over the whole range of weights and
    // totals: the line's amount is the label's total to the cent.
    std::vector<std::pair<int, int>> labels{{7777, 5000}, {1, 99999}, {99999, 1}, {99999, 99999}, {3, 1000}};
    // A fixed seed gives the same sequence of draws in each run, so a failing label can be found
    // again. The unsigned arithmetic wraps at 32 bits by design.
    quint32 seed = 49;
    const auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped. Adding 1 keeps weights and totals from being zero, as a zero weight leaves the
        // list price in place.
        return 1 + int((seed >> 8) % quint32(range));
    };
    for (int i = 0; i < 3000; ++i)
        labels.emplace_back(next(99999), next(99999));
    for (const auto& [grams, cents] : labels) {
        const QString code = QStringLiteral("2401234%1%2%3")
                                 .arg(grams, 5, 10, QLatin1Char('0'))
                                 .arg(cents, 5, 10, QLatin1Char('0'))
                                 .arg(0);
        // The goods are read afresh for each label because applyScaleLabel changes them in place,
        // and the price of one label must not become the list price of the next.
        GoodsBean goods = *fromJson<GoodsBean>(apple(0));
        RetailPage::applyScaleLabel(goods, code);
        // The amount is computed as price times number rounded to two decimals, and compared with
        // the printed cents divided by 100. Labels at the ends of the range matter most: 0.01 for
        // 99.999 kg needs a price of about 0.0001, which two decimals would turn into zero.
        const double amount = ArithmeticComputor::multiply(*goods.sellPrice, *goods.number, 2);
        ASSERT_EQ(amount, ArithmeticComputor::divide(cents, 100.0)) << code.toStdString();
    }
}

TEST_F(RetailPageTest, ScannedCodesBecomeLinesOrAMemberLogin)
{
    scan(QStringLiteral("2201234012345"));
    ASSERT_EQ(cart->goodsList.size(), 1u);
    EXPECT_EQ(cart->goodsList[0].number, 1.234);
    EXPECT_EQ(cart->goodsList[0].fromScanCodeAdd, true);

    // A total-price label of another price: a line of its own keeping the label price.
    scan(QStringLiteral("240123400750004990"));
    ASSERT_EQ(cart->goodsList.size(), 2u);
    // New lines go to the front of the cart, so index 0 is the label just scanned and the 1.234 kg
    // line has moved to index 1.
    EXPECT_EQ(cart->goodsList[0].number, 0.75);
    EXPECT_EQ(cart->goodsList[0].sellPrice, 6.65);
    EXPECT_EQ(cart->goodsList[0].originalSellPrice, 6.5);
    // The first line is 6.5 × 1.234 = 8.021, shown as 8.02. Each line is rounded before the sum,
    // giving 8.02 + 4.99 = 13.01.
    EXPECT_EQ(label("retailAmount"), text("str_hejim") + " 13.01"); // 8.02 + 4.99

    // The same label is scanned again, now for goods counted by the piece: its weight is ignored
    // and the line gets the number 1. It also stays apart from the weighed line with the same
    // goods and price.
    attribute = 4;
    scan(QStringLiteral("2201234012345"));
    ASSERT_EQ(cart->goodsList.size(), 3u);
    EXPECT_EQ(cart->goodsList[0].number, 1.0);

    // Letters never reach the field; 19 digits look a member up and add nothing.
    stub.on("GET", "EsMember/findByPhone/7/6200000000000000019", [](const auto&) {
        return Reply::envelope(Json{{"id", 9}, {"phone", "13900139000"}, {"status", 1}}, 0);
    });
    // The letter is typed among the digits on purpose. The stub answers for the 19 digits without
    // it, so the login succeeds only if the field dropped the letter.
    QTest::keyClicks(retail->scanField(), QStringLiteral("62000a00000000000019"));
    QTest::keyClick(retail->scanField(), Qt::Key_Return);
    ASSERT_TRUE(testutil::waitUntil([&] { return member->isMemberLogin(); }));
    // Three goods lookups for three scans: the member number was not tried as a barcode as well.
    EXPECT_EQ(count("CommSpCommodity/appList"), 3);
    EXPECT_EQ(cart->goodsList.size(), 3u);
    // The member bar above the cart shows the member and logs them out from its delete circle.
    QWidget* bar = retail->findChild<QWidget*>("memberInfoLabel");
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return bar->isVisible(); }));
    click(bar->findChild<QWidget*>("memberLogout"));
    ASSERT_TRUE(testutil::waitUntil([&] { return !member->isMemberLogin() && !bar->isVisible(); }));
    EXPECT_NE(retail->findChild<QWidget*>("shopAndUserInfo"), nullptr);

    // Another tab turns the field off.
    global.setCurrentMenuTabIndex(2);
    QTest::keyClicks(retail->scanField(), QStringLiteral("2201234012345"));
    // The field must hold no value at all, which differs from an empty text. This check needs no
    // wait, since the typed keys are delivered within keyClicks.
    EXPECT_FALSE(retail->scanFieldController()->text().has_value());
    global.setCurrentMenuTabIndex(1);
}

// Checks row widgets and the texts computed for them side by side, each row built alone without a
// cart or a page.
TEST_F(RetailPageTest, RowsShowDiscountQuantityAndAddOnPrices)
{
    struct Case {
        double price;
        double original;
        double number;
        bool addOn;
        const char* quantity;
        const char* discount;
        const char* total;
        bool priceShown;
    };
    // The discount is the drop from the original price times the quantity: (3.00 - 2.00) × 2 =
    // 2.00 off and 4.00 to pay. The add-on case has two pearls to a cup, so one cup costs 10.00 +
    // 2 × 2.00 = 14.00 and three cost 42.00. A weight is shown with at most three decimals, 0.1256
    // as 0.126.
    const Case cases[] = {
        // A price raised above the list price is the line's own price: nothing off, one price.
        {3.0, 2.0, 2, false, "2", "0.00", "6.00", false},          {2.0, 3.0, 2, false, "2", "2.00", "4.00", true},
        {5.0, 5.0, 0.1256, false, "0.126", "0.00", "0.63", false}, {10.0, 10.0, 3, true, "3", "0.00", "42.00", false},
        {6.5, 6.5, 2.5, false, "2.5", "0.00", "16.25", false},
    };
    for (const Case& c : cases) {
        GoodsBean line;
        line.name = QStringLiteral("Line");
        line.sellPrice = c.price;
        line.originalSellPrice = c.original;
        line.number = c.number;
        if (c.addOn) {
            // The whole line is replaced here, including the name and prices set above. cup leaves
            // the original price empty, so it is set again to equal the selling price and no
            // discount arises.
            line = cup(c.number);
            line.chargings->front().number = 2.0;
            line.originalSellPrice = 10.0;
        }
        ShopCartGoodsItemWidget row(line, {}, {});
        const CartRowTexts t = CartRowTexts::retail(line);
        EXPECT_EQ(row.findChild<QLabel*>("rowQuantity")->text(), QString::fromLatin1(c.quantity));
        EXPECT_EQ(t.discount, QString::fromLatin1(c.discount));
        EXPECT_EQ(t.total, QString::fromLatin1(c.total));
        // The row is never shown on screen, where isVisible would be false for each child.
        // isVisibleTo asks whether the label would appear if the row did.
        EXPECT_EQ(row.findChild<QLabel*>("rowPrice")->isVisibleTo(&row), c.priceShown);
        if (c.addOn) {
            EXPECT_EQ(t.originalPrice, Constant::rmb_sysbol() + "14.00");
            EXPECT_TRUE(row.findChild<QLabel*>("rowAddOns")->isVisibleTo(&row));
        } else {
            EXPECT_FALSE(row.findChild<QLabel*>("rowAddOns")->isVisibleTo(&row));
        }
        // No line in this table carries a tax list, so the tax label has nothing to show.
        EXPECT_FALSE(row.findChild<QLabel*>("rowTax")->isVisibleTo(&row));
    }
}

// The tax line of a row is what the sale charges on its line: after points are chosen it is
// the tax of the line's share, after a typed price the tax of that price, and a taxed add-on's
// tax is in it. The rows add up to the taxes in the total.
TEST_F(RetailPageTest, ARowShowsTheTaxChargedOnItsLine)
{
    // Taxes are switched on before the first line is added. The reference reaches the
    // configuration that the page itself uses.
    CashierConfigurationService& config = *global.cashierConfigurationService();
    config.isRate = true;
    TaxBean vat;
    vat.id = 1;
    vat.name = QStringLiteral("VAT");
    vat.rate = 6.0;
    GoodsBean latte;
    latte.id = 1002;
    latte.name = QStringLiteral("Caffe latte");
    latte.sellPrice = 22.0;
    latte.number = 1.0;
    latte.type = 1;
    latte.taxList = std::vector<TaxBean>{vat};
    ASSERT_NO_FATAL_FAILURE(add(latte));
    // The row and its label are looked up on each call because a change may refill or replace
    // them. Without a row it returns an empty text, so a wait keeps polling instead of reading a
    // missing widget.
    const auto rowTax = [&] {
        const auto rows = retail->cartList()->visibleRows();
        return rows.isEmpty() ? QString() : rows.first()->findChild<QLabel*>("rowTax")->text();
    };
    // The edit starts from a copy of the cart's line, which carries the local id that
    // updateOneByLocalId searches by. The edited flag goes with the price, as it would after
    // typing.
    const auto typePrice = [&](double price) {
        GoodsBean edited = cart->goodsList.front();
        edited.sellPrice = price;
        edited.isPriceEdit = true;
        cart->updateOneByLocalId(edited);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* tax;
        const char* toPay;
    };
    // Each step builds on the one before, so their order matters. At 6 %: 22.00 gives 1.32; less
    // 2.00 of points, 20.00 gives 1.20; at a typed price of 30.00 the points still count, so 28.00
    // gives 1.68; without them 30.00 gives 1.80. The amount to pay is the taxed value plus that
    // tax.
    const Step steps[] = {
        {"added", [] {}, "1.32", "23.32"},
        {"2.00 of points", [&] { member->setPointDeduction(200, 2.0); }, "1.20", "21.20"},
        {"a price of 30.00 typed", [&] { typePrice(30.0); }, "1.68", "29.68"},
        {"the points given up", [&] { member->setPointDeduction(std::nullopt, 0.0); }, "1.80", "31.80"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_TRUE(testutil::waitUntil([&] { return rowTax().endsWith(QString::fromLatin1(s.tax)); }))
            << rowTax().toStdString();
        // The row's tax and the controller's sum are checked against the same figure, so the two
        // cannot drift apart unnoticed.
        EXPECT_EQ(NumberUtil::money(cart->getGoodsTaxesAmount()), QString::fromLatin1(s.tax));
        EXPECT_TRUE(label("retailAmount").endsWith(QString::fromLatin1(s.toPay)))
            << label("retailAmount").toStdString();
    }

    // Pearls taxed at 6 % on a cup of 10.00 with 2.00 off: the row holds both taxes.
    cart->clean();
    GoodsBean tea = cup(2);
    tea.taxList = std::vector<TaxBean>{vat};
    tea.chargings->front().taxList = std::vector<TaxBean>{vat};
    ASSERT_NO_FATAL_FAILURE(add(tea));
    // Before the points are spread the tax would be 6 % of 24.00, which is 1.44. The wait below
    // therefore cannot pass on the row's earlier text.
    member->setPointDeduction(200, 2.0);
    // 24.00 less 2.00: two cups at 9.1666 taxed 1.10, two pearls at 1.8333 taxed 0.22.
    EXPECT_TRUE(testutil::waitUntil([&] { return rowTax().endsWith(QStringLiteral("1.32")); }))
        << rowTax().toStdString();
    EXPECT_EQ(NumberUtil::money(cart->getGoodsTaxesAmount()), QStringLiteral("1.32"));
    member->setPointDeduction(std::nullopt, 0.0);
}

// Stock rows are priced by cost: a cost of 2.50 for three pieces totals 7.50, although they sell
// for 15.00. A missing cost counts as zero.
TEST_F(RetailPageTest, StockRowsShowTheCostAndItsTotal)
{
    struct Case {
        std::optional<double> cost;
        double sell;
        double number;
        const char* shownCost;
        const char* total;
        bool struck;
    };
    const Case cases[] = {
        {std::nullopt, 5.0, 3, "0.00", "0.00", false},
        {2.5, 5.0, 3, "2.50", "7.50", false},
        {1.1, 4.0, 0.5, "1.10", "0.55", true}, // sold below its original price
    };
    for (const Case& c : cases) {
        GoodsBean line;
        line.name = QStringLiteral("Flour");
        line.commodityCost = c.cost;
        line.sellPrice = c.sell;
        // The original price is 5.00 in each case, so just the line sold at 4.00 is below it and
        // has its cost struck through.
        line.originalSellPrice = 5.0;
        line.number = c.number;
        line.remark = QStringLiteral("dry");
        StockCartGoodsItemWidget row(line, {});
        const auto* cost = row.findChild<QLabel*>("rowCost");
        ASSERT_NE(cost, nullptr);
        EXPECT_EQ(cost->text(), Constant::rmb_sysbol() + c.shownCost);
        EXPECT_EQ(cost->font().strikeOut(), c.struck);
        EXPECT_EQ(row.findChild<QLabel*>("rowTotal")->text(), Constant::rmb_sysbol() + c.total);
        // The discount label must not exist at all, which is stricter than being hidden.
        EXPECT_EQ(row.findChild<QLabel*>("rowDiscount"), nullptr) << "no discount beside the cost";
        EXPECT_EQ(row.findChild<QLabel*>("rowRemark")->text(), text("str_beizhum") + " dry");
    }
}

// Covers the two halves of row reuse: a long cart builds rows for the visible part, and a reused
// or neighbouring row still acts on its own line when it is deleted.
TEST_F(RetailPageTest, ListReusesRowsAndSwipeDeletesThatLine)
{
    GoodsBean tea = cup(1);
    tea.chargings.reset();
    tea.chargingRelationItems.reset();
    std::vector<GoodsBean> many;
    for (int i = 0; i < 500; ++i) {
        GoodsBean line = tea;
        // Distinct goods ids keep the 500 copies from being taken for the same goods.
        line.id = 10000 + i;
        many.push_back(line);
    }
    cart->addBatch(many);
    ASSERT_TRUE(testutil::waitUntil([&] { return !retail->cartList()->visibleRows().isEmpty(); }));
    testutil::spin();
    // The count of widgets ever built is what shows the reuse. 500 lines must need fewer than 30,
    // and one more line on top must be served from the rows that exist.
    const int built = retail->cartList()->builtRowCount();
    EXPECT_LT(built, 30);
    add(tea);
    EXPECT_EQ(retail->cartList()->builtRowCount(), built);
    cart->clean();

    // Two lines of the same goods: swiping the second one deletes that one only.
    add(tea);
    GoodsBean other = tea;
    // The two lines share their goods id and differ by the remark, so a deletion by goods id would
    // hit the wrong one or both.
    other.remark = QStringLiteral("less sugar");
    add(other);
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->cartList()->visibleRows().size() == 2; }));
    const auto rows = retail->cartList()->visibleRows();
    // The newest line is on top, so the second row is the tea added first and the row kept is the
    // one with the remark.
    ShopCartGoodsItemWidget* second = rows[1];
    // cup sets no local id, so the one read here was given by the cart. It is copied before the
    // deletion because the row may be rebound or gone afterwards.
    const QString kept = *rows[0]->goodsBean().addMaterialId;
    const QPoint start(second->width() - 10, second->height() / 2);
    QTest::mousePress(second, Qt::LeftButton, {}, start);
    // The move is built by hand so that it states the left button as held, which is what makes it
    // a drag. A quarter of the row's width to the left is far enough for the pane to stay open on
    // release.
    QMouseEvent move(QEvent::MouseMove, QPointF(start - QPoint(second->width() / 4, 0)),
                     second->mapToGlobal(QPointF(start - QPoint(second->width() / 4, 0))), Qt::NoButton, Qt::LeftButton,
                     {});
    QCoreApplication::sendEvent(second, &move);
    QTest::mouseRelease(second, Qt::LeftButton, {}, start - QPoint(second->width() / 4, 0));
    ASSERT_TRUE(second->isPaneOpen());
    // Opening the first closes the second.
    rows[0]->openPane();
    EXPECT_FALSE(second->isPaneOpen());
    // The second pane was closed by opening the first, so it is opened again to make its delete
    // action clickable.
    second->openPane();
    click(second->deleteAction());
    ASSERT_EQ(cart->goodsList.size(), 1u);
    EXPECT_EQ(cart->goodsList[0].addMaterialId, kept);
}

// The window's scale moves while the list keeps its size (a window moved to a larger screen):
// each row takes its height at the new scale and the rows follow one another without overlap.
TEST_F(RetailPageTest, RowsTakeTheWindowsNewScale)
{
    GoodsBean plain = cup(1);
    plain.chargings.reset();
    plain.chargingRelationItems.reset();
    add(plain);
    // Rows of two different heights are needed here: with equal heights, a row placed by a
    // neighbour's height would go unnoticed.
    add(cup(2)); // with add-ons: a taller row
    ShopCartListWidget* list = retail->cartList();
    // The scale is shared by the whole process. The guard puts back 1920 × 1080 even when an
    // assertion leaves the test early.
    const auto designScale = qScopeGuard([] { SizeAdapter::setWindowSize(QSizeF(1920, 1080)); });
    for (const QSizeF size : {QSizeF(1024, 768), QSizeF(1440, 900)}) {
        SizeAdapter::setWindowSize(size);
        testutil::spin();
        const auto rows = list->visibleRows();
        ASSERT_EQ(rows.size(), 2);
        // The expected position runs along with the loop: each row must start where the heights
        // before it end. The heights come from the line's design height converted at the new
        // scale, not from the widgets, so a row that kept its old height fails.
        int top = rows[0]->y();
        for (ShopCartGoodsItemWidget* row : rows) {
            const int height = SizeAdapter::w(CartRowTexts::retail(row->goodsBean()).designHeight());
            EXPECT_EQ(row->height(), height) << size.width();
            EXPECT_EQ(row->y(), top) << size.width();
            top += height;
        }
    }
}

// Rows stay with their lines: a scan into a long cart builds at most one row, a quantity
// change none, and after every change each row in view reads the line at its place, top to
// bottom without gaps (never a neighbour's name, quantity or total).
TEST_F(RetailPageTest, RowsStayWithTheirLinesThroughScansChangesAndRemovals)
{
    // Price repeats every seven lines and quantity every three, so two neighbours differ in name,
    // price and quantity alike. A row that reads the line next to it is then caught.
    std::vector<GoodsBean> many;
    for (int i = 0; i < 500; ++i) {
        GoodsBean line;
        line.id = 10000 + i;
        line.name = QStringLiteral("Line %1").arg(i);
        line.sellPrice = 1.0 + i % 7;
        line.originalSellPrice = line.sellPrice;
        line.number = 1.0 + i % 3;
        line.type = 1;
        line.addMaterialId = QStringLiteral("line-%1").arg(i);
        many.push_back(line);
    }
    cart->addBatch(many);
    ShopCartListWidget* list = retail->cartList();
    // Compares row k in view with line k of the cart, which holds just while the list is scrolled
    // to its top. Fewer than three rows count as a failure, because a nearly empty view would
    // prove nothing.
    const auto rowsReadTheirLines = [&] {
        const auto rows = list->visibleRows();
        if (rows.size() < 3)
            return ::testing::AssertionFailure() << "rows in view: " << rows.size();
        for (int k = 0; k < rows.size(); ++k) {
            const GoodsBean& line = cart->goodsList[std::size_t(k)];
            const CartRowTexts t = CartRowTexts::retail(line);
            const QString shown = rows[k]->findChild<QLabel*>("rowName")->text() + "|"
                + rows[k]->findChild<QLabel*>("rowQuantity")->text() + "|"
                + rows[k]->findChild<QLabel*>("rowTotal")->text();
            const QString wanted = t.name + "|" + t.quantity + "|" + Constant::rmb_sysbol() + t.total;
            if (shown != wanted || rows[k]->isHidden())
                return ::testing::AssertionFailure()
                    << "row " << k << " shows " << shown.toStdString() << ", not " << wanted.toStdString();
            // QRect::bottom() is the last pixel inside the rectangle, so the next row belongs one
            // pixel below it.
            const int top = k == 0 ? 0 : rows[k - 1]->geometry().bottom() + 1;
            if (rows[k]->y() != top)
                return ::testing::AssertionFailure() << "row " << k << " at " << rows[k]->y() << ", not " << top;
        }
        return ::testing::AssertionSuccess();
    };
    // The new total and pieces ask no layout pass of the cart pane or the page. A layout pass
    // climbs one parent per turn of the event loop: the window's passes are over once a turn
    // brings none.
    struct LayoutRequests : QObject {
        QList<QObject*> watched;
        int count = 0; // of the watched widgets
        int all = 0;
        // Returns false in each case, so the events are counted but still reach their targets.
        bool eventFilter(QObject* target, QEvent* event) override
        {
            if (event->type() == QEvent::LayoutRequest) {
                ++all;
                count += watched.contains(target) ? 1 : 0;
            }
            return false;
        }
        // Runs the event loop until a turn brings no further layout request. It gives up after 50
        // turns and returns false, so a layout that keeps asking fails the test instead of hanging
        // it.
        bool settle()
        {
            for (int turn = 0; turn < 50; ++turn) {
                const int seen = all;
                if (!testutil::deliverPosted() || all == seen)
                    return all == seen;
            }
            return false;
        }
    } requests;
    requests.watched = {retail, retail->findChild<QWidget*>("retailCartPane")};
    // The filter sits on the application because settle has to see requests to any widget, not
    // just to the two watched ones.
    qApp->installEventFilter(&requests);
    // The passes caused by adding 500 lines have to be over before the count is reset, or they
    // would be charged to the scan.
    ASSERT_TRUE(requests.settle());
    ASSERT_TRUE(rowsReadTheirLines());
    const int built = list->builtRowCount();
    // A QPointer turns null when its widget is destroyed, so these show after the scan whether the
    // rows in view were kept or replaced.
    QList<QPointer<ShopCartGoodsItemWidget>> before;
    for (ShopCartGoodsItemWidget* row : list->visibleRows())
        before << row;
    requests.count = 0;
    const QString totalBefore = retail->findChild<QLabel*>("retailAmount")->text();

    attribute = 4; // counted goods: no weight asked
    scan(QStringLiteral("1234"));
    ASSERT_TRUE(requests.settle());
    // A changed total proves that the scan reached the label. Without this, a layout count of zero
    // could just mean that nothing was redrawn.
    EXPECT_NE(retail->findChild<QLabel*>("retailAmount")->text(), totalBefore);
    EXPECT_EQ(requests.count, 0);
    qApp->removeEventFilter(&requests);
    // The new line may need one row widget more than before; the rest of the view must be shifted,
    // not rebuilt.
    EXPECT_LE(list->builtRowCount(), built + 1);
    EXPECT_TRUE(std::all_of(before.begin(), before.end(), [](const auto& row) { return !row.isNull(); }));
    EXPECT_EQ(list->visibleRows().first()->goodsBean().id, 5001);
    EXPECT_TRUE(rowsReadTheirLines());

    // A changed quantity: no row built, its row reads the new quantity and total.
    const int afterScan = list->builtRowCount();
    // Edits a copy and hands it back. The copy keeps its local id, and that is how the cart finds
    // the line to replace.
    GoodsBean changed = cart->goodsList[2];
    changed.number = 7;
    cart->updateOneByLocalId(changed);
    EXPECT_EQ(list->builtRowCount(), afterScan);
    EXPECT_EQ(list->visibleRows()[2]->findChild<QLabel*>("rowQuantity")->text(), "7");
    EXPECT_TRUE(rowsReadTheirLines());

    // Removals at the top and in the middle: the rows below move up with their own lines.
    cart->removeOneByLocalId(*cart->goodsList[0].addMaterialId);
    EXPECT_TRUE(rowsReadTheirLines());
    cart->removeOneByLocalId(*cart->goodsList[1].addMaterialId);
    EXPECT_TRUE(rowsReadTheirLines());
    // Compared with the count taken after the scan: neither the quantity change nor the two
    // removals may have built a row.
    EXPECT_EQ(list->builtRowCount(), afterScan);

    // Scrolled down, a new scan brings the list back to its newest line.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    // Makes sure the list really left its top, as otherwise the return to position 0 after the
    // scan would prove nothing.
    EXPECT_NE(list->visibleRows().first()->goodsBean().addMaterialId, cart->goodsList[0].addMaterialId);
    scan(QStringLiteral("1234"));
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(rowsReadTheirLines());
}

TEST_F(RetailPageTest, OperationColumnTilesTopToBottom)
{
    // Off by default: the plate and salesman tiles are left out.
    EXPECT_FALSE(tile("tileNumberPlate")->isVisibleTo(retail));
    EXPECT_FALSE(tile("tileSalesman")->isVisibleTo(retail));
    // Manual number plates, which is type 0, and the salesman setting bring in the two optional
    // tiles, so the table below can cover the whole column.
    NumberPlateStatusBean plates;
    plates.enableNumberPlate = true;
    plates.numberPlateType = 0;
    global.numberPlateService()->numberPlateStatus = plates;
    cart->setShoppingGuideEnabled(true);

    struct Case {
        const char* name;
        const char* textKey;
        const char* icon;
    };
    const Case cases[] = {
        {"tileNoCode", "str_wumashangping", "images/icon_wuma.png"},
        {"tileReturns", "str_tuihuo", "images/icon_tuihuo.png"},
        {"tileClean", "str_qingkongshangping", "images/icon_clean_bill.png"},
        {"tileNumberPlate", "str_haomapai", "images/icon_number.png"},
        {"tilePark", "str_qudan", "images/icon_guadan.png"},
        {"tileSalesman", "str_daogouyuan", "images/icon_server.png"},
        {"tileMember", "str_huiyuan", "images/icon_huiyuan.png"},
    };
    // Starts at -1 so that a first tile at y = 0 counts as lower than nothing. Each tile must then
    // lie below the one before it, which checks the order as well as the presence.
    int above = -1;
    for (const Case& c : cases) {
        // A tile that was just switched on gets its visibility and place with a later layout pass,
        // so both this check and the one on y wait.
        ASSERT_TRUE(testutil::waitUntil([&] { return tile(c.name) && tile(c.name)->isVisible(); })) << c.name;
        EXPECT_EQ(tileText(c.name), text(c.textKey)) << c.name;
        EXPECT_EQ(badge(c.name), "") << c.name;
        auto* icon = tile(c.name)->findChild<AssetIconWidget*>();
        ASSERT_NE(icon, nullptr) << c.name;
        EXPECT_EQ(icon->assetPath(), QString::fromLatin1(c.icon));
        // Also checks that the icon file exists, since a wrong path would otherwise show up just
        // as an empty tile.
        EXPECT_TRUE(AssetImage::exists(icon->assetPath())) << c.icon;
        ASSERT_TRUE(testutil::waitUntil([&] { return tile(c.name)->y() > above; })) << c.name;
        above = tile(c.name)->y();
    }
    EXPECT_GT(button("tileSettle")->y(), above);

    // Two parked orders: the empty cart's pick-up tile counts them; goods take the badge away.
    ASSERT_TRUE(HangOrderService().hangOrder(HangOrderCart{{cup(1)}, {}, {}, {}, {}, {}, {}}));
    ASSERT_TRUE(HangOrderService().hangOrder(HangOrderCart{{cup(2)}, {}, {}, {}, {}, {}, {}}));
    // The orders were written straight to the store, past the page. update() makes the tile read
    // the count again.
    cart->update();
    EXPECT_EQ(badge("tilePark"), "2");
    // One tile serves both directions: with goods in the cart it parks and shows no badge, with an
    // empty cart it picks up and counts the parked orders.
    add(cup(1));
    EXPECT_EQ(tileText("tilePark"), text("str_guadan"));
    EXPECT_EQ(badge("tilePark"), "");
    cart->clean();
    EXPECT_EQ(tileText("tilePark"), text("str_qudan"));
    EXPECT_EQ(badge("tilePark"), "2");
}

TEST_F(RetailPageTest, ParkAndPickUpBringBackLinesPlateSalesmanAndMember)
{
    stub.on("GET", "EsMember/findByPhone/7/13900139000", [](const auto&) {
        return Reply::envelope(Json{{"id", 9}, {"phone", "13900139000"}, {"status", 1}}, 0);
    });
    member->login(QStringLiteral("13900139000"));
    ASSERT_TRUE(testutil::waitUntil([&] { return member->isMemberLogin(); }));
    add(cup(2));
    cart->setNumberPlate(QStringLiteral("12"));
    cart->setShopSaleMan(ShopSaleManBean{3, QStringLiteral("A"), true, true});
    EXPECT_EQ(cart->getGoodsTotalAmount(), 24.0);
    EXPECT_EQ(tileText("tilePark"), text("str_guadan"));
    EXPECT_EQ(badge("tilePark"), "");

    // Parking saves the lines with plate, salesman and member, then clears the sale, the member
    // login included. The next click on the same tile therefore means picking up.
    click(tile("tilePark"));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty(); }));
    EXPECT_FALSE(member->isMemberLogin());
    EXPECT_EQ(HangOrderService().getHangOrderCountWithCurrentUser(), 1);
    EXPECT_EQ(tileText("tilePark"), text("str_qudan"));
    EXPECT_EQ(badge("tilePark"), "1");

    click(tile("tilePark"));
    auto* dialog = waitForDialog<HangOrderDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->orderList().size(), 1u);
    // The add-on row shows what was sold with two cups: two of it, 4.00.
    const std::vector<HangOrderGoodsInfo>& shownLines = *dialog->orderList()[0].detail;
    // The stored order is flat: the line is one record and its add-on the next. The add-on's
    // record is shown for the whole line, one portion for each of two cups, so x2 and 4.00.
    ASSERT_EQ(shownLines.size(), 2u);
    EXPECT_EQ(HangOrderDialog::quantityText(shownLines[1]), "x2");
    EXPECT_EQ(HangOrderDialog::subtotalText(shownLines[1]), Constant::rmb_sysbol() + "4.00");
    QWidget* card = dialog->findChild<QWidget*>("hangOrderCard");
    ASSERT_NE(card, nullptr);
    click(card);
    ASSERT_TRUE(testutil::waitUntil([&] { return !cart->isEmpty(); }));
    // Taking an order back removes it from the store, so it cannot be picked up twice.
    EXPECT_EQ(HangOrderService().getHangOrderCountWithCurrentUser(), 0);
    ASSERT_EQ(cart->goodsList.size(), 1u);
    const GoodsBean& line = cart->goodsList[0];
    EXPECT_EQ(line.number, 2.0);
    ASSERT_TRUE(line.chargings.has_value());
    ASSERT_EQ(line.chargings->size(), 1u);
    // Back in the cart the add-on counts per cup again. If the stored quantity of two came back as
    // it is, the total would be 2 × (10.00 + 4.00) = 28.00 instead of 24.00.
    EXPECT_EQ(line.chargings->front().number, 1.0);
    EXPECT_EQ(cart->getGoodsTotalAmount(), 24.0);
    EXPECT_EQ(cart->numberPlate(), QStringLiteral("12"));
    EXPECT_EQ(cart->shopSaleMan->assistantStaff, QStringLiteral("A"));
    // The login is waited for separately, as it may complete after the lines are back in the cart.
    EXPECT_TRUE(testutil::waitUntil([&] { return member->isMemberLogin(); }));

    // Nothing parked: the pick-up says so.
    cart->clean();
    click(tile("tilePark"));
    EXPECT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_mygdsj")); }));
}

TEST_F(RetailPageTest, AParkedDrinkComesBackWithItsPracticesTastesAddOnsAndItemDiscount)
{
    // Two cups of half sugar, less ice, with pearls, lowered from 10.00 to 8.00 and the pearls
    // from 2.00 to 1.60, as the line editor hands them to the cart.
    GoodsBean tea = *fromJson<GoodsBean>(Json::parse(R"({
        "id": 2001, "name": "Milk tea", "type": 1, "number": 2, "sellPrice": 8.0, "originalSellPrice": 10.0,
        "isPriceEdit": true, "commodityExtraType": 1, "addMaterialId": "tea-1", "remark": "to go",
        "tastes": [4, 5], "categoryName": "Milk tea",
        "wayList": [
            {"id": 601, "wayId": 1, "wayName": "Sugar", "valueList": [
                {"id": 611, "wayId": 1, "name": "Full sugar", "isSelect": true},
                {"id": 612, "wayId": 1, "name": "Half sugar", "isSelect": true, "isCheck": true}]},
            {"id": 602, "wayId": 2, "wayName": "Ice", "valueList": [
                {"id": 621, "wayId": 2, "name": "Regular ice", "isSelect": true},
                {"id": 622, "wayId": 2, "name": "Less ice", "isSelect": true, "isCheck": true}]}],
        "associatedList": [{"id": 701, "associatedId": 7, "name": "Toppings", "valueList": [
            {"id": 711, "associatedId": 7, "valueId": 1, "commodityId": 2101, "name": "Pearls",
             "originalSellPrice": 2.0, "sellPrice": 1.6, "number": 1, "isSelect": true, "isCheck": true,
             "isEditPrice": true,
             "addMaterialId": "pearls-1"}]}],
        "taxList": [{"id": 1, "taxId": 3, "name": "VAT", "rate": 6.0}],
        "chargings": [{"id": 2101, "name": "Pearls", "number": 1, "sellPrice": 1.6, "originalSellPrice": 2.0,
                       "isPriceEdit": true, "commodityExtraType": 2, "addMaterialId": "pearls-1"}],
        "chargingRelationItems": [{"commodityId": 2101, "associatedId": 7, "valueId": 1, "commodityNum": 1,
                                   "sellPrice": 1.6, "addMaterialId": "pearls-1"}]
    })"));
    add(tea);
    ASSERT_EQ(cart->goodsList.size(), 1u);
    // What may differ after a pick-up: when the line was added, and whether its row is selected.
    const auto asParked = [](const GoodsBean& line) {
        Json j = toJson(line);
        j.erase("operationTime");
        j.erase("isSelect");
        return j;
    };
    // The line is compared as JSON, so a field lost on the way through the store is noticed
    // without naming it here.
    const Json before = asParked(cart->goodsList[0]);
    // The kitchen print data is compared on its own, because the picked-up line has to print
    // exactly as the original would have.
    const Json kitchenBefore = toJson(GoodsCommonHandler::convertPrintGoodsInfo(cart->goodsList[0]));
    const double total = cart->getGoodsTotalAmount();

    click(tile("tilePark"));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty(); }));
    // Read back from the file, as after a restart of the till.
    DataBaseManager::getInstance().closeStore();
    ASSERT_TRUE(DataBaseManager::getInstance().initStore(dir.path()));
    click(tile("tilePark"));
    auto* dialog = waitForDialog<HangOrderDialog>();
    ASSERT_NE(dialog, nullptr);
    click(dialog->findChild<QWidget*>("hangOrderCard"));
    ASSERT_TRUE(testutil::waitUntil([&] { return !cart->isEmpty(); }));

    ASSERT_EQ(cart->goodsList.size(), 1u);
    const GoodsBean& back = cart->goodsList[0];
    EXPECT_EQ(asParked(back), before);
    EXPECT_EQ(GoodsCommonHandler::formatGoodsPracticeListInfoString(back.wayList),
              QStringLiteral("Half sugar, Less ice"));
    EXPECT_EQ(toJson(GoodsCommonHandler::convertPrintGoodsInfo(back)), kitchenBefore);
    EXPECT_EQ(cart->getGoodsTotalAmount(), total);

    // The line editor of the picked-up line offers the sugar, the ice and the toppings again,
    // with the choices made and the discount still on.
    const auto rows = retail->cartList()->visibleRows();
    ASSERT_EQ(rows.size(), 1);
    click(rows[0]);
    GoodsInfoPage* editor = nullptr;
    // The assignment inside the condition is intended: the wait ends once the page exists and
    // leaves the pointer to it in editor.
    ASSERT_TRUE(testutil::waitUntil([&] { return (editor = nav.findChild<GoodsInfoPage*>()) != nullptr; }));
    // The tiles may appear after the page itself, so the last practice tile is waited for before
    // the choices are read.
    ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<QWidget*>("practiceTile_1_1") != nullptr; }));
    EXPECT_NE(nav.findChild<QWidget*>("associatedTile_0_0"), nullptr);
    EXPECT_EQ(editor->mainService()->goodsBean().wayList->at(1).checkedValue()->name, QStringLiteral("Less ice"));
    EXPECT_TRUE(editor->mainService()->checkPriceDiscount());

    // A whole line that does not read falls back to the record's fields.
    HangOrderGoodsInfo damaged;
    damaged.commodityId = QStringLiteral("2001");
    damaged.commodityNumber = 2.0;
    damaged.commodityExtraType = 1;
    damaged.cartLine = QStringLiteral("{not json");
    EXPECT_EQ(HangOrderGetService::toGoods(damaged).id, 2001);
    EXPECT_EQ(HangOrderGetService::toGoods(damaged).number, 2.0);
}

TEST_F(RetailPageTest, EachAddOnComesBackUnderItsOwnLine)
{
    // A drink with the add-ons chosen for it: (name, local id) each, one per cup.
    const auto drink = [](qint64 id, const char* name, std::vector<std::pair<const char*, const char*>> chosen) {
        GoodsBean g;
        g.id = id;
        g.name = QString::fromLatin1(name);
        g.sellPrice = 10.0;
        g.number = 2.0;
        g.type = 1;
        g.commodityExtraType = 1;
        g.addMaterialId = QStringLiteral("line-") + *g.name;
        std::vector<GoodsBean> addOns;
        std::vector<ChargingRelationItem> links;
        for (const auto& [addOnName, localId] : chosen) {
            GoodsBean a;
            a.id = 2101;
            a.name = QString::fromLatin1(addOnName);
            a.sellPrice = 2.0;
            a.number = 1.0;
            a.commodityExtraType = 2;
            a.addMaterialId = QString::fromLatin1(localId);
            ChargingRelationItem link;
            link.commodityId = 2101;
            link.commodityNum = 1.0;
            link.addMaterialId = a.addMaterialId;
            addOns.push_back(a);
            links.push_back(link);
        }
        // Without add-ons both optionals stay empty instead of holding empty lists.
        if (!addOns.empty()) {
            g.chargings = addOns;
            g.chargingRelationItems = links;
        }
        return g;
    };
    // Each line's name followed by its add-ons' names, by line name.
    const auto shape = [](const std::vector<GoodsBean>& lines) {
        QStringList out;
        for (const GoodsBean& line : lines) {
            QString entry = line.name.value_or(QString());
            for (const GoodsBean& addOn : line.chargings.value_or(std::vector<GoodsBean>{}))
                entry += u'+' + addOn.name.value_or(QString());
            out << entry;
        }
        out.sort();
        return out;
    };
    struct Case {
        const char* name;
        std::vector<GoodsBean> lines;
    };
    // The cases put the add-ons at the start, at the end and around a plain line, where an
    // assignment by position goes wrong. The last one uses the same local id on two lines, where a
    // search by local id over the whole order would mix them up.
    const Case cases[] = {
        {"add-on on the first line", {drink(2001, "tea", {{"Pearls", "p1"}}), drink(1002, "latte", {})}},
        {"add-on on the last line", {drink(1002, "latte", {}), drink(2001, "tea", {{"Pearls", "p1"}})}},
        {"two lines with add-ons around one without",
         {drink(2001, "tea", {{"Pearls", "p1"}, {"Jelly", "j1"}}), drink(1002, "latte", {}),
          drink(2002, "big tea", {{"Pearls", "p2"}})}},
        {"one local id chosen on two lines",
         {drink(2001, "tea", {{"Pearls", "same"}}), drink(2002, "big tea", {{"Pearls", "same"}})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cart->clean();
        cart->addBatch(c.lines);
        const QStringList chosen = shape(cart->goodsList);
        const double total = cart->getGoodsTotalAmount();
        // The parked orders dialog lists each line with its own add-ons right under it.
        QStringList underTheirLines;
        for (const GoodsBean& line : cart->goodsList) {
            underTheirLines << line.name.value_or(QString());
            for (const GoodsBean& addOn : line.chargings.value_or(std::vector<GoodsBean>{}))
                underTheirLines << addOn.name.value_or(QString());
        }
        click(tile("tilePark"));
        ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty(); }));

        click(tile("tilePark"));
        auto* dialog = waitForDialog<HangOrderDialog>();
        ASSERT_NE(dialog, nullptr);
        // Exactly one order is expected, which also shows that the previous case's order was
        // removed when it was picked up.
        ASSERT_EQ(dialog->orderList().size(), 1u);
        QStringList rows;
        for (const HangOrderGoodsInfo& stored : *dialog->orderList()[0].detail)
            rows << stored.commodityName.value_or(QString());
        EXPECT_EQ(rows, underTheirLines);
        // Copied, because the click on the card closes the dialog that owns the list.
        const std::vector<HangOrderGoodsInfo> detail = *dialog->orderList()[0].detail;
        click(dialog->findChild<QWidget*>("hangOrderCard"));
        ASSERT_TRUE(testutil::waitUntil([&] { return !cart->isEmpty(); }));
        EXPECT_EQ(shape(cart->goodsList), chosen);
        EXPECT_EQ(cart->getGoodsTotalAmount(), total);

        // Stored by an earlier version: every add-on after all lines.
        std::vector<HangOrderGoodsInfo> older;
        // Kind 1 is a line and kind 2 an add-on, so the two passes move the add-ons behind all the
        // lines. Nothing about their place then tells which line they belong to, and the links
        // have to do it.
        for (int kind : {1, 2})
            for (const HangOrderGoodsInfo& stored : detail)
                if (stored.commodityExtraType == kind)
                    older.push_back(stored);
        EXPECT_EQ(shape(HangOrderGetService::restoreLines(older)), chosen);
    }
}

TEST_F(RetailPageTest, ParkedOrdersNewestFirstAndOnlyTheCashiers)
{
    const qint64 base = QDateTime(QDate(2026, 12, 14), QTime(10, 0)).toMSecsSinceEpoch();
    // The orders are parked out of sequence, at minutes 0, 5 and 2. Expecting 5, 2, 0 thus
    // separates sorting by creation time from the order of insertion, forwards or backwards.
    for (const int minutes : {0, 5, 2}) {
        // The function stays installed after the loop turn that made it, so it captures its values
        // by copy.
        Clock::set([base, minutes] { return base + minutes * 60000; });
        HangOrderCart parked;
        parked.lines = {cup(1)};
        ASSERT_TRUE(HangOrderService().hangOrder(parked));
    }
    // The user id decides whose order is stored. It is put back before the dialog opens, so the
    // fourth order belongs to someone else and must not be listed.
    SpUtil::putInt("userId", 99); // another cashier on this terminal
    ASSERT_TRUE(HangOrderService().hangOrder(HangOrderCart{{cup(1)}, {}, {}, {}, {}, {}, {}}));
    SpUtil::putInt("userId", kUserId);

    click(tile("tilePark"));
    auto* dialog = waitForDialog<HangOrderDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->orderList().size(), 3u);
    std::vector<qint64> minutes;
    for (const HangOrderInfo& order : dialog->orderList())
        minutes.push_back((*order.createTime - base) / 60000);
    EXPECT_EQ(minutes, (std::vector<qint64>{5, 2, 0}));

    // Goods of type 2 are sold by weight and keep their decimals: 1.25 × 12.80 = 16.00. The same
    // record as type 1 shows a plain count.
    HangOrderGoodsInfo weighed;
    weighed.commodityType = 2;
    weighed.commodityNumber = 1.25;
    weighed.commoditySalesPrice = 12.8;
    EXPECT_EQ(HangOrderDialog::quantityText(weighed), "x1.25");
    EXPECT_EQ(HangOrderDialog::subtotalText(weighed), Constant::rmb_sysbol() + "16.00");
    weighed.commodityType = 1;
    weighed.commodityNumber = 3;
    EXPECT_EQ(HangOrderDialog::quantityText(weighed), "x3");
}

TEST_F(RetailPageTest, AParkedCardScrollsItsLinesSlidesAndATapTakesItBack)
{
    std::vector<GoodsBean> lines;
    for (int i = 0; i < 8; ++i) {
        GoodsBean g = cup(1);
        g.id = 3000 + i;
        g.name = QStringLiteral("Tea %1").arg(i);
        g.chargings.reset();
        g.chargingRelationItems.reset();
        lines.push_back(g);
    }
    // The order of eight lines is parked a minute before the short one. With the newest first it
    // gets index 1, so the carousel has to move to reach it.
    const qint64 base = QDateTime(QDate(2026, 12, 14), QTime(10, 0)).toMSecsSinceEpoch();
    Clock::set([base] { return base; });
    ASSERT_TRUE(HangOrderService().hangOrder(HangOrderCart{lines, {}, {}, {}, {}, {}, {}}));
    Clock::set([base] { return base + 60000; });
    ASSERT_TRUE(HangOrderService().hangOrder(HangOrderCart{{cup(1)}, {}, {}, {}, {}, {}, {}}));
    click(tile("tilePark"));
    auto* dialog = waitForDialog<HangOrderDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return dialog->orderList().size() == 2; }));

    // The newest (one line) is centred; the carousel slides to the long order in 300 ms.
    dialog->setSwiperIndex(1);
    // Finds the visible card of the long order by its orderId property. It is searched anew on
    // each call, since the carousel may rebuild its cards while it moves.
    auto centred = [&] {
        for (auto* card : dialog->findChildren<QWidget*>("hangOrderCard"))
            if (card->isVisible() && card->property("orderId") == dialog->orderList()[1].orderId)
                return card;
        return static_cast<QWidget*>(nullptr);
    };
    ASSERT_NE(centred(), nullptr);
    EXPECT_NE(centred()->findChild<QPropertyAnimation*>(), nullptr) << "the move slides";
    // The animation is a child of the card while it slides, so its absence means the card has
    // arrived and its position can be checked.
    ASSERT_TRUE(testutil::waitUntil([&] { return centred()->findChild<QPropertyAnimation*>() == nullptr; }));
    QWidget* card = centred();
    // One pixel is allowed, because both the centre of a rectangle and the half width are rounded
    // to whole pixels.
    EXPECT_LE(std::abs(card->geometry().center().x() - card->parentWidget()->width() / 2), 1);
    // Dividers under the title, the header and each line.
    EXPECT_EQ(card->findChildren<QWidget*>("hangOrderDivider").size(), 2 + 8);

    auto* list = card->findChild<QScrollArea*>("hangOrderLines");
    ASSERT_NE(list, nullptr);
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "eight lines do not fit";
    // A drag upwards over the lines scrolls them and takes nothing back.
    QWidget* viewport = list->viewport();
    const QPoint from = viewport->rect().center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // The drag goes up in steps of 10 pixels to 200, with the left button stated as held. The
    // press went to the viewport, but the moves and the release are sent to the card around it.
    for (int dy = 10; dy <= 200; dy += 10) {
        QMouseEvent move(QEvent::MouseMove, QPointF(from.x(), from.y() - dy),
                         viewport->mapToGlobal(QPointF(from.x(), from.y() - dy)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(card, &move);
    }
    QTest::mouseRelease(card, Qt::LeftButton, {}, viewport->mapTo(card, from - QPoint(0, 200)));
    EXPECT_GT(bar->value(), 0);
    // Proving that nothing happens takes time: the cart has to stay empty for the whole 50 ms, so
    // a late pick-up after the release would show.
    EXPECT_TRUE(testutil::holdsFor([&] { return cart->isEmpty(); }, 50));
    // A wheel turn scrolls too.
    bar->setValue(0);
    QWheelEvent wheel(QPointF(from), viewport->mapToGlobal(QPointF(from)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_GT(bar->value(), 0);

    // A tap on the lines takes the order back.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, from);
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 8; }));
}

TEST_F(RetailPageTest, SalesmanAndNumberPlate)
{
    // B is switched off and must be left out; C has no status at all and still counts as enabled,
    // so the dialog offers A and C.
    ok("GET", "EsShopAssistant/list",
       page(Json::array({Json{{"id", 1}, {"assistantStaff", "A"}, {"enableStatus", true}},
                         Json{{"id", 2}, {"assistantStaff", "B"}, {"enableStatus", false}},
                         Json{{"id", 3}, {"assistantStaff", "C"}}})));
    cart->setShoppingGuideEnabled(true);
    click(tile("tileSalesman"));
    EXPECT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_qxtjsp")); }));
    add(cup(1));
    click(tile("tileSalesman"));
    auto* guide = waitForDialog<ShoppingGuideDialog>();
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return guide->saleManList()->size() == 2; }));
    // The whole list is asked for in one page of 9999 entries.
    EXPECT_EQ(stub.requests("EsShopAssistant/list")[0].query.queryItemValue("size"), "9999");
    QStringList names;
    for (const auto& man : *guide->saleManList())
        names << *man.assistantStaff;
    EXPECT_EQ(names, (QStringList{"A", "C"}));
    click(guide->findChild<QPushButton*>("shoppingGuideConfirm"));
    EXPECT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_qxzdgy")); }));
    // Taps A and then C. The choice is single, so the second tap replaces the first and C reaches
    // the cart.
    for (const int index : {0, 1}) {
        // Redrawn rows come into view with the next pass of the event loop.
        QList<QWidget*> rows;
        // The list is collected again in each attempt, because a tap redraws the rows and pointers
        // from before may no longer be shown.
        ASSERT_TRUE(testutil::waitUntil([&] {
            rows.clear();
            for (QWidget* row : guide->findChildren<QWidget*>("saleManRow"))
                if (row->isVisible())
                    rows << row;
            return rows.size() == 2;
        }));
        click(rows[index]);
        testutil::spin();
    }
    click(guide->findChild<QPushButton*>("shoppingGuideConfirm"));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->shopSaleMan.has_value(); }));
    EXPECT_EQ(cart->shopSaleMan->assistantStaff, QStringLiteral("C"));
    EXPECT_EQ(label("retailSalesman"), text("str_daogouyuanm") + " C");

    // Manual plates: the tile shows; typing 12345 keeps 1234; OK on an empty field gives "".
    NumberPlateStatusBean plates;
    plates.enableNumberPlate = true;
    plates.numberPlateType = 0;
    global.numberPlateService()->numberPlateStatus = plates;
    // update() makes the page look at the new plate settings. The check after it does not wait, so
    // the tile has to be in place when the call returns.
    cart->update();
    ASSERT_TRUE(tile("tileNumberPlate")->isVisibleTo(retail));
    for (const char* typed : {"12345", ""}) {
        click(tile("tileNumberPlate"));
        auto* dialog = waitForDialog<NumberPlateDialog>();
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->textField(), QString::fromLatin1(typed));
        // The period must be ignored. The second round shows it best: nothing else is typed, so an
        // accepted period would end up in the plate. That round also shows that the dialog does
        // not open with the plate entered before.
        QTest::keyClick(dialog->textField(), Qt::Key_Period);
        dialog->confirm();
        ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<NumberPlateDialog*>() == nullptr; }));
        EXPECT_EQ(cart->numberPlate(), QString::fromLatin1(typed).left(4));
    }
}

TEST_F(RetailPageTest, SettleHandsTheCartOverAndReportsChangedPromotions)
{
    std::vector<SettleInfoParam> opened;
    // Collects the orders handed over instead of opening a settlement page, so the test can look
    // at each one.
    RetailPage::setSettlementOpener([&](QWidget*, const SettleInfoParam& order) { opened.push_back(order); });
    click(button("tileSettle"));
    EXPECT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_qxtjsp")); }));
    EXPECT_TRUE(opened.empty());

    add(cup(2));
    cart->setNumberPlate(QStringLiteral("5"));
    // The back office now reports a promotion price of 9.00 for the drink in the cart. Settling
    // asks for current prices first, so the change is found at that point.
    ok("GET", "CommSpCommodity/appList",
       page(Json::array({Json{{"id", 2001}, {"sellPrice", 10.0}, {"newPrice", 9.0}, {"activityId", 4}}})));
    click(button("tileSettle"));
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_bfsphdbgqcxjs")); }));
    // The changed price is reported by a message but does not stop the sale: the settlement opens
    // all the same, and the cart's line is already at the new price.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].industryMode, IndustryMode::retail);
    EXPECT_EQ(opened[0].orderType, OrderType::cashier);
    EXPECT_EQ(opened[0].numberPlate, QStringLiteral("5"));
    EXPECT_EQ(opened[0].goodsBeans->size(), 2u); // the line and its add-on
    EXPECT_TRUE(cart->goodsActivityChanged());
    EXPECT_EQ(cart->goodsList[0].sellPrice, 9.0);

    // Returns refuse a member.
    stub.on("GET", "EsMember/findByPhone/7/13900139000", [](const auto&) {
        return Reply::envelope(Json{{"id", 9}, {"phone", "13900139000"}, {"status", 1}}, 0);
    });
    member->login(QStringLiteral("13900139000"));
    ASSERT_TRUE(testutil::waitUntil([&] { return member->isMemberLogin(); }));
    click(tile("tileReturns"));
    EXPECT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_thspbnsyhy")); }));
    EXPECT_EQ(opened.size(), 1u);
    // Without the member the same click goes through, which shows that the login alone was the
    // reason for the refusal.
    member->logout();
    click(tile("tileReturns"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].orderType, OrderType::refundByGoods);
    // The amount to give back is what the cart would have to pay at this moment, promotion price
    // included.
    EXPECT_EQ(opened[1].refundAmount, cart->getOrderPaidAmount());
}

TEST_F(RetailPageTest, AReturnOfTheCartAsksTheCentsTheSaleWouldCharge)
{
    // Goods of 1.30 with a 5 % order tax come to 1.365: 1.37 shown and asked back, 0.07 of it
    // the tax; and a line tax on top counts its cents too.
    std::vector<SettleInfoParam> opened;
    RetailPage::setSettlementOpener([&](QWidget*, const SettleInfoParam& order) { opened.push_back(order); });
    CashierConfigurationService& config = *global.cashierConfigurationService();
    config.isRate = true;
    TaxesConfigInfoBean orderTax;
    orderTax.id = 1;
    orderTax.rateType = TaxesConfigInfoBean::orderTaxRateType;
    orderTax.rate = 5;
    config.taxesConfigs = {orderTax};
    struct Case {
        double price;
        double lineRate;
        const char* shown;
        double refund;
        double taxes;
    };
    // In the second case both taxes are taken on 9.99: 6 % is 0.5994 and 5 % is 0.4995, in cents
    // 0.60 and 0.50, so 1.10 of tax and 11.09 in all. An order tax on 9.99 plus the line tax would
    // be 0.53 and end at 11.12.
    const Case cases[] = {{1.30, 0, "1.37", 1.37, 0.07}, {9.99, 6, "11.09", 11.09, 1.10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        cart->clean();
        GoodsBean g;
        g.id = 4001;
        g.name = QStringLiteral("Water");
        g.sellPrice = c.price;
        g.number = 1.0;
        g.type = 1;
        if (c.lineRate != 0) {
            TaxBean tax;
            tax.id = 1;
            tax.rate = c.lineRate;
            g.taxList = std::vector<TaxBean>{tax};
        }
        add(g);
        // The shown total is checked before the return is opened, so the screen and the
        // handed-over amount are held to the same cents.
        EXPECT_TRUE(testutil::waitUntil([&] {
            return retail->findChild<QLabel*>(QStringLiteral("retailAmount"))
                ->text()
                .endsWith(QString::fromLatin1(c.shown));
        }));
        opened.clear();
        click(tile("tileReturns"));
        ASSERT_EQ(opened.size(), 1u);
        // Amounts are compared as whole cents, because values such as 1.37 have no exact binary
        // form. A missing amount becomes -100, which matches none of the expected values.
        const auto cents = [](std::optional<double> v) { return std::llround(v.value_or(-1) * 100.0); };
        EXPECT_EQ(cents(opened[0].refundAmount), cents(c.refund));
        EXPECT_EQ(cents(opened[0].refundRateAmount), cents(c.taxes));
    }
    config.taxesConfigs.clear();
    config.isRate = false;
}

TEST_F(RetailPageTest, RestoreReadsBadIdsAsZeroAndDropsAddOnsOfBadLinks)
{
    HangOrderCart parked;
    parked.lines = {cup(2)};
    // As earlier versions parked them, without the whole line: the fields are all there is.
    std::vector<HangOrderGoodsInfo> detail;
    // goodsRecords yields one record for the line and one for its add-on. Dropping cartLine forces
    // the restore to work from the separate fields, since a readable whole line would be used
    // instead.
    for (HangOrderGoodsEntity e : HangOrderService::goodsRecords(parked)) {
        e.cartLine.reset();
        detail.push_back(HangOrderService::toGoodsInfo(e));
    }
    ASSERT_EQ(detail.size(), 2u);

    struct Case {
        const char* commodityId;
        const char* sunId; // null: as parked
        qint64 id;
        size_t addOns;
    };
    // A goods id that is no number is read as 0, yet the line and its add-on stay, because the
    // link to the add-on is in sunId. If sunId cannot be parsed the link is lost: the line comes
    // back alone and the add-on is dropped, not turned into a line of its own.
    const Case cases[] = {
        {"2001", nullptr, 2001, 1},
        {"x9", nullptr, 0, 1},
        {"", nullptr, 0, 1},
        {"2001", "not json", 2001, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy of the records, since the first one, the line's own,
        // is overwritten below.
        std::vector<HangOrderGoodsInfo> stored = detail;
        stored[0].commodityId = QString::fromLatin1(c.commodityId);
        if (c.sunId)
            stored[0].sunId = QString::fromLatin1(c.sunId);
        const std::vector<GoodsBean> lines = HangOrderGetService::restoreLines(stored);
        ASSERT_EQ(lines.size(), 1u) << c.commodityId;
        EXPECT_EQ(lines[0].id, c.id) << c.commodityId;
        EXPECT_EQ(lines[0].chargings.value_or(std::vector<GoodsBean>{}).size(), c.addOns) << c.commodityId;
    }

    // A store that refuses the write keeps the cart and says so.
    add(cup(1));
    // With the store closed the write fails. The cart may be emptied only after the order is
    // stored, so the line must still be there next to the message.
    DataBaseManager::getInstance().closeStore();
    click(tile("tilePark"));
    EXPECT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_qingqiushibai")); }));
    EXPECT_EQ(cart->goodsList.size(), 1u);
}

TEST_F(RetailPageTest, GoodsWithPracticesOpenTheEditorOnScanAndRowsOnTap)
{
    Json tea{
        {"id", 2003},      {"name", "Jasmine milk tea"}, {"barcode", "6901234560701"}, {"sellPrice", 14.0}, {"type", 1},
        {"goodsStatus", 1}};
    // One way with one selectable value and no checked one is enough to make the goods need the
    // editor before they can be added.
    tea["wayList"] = Json::array({Json{{"id", 601},
                                       {"wayId", 1},
                                       {"wayName", "Sugar"},
                                       {"valueList",
                                        Json::array({Json{{"id", 611},
                                                          {"wayId", 1},
                                                          {"valueId", 1},
                                                          {"name", "Full sugar"},
                                                          {"isHigh", true},
                                                          {"isSelect", true}}})}}});
    ok("GET", "CommSpCommodity/appList", page(Json::array({tea})));
    // Typed by hand and not through scan(), because no line appears here and scan() would wait for
    // one.
    QTest::keyClicks(retail->scanField(), QStringLiteral("6901234560701"));
    QTest::keyClick(retail->scanField(), Qt::Key_Return);
    auto* editor = waitForDialog<GoodsInfoDialog>();
    ASSERT_NE(editor, nullptr);
    // Closing without a result stands for a cancelled editor. The cart then has to stay empty for
    // 50 ms, so a line added late would be noticed.
    editor->closeWith();
    ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<GoodsInfoDialog*>() == nullptr; }));
    EXPECT_TRUE(testutil::holdsFor([&] { return cart->isEmpty(); }, 50));

    // A tap on a row opens the line editor page on that line.
    add(cup(1));
    ASSERT_TRUE(testutil::waitUntil([&] { return retail->cartList()->visibleRows().size() == 1; }));
    const auto rows = retail->cartList()->visibleRows();
    click(rows[0]);
    EXPECT_TRUE(testutil::waitUntil([&] { return nav.findChild<GoodsInfoPage*>() != nullptr; }));
}

TEST_F(RetailPageTest, ASaleWithAnUnknownPaymentIsMarkedAndEmptiedOnlyWhenTheCashierSaysSo)
{
    // The held payments are kept outside the fixture and would outlast the test. They are dropped
    // at the start, and by the guard on each way out.
    postattempts::forgetAll();
    const auto forget = qScopeGuard([] { postattempts::forgetAll(); });
    auto* mark = retail->findChild<QLabel*>(QStringLiteral("retailUnknownMark"));
    ASSERT_NE(mark, nullptr);
    add(cup(1));
    EXPECT_FALSE(mark->isVisible());

    // The sale's payment went out and its answer was lost.
    postattempts::Attempt paid;
    paid.kind = postattempts::Kind::sale;
    // The sale key ties the attempt to the sale now in the cart, and by this key the page decides
    // whether to show its mark.
    paid.saleKey = cart->saleKey();
    paid.id = postattempts::idOf(paid.kind, QStringLiteral("2026-12-15 09:10:00"), paid.saleKey);
    paid.body = Json{{"createTime", "2026-12-15 09:10:00"}};
    // Holding an attempt and marking it unknown are separate steps. A payment whose answer is
    // still awaited must not alarm the cashier, so the mark appears after the second step.
    postattempts::hold(paid);
    EXPECT_FALSE(mark->isVisible()); // on its way still
    postattempts::markUnknown(paid.id);
    ASSERT_TRUE(testutil::waitUntil([&] { return mark->isVisible(); }));
    EXPECT_EQ(mark->text(), text("str_unknown_attempts_mark"));

    // Emptying the cart asks first: cancel keeps the sale, confirm empties it.
    click(tile("tileClean"));
    // Answer 0 cancels and 1 confirms. value(0) gives an empty text when no question came up, so
    // the check fails cleanly instead of reading past the end.
    EXPECT_EQ(answerQuestion(0).value(0), text("str_unknown_attempts_ask_clear"));
    EXPECT_EQ(cart->goodsList.size(), 1u);
    click(tile("tileClean"));
    EXPECT_EQ(answerQuestion(1).value(0), text("str_unknown_attempts_ask_clear"));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty(); }));
    // The cart holds a new sale without a mark; the payment stays listed.
    EXPECT_NE(cart->saleKey(), paid.saleKey);
    EXPECT_FALSE(mark->isVisible());
    ASSERT_EQ(postattempts::unknownHere().size(), 1u);
    EXPECT_EQ(postattempts::unknownHere()[0].id, paid.id);

    // The new sale's cart empties without a question.
    add(cup(2));
    click(tile("tileClean"));
    // Checked straight after the click, without a wait: with no unknown payment for the new sale
    // there is no question between the click and the empty cart.
    EXPECT_TRUE(cart->isEmpty());
}
