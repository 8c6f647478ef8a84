// Texts and unit prices of order lines.
#include "GoodsFixture.h"

#include "languagepack/Punctuation.h"
#include "routes/common/goods/GoodsItemBuilder.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "utils/NumberUtil.h"

using namespace goodstest;
using OCH = OrderCommonHandler;

namespace {

// Adds nothing to GoodsFixture; it only groups these tests under a suite name of their own.
class OrderTexts : public GoodsFixture { };

// Looks the key up in the same table the handler reads, in whatever locale is current at the call.
// A comparison with it therefore checks which key was chosen and not the wording, so editing a
// translation does not break these tests. Keys must be plain ASCII because they are read as
// Latin-1.
QString en(const char* key)
{
    return Messages::text(QString::fromLatin1(key));
}

TEST_F(OrderTexts, CodeTexts)
{
    // A code with no text of its own gives an empty string, not a fallback caption; the status 5
    // and pay way 0 cases below follow the same rule.
    EXPECT_EQ(OCH::getOrderType(true, 3), QString());
    EXPECT_EQ(OCH::getOrderType(false, 1), en("str_xiaoxiatuihuo"));
    // An absent flag with code 2 ends in the same text as false with code 1, so the handler must
    // accept a missing flag.
    EXPECT_EQ(OCH::getOrderType(std::nullopt, 2), en("str_xiaoxiatuihuo"));
    EXPECT_EQ(OCH::getOrderType(true, 10), en("str_xiaoxiaxiaoshou"));
    EXPECT_EQ(OCH::getOrderStatus(true, 1), en("str_yituikuan"));
    EXPECT_EQ(OCH::getOrderStatus(false, 0), en("str_weifukuan"));
    EXPECT_EQ(OCH::getOrderStatus(false, 5), QString());
    EXPECT_EQ(OCH::getPayWay(2, std::nullopt), en("str_sjzfgr"));
    // The third argument changes only what an absent second code means: without it the result is
    // str_sjzfgr, with it the general str_shoujizhifu. A second code the handler does not know,
    // such as 5 below, gives the general text even without the argument.
    EXPECT_EQ(OCH::getPayWay(2, std::nullopt, true), en("str_shoujizhifu"));
    EXPECT_EQ(OCH::getPayWay(2, 5), en("str_shoujizhifu"));
    EXPECT_EQ(OCH::getPayWay(2, 1), en("str_sjzfzfb"));
    EXPECT_EQ(OCH::getPayWay(11, std::nullopt), en("str_qiandanzhifu"));
    EXPECT_EQ(OCH::getPayWay(0, std::nullopt), QString());
    // The till's own posts: the wallet when the post names it, never "personal" when it does not.
    EXPECT_EQ(OCH::settledPayWay(2, std::nullopt), en("str_shoujizhifu"));
    // Zero is a real second code and must stay distinct from an absent one. Testing it for truth
    // instead of presence would turn this result into str_shoujizhifu.
    EXPECT_EQ(OCH::settledPayWay(2, 0), en("str_sjzfwx"));
    EXPECT_EQ(OCH::settledPayWay(1, std::nullopt), en("str_xianjinzhifu"));
    // Type 2 has a fixed text that wins over the name passed in, while type 1 shows the passed
    // name as it stands, even when it is empty.
    EXPECT_EQ(OCH::getDiscountTypeString(2, QStringLiteral("Happy hour")), en("str_yijia"));
    EXPECT_EQ(OCH::getDiscountTypeString(1, QString()), QString());
    EXPECT_EQ(OCH::getDiscountTypeString(1, QStringLiteral("Happy hour")), QStringLiteral("Happy hour"));
}

TEST_F(OrderTexts, PracticeAndAddOnTexts)
{
    // Names of checked values are collected across all groups in input order. "mild" has no
    // isCheck and counts as unchecked, so group 1 gives "hot", group 2 gives "warm", and "iced"
    // follows only if it too is checked.
    EXPECT_EQ(OCH::formatPracticeStringFromJson(QStringLiteral(
                  R"([{"wayId":1,"valueList":[{"name":"mild"},{"name":"hot","isCheck":true}]},)"
                  R"({"wayId":2,"valueList":[{"name":"warm","isCheck":true},{"name":"iced","isCheck":true}]}])")),
              QStringLiteral("hot, warm"));
    // Nothing checked gives no value at all, not an empty string, so a caller can leave the line
    // out. Valid JSON that is not a list, unreadable text and absent text end the same way.
    EXPECT_FALSE(OCH::formatPracticeStringFromJson(QStringLiteral(R"([{"wayId":1,"valueList":[{"name":"mild"}]}])")));
    EXPECT_FALSE(OCH::formatPracticeStringFromJson(QStringLiteral("null")));
    EXPECT_FALSE(OCH::formatPracticeStringFromJson(QStringLiteral("{not a list")));
    EXPECT_FALSE(OCH::formatPracticeStringFromJson(std::nullopt));

    OrderInfoGoodsBean cheese;
    cheese.name = QStringLiteral("Cheese");
    cheese.discountPrice = 2.5;
    cheese.count = 4;
    cheese.refundPrice = 2.4;
    // The add-on's count covers the whole line, so it is divided by the main count: 4 / 2 gives x2
    // for each main item. With no refundCount set, discountPrice is shown and the refundPrice of
    // 2.40 is ignored.
    EXPECT_EQ(OCH::formatChargingRelationGoodsString(std::vector<OrderInfoGoodsBean>{cheese}, 2),
              QStringLiteral("Cheese ¥2.50 x2"));
    EXPECT_EQ(OCH::formatChargingRelationGoodsString(std::vector<OrderInfoGoodsBean>{cheese}, 0),
              QStringLiteral("Cheese ¥2.50 x4")); // a main count of 0 divides by 1
    // Setting refundCount switches both figures: the price becomes refundPrice, 2.40, and the
    // quantity becomes 1 / 1 instead of 4 / 1.
    cheese.refundCount = 1;
    // Identical add-ons stay separate entries; they are joined, never merged.
    EXPECT_EQ(OCH::formatChargingRelationGoodsString(std::vector<OrderInfoGoodsBean>{cheese, cheese}, 1),
              QStringLiteral("Cheese ¥2.40 x1, Cheese ¥2.40 x1"));
    EXPECT_FALSE(OCH::formatChargingRelationGoodsString(std::vector<OrderInfoGoodsBean>{}, 1));
}

TEST_F(OrderTexts, TaxTexts)
{
    // The leading figure is the sum of the list, 1.50 + 2.00 = 3.50, followed by each tax under
    // its own name.
    EXPECT_EQ(OCH::getTaxAmountInfoStringFromTaxList(
                  std::vector<TaxBean>{tax(1, "VAT", 6, 1.50), tax(2, "Service", 10, 2.00)}),
              QStringLiteral("3.50 (VAT: 1.50, Service: 2.00)"));
    // A tax of zero is still listed, so a zero amount differs from having no tax list, which gives
    // no value.
    EXPECT_EQ(OCH::getTaxAmountInfoStringFromTaxList(std::vector<TaxBean>{tax(1, "VAT", 6, 0)}),
              QStringLiteral("0.00 (VAT: 0.00)"));
    EXPECT_FALSE(OCH::getTaxAmountInfoStringFromTaxList(std::nullopt));

    OrderDetailBean order;
    OrderInfoGoodsBean a;
    a.taxList = std::vector<TaxBean>{tax(1, "VAT", 6, 0.75)};
    // Both lines carry tax 1 with 0.75, and the order text merges them by tax into one entry of
    // 1.50.
    order.detailList = std::vector<OrderInfoGoodsBean>{a, a};
    order.rateAmount = 1.5;
    EXPECT_EQ(OCH::getOrderTaxAmountInfoString(order), QStringLiteral("1.50 (VAT: 1.50)"));
    order.rateAmount = 9; // the order's own amount leads, not the sum
    EXPECT_EQ(OCH::getOrderTaxAmountInfoString(order), QStringLiteral("9.00 (VAT: 1.50)"));
    // A line without a tax list leaves nothing to itemise, so the order's amount stands alone
    // without brackets.
    order.detailList = std::vector<OrderInfoGoodsBean>{OrderInfoGoodsBean{}};
    EXPECT_EQ(OCH::getOrderTaxAmountInfoString(order), QStringLiteral("9.00"));
    // With no lines at all there is no text, even though rateAmount still holds 9.
    order.detailList.reset();
    EXPECT_FALSE(OCH::getOrderTaxAmountInfoString(order));
}

TEST_F(OrderTexts, ATaxHeldInThePriceIsListedAsIncluded)
{
    // VAT 1.32 charged on top beside a sales tax of 0.48 the price held: the listed figures on
    // top make the amount beside them, the held one is marked. A line whose only tax is held
    // totals what its price holds.
    TaxBean held = tax(4, "Sales tax", 6, 0.48);
    // commodityRate decides how a tax is treated: 1 marks it as held in the price, 2 as charged on
    // top.
    held.commodityRate = 1;
    TaxBean onTop = tax(1, "VAT", 6, 1.32);
    onTop.commodityRate = 2;
    // The line text works its total out from the list, while the order text leads with the 1.32
    // passed in. In the first row the line total is 1.32 and not 1.80, because the held 0.48 is
    // left out once a tax on top exists. In the second row only the held tax is there, so the line
    // falls back to 0.48 and the order still shows 1.32.
    struct Case {
        std::vector<TaxBean> taxes;
        const char* line;
        const char* order;
    } cases[] = {
        {{held, onTop}, "1.32 (Sales tax (included): 0.48, VAT: 1.32)", "1.32 (Sales tax (included): 0.48, VAT: 1.32)"},
        {{held}, "0.48 (Sales tax (included): 0.48)", "1.32 (Sales tax (included): 0.48)"},
        {{onTop}, "1.32 (VAT: 1.32)", "1.32 (VAT: 1.32)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OCH::getTaxAmountInfoStringFromTaxList(c.taxes), QString::fromUtf8(c.line));
        EXPECT_EQ(OCH::formatOrderTaxInfo(1.32, c.taxes), QString::fromUtf8(c.order));
    }
    // The locale is switched last because the expectations above use Latin punctuation. The
    // brackets, colon, comma and the marker for included taxes follow the language; the tax name
    // comes from the data and stays as it is.
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
    EXPECT_EQ(OCH::formatOrderTaxInfo(1.32, {held, onTop}),
              QString::fromUtf8("1.32（Sales tax（已含）：0.48，VAT：1.32）"));
}

TEST_F(OrderTexts, MergingTaxLines)
{
    const std::vector<TaxBean> taxes{tax(7, "VAT", 6, 1.1), tax(9, "Service", 10, 2), tax(7, "VAT", 6, 2.2),
                                     tax(std::nullopt, "Eco", 1, 0.1), tax(std::nullopt, "Eco", 1, 0.2)};
    // Entries are grouped by taxId and keep the place of their first appearance: the two with id 7
    // become one, so five go in and four come out. Same-named entries without an id are not
    // grouped.
    const auto merged = OCH::mergeOrderSameTaxInfo(taxes);
    ASSERT_TRUE(merged);
    ASSERT_EQ(merged->size(), 4u);
    EXPECT_EQ(merged->at(0).taxId, 7);
    // The comparison is exact, and a plain double sum of 1.1 and 2.2 is slightly above 3.3, so the
    // merge has to deliver a cleanly rounded amount.
    EXPECT_EQ(merged->at(0).rateAmount, 3.3);
    EXPECT_EQ(merged->at(1).rateAmount, 2);
    EXPECT_EQ(merged->at(2).rateAmount, 0.1); // no taxId: its own entry
    EXPECT_EQ(merged->at(3).rateAmount, 0.2);
    EXPECT_EQ(taxes[0].rateAmount, 1.1); // the input is not changed
    // An empty list gives no value instead of an empty list.
    EXPECT_FALSE(OCH::mergeOrderSameTaxInfo(std::vector<TaxBean>{}));
}

// Keeps the three prices one apart, so that a result shows which field was read: for 10 the
// original price is 11 and the refund price is 9.
OrderInfoGoodsBean priced(double discountPrice, std::optional<double> count)
{
    OrderInfoGoodsBean o;
    o.discountPrice = discountPrice;
    o.price = discountPrice + 1;
    o.refundPrice = discountPrice - 1;
    o.count = count;
    return o;
}

TEST_F(OrderTexts, UnitPricesWithAddOns)
{
    OrderInfoGoodsBean main = priced(10, 3);
    main.charging = std::vector<OrderInfoGoodsBean>{priced(3, 1)};
    EXPECT_EQ(OCH::computeGoodsSellPrice(main), 10.99999); // 1 / 3 cut to 0.33333
    EXPECT_EQ(OCH::computeGoodsOriginalSellPrice(main), 12.33332); // 11 + 4 x 0.33333
    // The refund price uses the refund field of the add-on as well: 9 + 2 x 0.33333 = 9.66666.
    EXPECT_EQ(OCH::computeRefundOrderGoodsRefundPrice(main), 9.66666);
    main.count = 0; // counts as 1 rather than dividing by zero
    EXPECT_EQ(OCH::computeGoodsSellPrice(main), 13);
    // Type 2 ignores add-ons altogether, so the price falls from 13 to the bare 10.
    main.commodityType = 2;
    EXPECT_EQ(OCH::computeGoodsSellPrice(main), 10);
    OrderInfoGoodsBean unpriced; // a missing price counts as 0
    EXPECT_EQ(OCH::computeGoodsSellPrice(unpriced), 0);

    CommodityDetail line;
    line.price = 15;
    line.refundPrice = 14;
    line.commodityType = 1;
    // This form takes its add-ons from JSON text and multiplies by commodityNum without dividing
    // by a main count: 15 + 2 x 1 + 3.5 x 2 = 24. The refund form changes only the base price, 14
    // + 9 = 23.
    line.sunId = QStringLiteral(R"([{"sellPrice":2,"commodityNum":1},{"sellPrice":3.5,"commodityNum":2}])");
    EXPECT_EQ(OCH::computeGoodsSellPriceV2(line), 24);
    EXPECT_EQ(OCH::computeRefundGoodsSellPriceV2(line), 23);
    line.commodityType = 2;
    EXPECT_EQ(OCH::computeGoodsSellPriceV2(line), 15);
    // The type must go back to 1 first; with type 2 the result would be 15 whatever the text held,
    // and the unreadable add-ons would not be tested.
    line.commodityType = 1;
    line.sunId = QStringLiteral("broken");
    EXPECT_EQ(OCH::computeGoodsSellPriceV2(line), 15);
}

// What the program composes from a caption and a figure, and the money in it, as each
// language writes it: a space after a Latin caption, none in Chinese; money with two decimals.
TEST_F(OrderTexts, CaptionsAndFiguresReadWellInEveryLanguage)
{
    OrderInfoGoodsBean cheese;
    cheese.name = QStringLiteral("Coconut jelly");
    cheese.discountPrice = 2.5;
    cheese.count = 2;
    const std::vector<TaxBean> taxes{tax(1, "VAT", 6, 0.5), tax(2, "Service", 10, 1.9)};
    GoodsBean weighed;
    weighed.sellPrice = 6.5;
    // The caption is looked up at each call, so the lambda can be built once and still follow the
    // locale set later in the loop.
    const auto caption = [](const char* key, const QString& figure) {
        return punctuation::captioned(Messages::text(QString::fromLatin1(key)), figure);
    };
    // The expected texts are UTF-8 literals and must be read with fromUtf8. Each row pairs a
    // locale with its own captions, spacing and punctuation.
    struct Case {
        QLocale locale;
        const char* wipe;
        const char* change;
        const char* orderNumber;
        const char* addOnCaption;
        const char* addOn;
        const char* taxText;
        const char* orderTax; // the order's tax with its merged taxes
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "Wipe 0.05", "Change ¥8.68", "Order number: XS1",
         "Feeding: Pearls", "Coconut jelly ¥2.50 x1", "2.40 (VAT: 0.50, Service: 1.90)",
         "2.31 (VAT: 0.50, Service: 1.90)"},
        {QLocale(QLocale::Malay, QLocale::Malaysia), "Bundar 0.05", "Baki wang ¥8.68", "No. pesanan: XS1",
         "Tambahan: Pearls", "Coconut jelly ¥2.50 x1", "2.40 (VAT: 0.50, Service: 1.90)",
         "2.31 (VAT: 0.50, Service: 1.90)"},
        {QLocale(QLocale::Chinese, QLocale::China), "抹0.05", "找零¥8.68", "订  单  号：XS1", "加料：Pearls",
         "Coconut jelly¥2.50x1", "2.40（VAT：0.50，Service：1.90）", "2.31（VAT：0.50，Service：1.90）"},
    };
    for (const Case& c : cases) {
        // Must come before the checks, since each of them composes its text from the current
        // locale.
        Messages::setLocale(c.locale);
        const std::string where = c.locale.name().toStdString();
        EXPECT_EQ(caption("str_mo", NumberUtil::money(0.05)), QString::fromUtf8(c.wipe)) << where;
        EXPECT_EQ(caption("str_zhaolin", QStringLiteral("¥8.68")), QString::fromUtf8(c.change)) << where;
        EXPECT_EQ(caption("str_dingdanhao", QStringLiteral("XS1")), QString::fromUtf8(c.orderNumber)) << where;
        EXPECT_EQ(caption("str_jialiao", QStringLiteral("Pearls")), QString::fromUtf8(c.addOnCaption)) << where;
        // A count of 2 over a main count of 2 gives x1.
        EXPECT_EQ(OCH::formatChargingRelationGoodsString(std::vector<OrderInfoGoodsBean>{cheese}, 2),
                  QString::fromUtf8(c.addOn))
            << where;
        EXPECT_EQ(OCH::getTaxAmountInfoStringFromTaxList(taxes), QString::fromUtf8(c.taxText)) << where;
        // The 2.31 passed in leads, although the listed taxes add up to 2.40 as in the check
        // above.
        EXPECT_EQ(OCH::formatOrderTaxInfo(2.31, taxes), QString::fromUtf8(c.orderTax)) << where;
        EXPECT_EQ(GoodsItemBuilder::pricePerKiloText(weighed, false), QStringLiteral("¥6.50/kg")) << where;
    }
}

} // namespace
