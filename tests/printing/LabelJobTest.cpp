// Price-label jobs in TSPL: set-up commands, placement, fonts, quoting, wrapping, the unit
// conversion of weighed goods and the goods texts taken from order lines and catalogue goods.
#include "languagepack/Messages.h"
#include "routes/common/goods/SupplierService.h"
#include "printing/label/LabelCommand.h"
#include "printing/label/LabelMarks.h"
#include "printing/label/PrintProcessor.h"
#include "printing/label/TextAutoChangeLineHandler.h"
#include "printing/ticket/GbkCodec.h"

#include <gtest/gtest.h>

namespace {

// Places a printable mark on the template's design canvas. Positions are in canvas units, not
// dots: the job scales them by label size over canvas size, and the default 500 x 375 has the same
// 4:3 shape as the 40 x 30 mm label.
SubLabelItem item(qint64 mark, qint64 startX, qint64 startY, qint64 fontSize = 1, qint64 canvasW = 500,
                  qint64 canvasH = 375)
{
    SubLabelItem i;
    i.isNeedPrint = true;
    i.mLabelAttrValue = mark;
    i.startX = startX;
    i.startY = startY;
    i.mFontSize = fontSize;
    i.mParentWidth = canvasW;
    i.mParentHeight = canvasH;
    return i;
}

// A 40 x 30 mm label with a 2 mm gap. At 200 dpi the expected positions work out at 8 dots per mm,
// so the printable area is 320 x 240 dots.
PriceLabelModel label40x30(std::vector<SubLabelItem> items = {})
{
    PriceLabelModel t;
    t.labelWidth = 40;
    t.labelHeight = 30;
    t.labelInterval = 2;
    t.paperType = 0;
    t.direction = 0;
    t.printerDpi = 200;
    t.labelData = std::move(items);
    return t;
}

// The job's commands as text lines (GBK decoded as Latin-1 is enough for ASCII checks).
QStringList commands(const QByteArray& bytes)
{
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    // Splitting after a final CR LF leaves one empty piece. Taking it off here keeps the line
    // counts and indexes in the tests exact.
    EXPECT_EQ(lines.takeLast(), QString()) << "every command ends with CR LF";
    return lines;
}

// These are six lines, so in a job with this head lines[6] is the first item's command.
const QStringList kSetUp = {"SIZE 40 mm,30 mm", "GAP 2 mm,0 mm", "DIRECTION 0", "REFERENCE 0,0", "SET TEAR 1", "CLS"};

// Goods with a name only. The other texts stay unset, and a mark whose text is unset prints no
// command.
GoodsParam named(const QString& name)
{
    GoodsParam g;
    g.goodsName = name;
    return g;
}

} // namespace

TEST(LabelJob, SetUpCommandsFollowPaperAndDirection)
{
    struct Case {
        qint64 paperType;
        std::optional<qint64> direction;
        QStringList head;
    };
    // Paper type 0 announces a gap and 1 a black line, both with the template's 2 mm interval.
    // Direction 0 and 180 become DIRECTION 0 and 1, while 90 sends no DIRECTION line at all.
    const Case cases[] = {
        {0, 0, kSetUp},
        {1, 0, {"SIZE 40 mm,30 mm", "BLINE 2 mm,0 mm", "DIRECTION 0", "REFERENCE 0,0", "SET TEAR 1", "CLS"}},
        {0, 90, {"SIZE 40 mm,30 mm", "GAP 2 mm,0 mm", "REFERENCE 0,0", "SET TEAR 1", "CLS"}},
        {0, 180, {"SIZE 40 mm,30 mm", "GAP 2 mm,0 mm", "DIRECTION 1", "REFERENCE 0,0", "SET TEAR 1", "CLS"}},
        // A missing direction counts as 0.
        {0, std::nullopt, kSetUp},
    };
    for (const auto& c : cases) {
        PriceLabelModel t = label40x30();
        t.paperType = c.paperType;
        t.direction = c.direction;
        // A template without items holds only the set-up and PRINT.
        EXPECT_EQ(commands(PrintProcessor::buildJob(named("Tea"), t)), c.head + QStringList{"PRINT 1,1"})
            << c.paperType << " " << c.direction.value_or(-1);
    }
}

TEST(LabelJob, ItemsArePlacedInDotsWithTheirFonts)
{
    struct Case {
        qint64 dpi;
        bool taiBan;
        qint64 fontSize;
        QString text;
    };
    // At 200 dpi x is 100 / 500 * 320 = 64, and y is 50 / 375 * 240 = 32 plus a 2 mm top margin of
    // 16 dots, giving 48. At 300 dpi a millimetre is 12 dots, so the same item lands at 96 and 48
    // + 24 = 72. The two numbers before the text are the font's width and height factors:
    // isTaiBanDevice selects another font and adds 2 to the size, and the unknown size 7 falls
    // back to 1 or 3.
    const Case cases[] = {
        {200, false, 1, R"(TEXT 64,48,"TSS24.BF2",0,1,1,"Tea")"},
        {300, false, 1, R"(TEXT 96,72,"TSS24.BF2",0,1,1,"Tea")"},
        {200, false, 2, R"(TEXT 64,48,"TSS24.BF2",0,2,2,"Tea")"},
        {200, true, 2, R"(TEXT 64,48,"FontTSC",0,4,4,"Tea")"},
        {200, true, 3, R"(TEXT 64,48,"FontTSC",0,5,5,"Tea")"},
        {200, false, 7, R"(TEXT 64,48,"TSS24.BF2",0,1,1,"Tea")"},
        {200, true, 7, R"(TEXT 64,48,"FontTSC",0,3,3,"Tea")"},
    };
    for (const auto& c : cases) {
        PriceLabelModel t = label40x30({item(labelmarks::goodsName, 100, 50, c.fontSize)});
        t.printerDpi = c.dpi;
        t.isTaiBanDevice = c.taiBan;
        const QStringList lines = commands(PrintProcessor::buildJob(named("Tea"), t));
        // Six set-up lines, one TEXT and PRINT. The check is fatal because the next line reads by
        // index.
        ASSERT_EQ(lines.size(), 8);
        EXPECT_EQ(lines[6], c.text) << c.dpi << " " << c.taiBan << " " << c.fontSize;
    }
}

TEST(LabelJob, BarcodeHeightGrowsWithFontSize)
{
    GoodsParam g;
    g.barcode = "1234567890";
    // The bar height is 30 dots times the font size for 1 to 3. A size outside that range, here 9,
    // falls back to 30.
    for (auto [fontSize, height] : {std::pair{1, 30}, std::pair{2, 60}, std::pair{3, 90}, std::pair{9, 30}}) {
        const auto lines
            = commands(PrintProcessor::buildJob(g, label40x30({item(labelmarks::barcode, 100, 50, fontSize)})));
        EXPECT_EQ(lines[6], QStringLiteral("BARCODE 64,48,\"128\",%1,1,0,2,2,\"1234567890\"").arg(height));
    }
}

TEST(LabelJob, QuotedTextCannotEndTheCommand)
{
    // TSPL ends a text at a plain double quote, so one inside the text is written as \["] instead.
    EXPECT_EQ(LabelCommand::quoted(QStringLiteral("A\"B")), QStringLiteral("\"A\\[\"]B\""));
    // CR and LF are dropped because they end a command: kept, "PRINT 9" would stand on a line of
    // its own and run as a command.
    EXPECT_EQ(LabelCommand::quoted(QStringLiteral("A\r\nPRINT 9\nB")), QStringLiteral("\"APRINT 9B\""));

    GoodsParam g = named(QStringLiteral("茶\"\r\nCLS"));
    g.barcode = QStringLiteral("12\"34");
    const auto t = label40x30({item(labelmarks::goodsName, 100, 50), item(labelmarks::barcode, 0, 0)});
    const QByteArray bytes = PrintProcessor::buildJob(g, t);
    // The job is GBK bytes, so the expected text has to be encoded the same way before the search.
    EXPECT_TRUE(bytes.contains(GbkCodec::encode(QStringLiteral("\"茶\\[\"]CLS\"\r\n"))));
    EXPECT_TRUE(bytes.contains("\"12\\[\"]34\"\r\n"));
    // Six set-up lines, two items and PRINT make nine line ends. A tenth would mean that a line
    // break from the goods name got through.
    EXPECT_EQ(bytes.count("\r\n"), 9);
    // A character GBK cannot hold becomes "?", the rest of the job stays.
    EXPECT_TRUE(PrintProcessor::buildJob(named(QStringLiteral("A😀")), t).contains("\"A?\"\r\n"));
}

TEST(LabelJob, FieldsPrintInFixedOrderOnceEachThenCustomTexts)
{
    // The custom text comes first in the template but must print last, which shows that the order
    // of the items does not decide the order of output.
    auto custom = item(labelmarks::customText, 0, 0);
    custom.customValue = QStringLiteral("Fresh");
    auto hidden = item(labelmarks::retailPrice, 0, 0);
    hidden.isNeedPrint = false;
    // A canvas width of 0 gives no scale for the position, so the item is left out. The goods do
    // have a member price, so missing text is not the reason.
    auto noCanvas = item(labelmarks::memberPrice, 0, 0, 1, 0, 375);
    // Of the two goodsName items only the first, at x 0, prints; the one at 250 would show as TEXT
    // 160. The origin mark is dropped because the goods carry no origin.
    const auto t = label40x30({custom, item(labelmarks::totalPrice, 0, 0), hidden, noCanvas,
                               item(labelmarks::goodsName, 0, 0), item(labelmarks::goodsName, 250, 0),
                               item(labelmarks::shopName, 0, 0), item(labelmarks::origin, 0, 0)});
    GoodsParam g = named("Tea");
    g.shopName = "Shop";
    g.retailPrice = "3.50";
    g.memberPrice = "2.50";
    g.totalPrice = "7.00";
    const QStringList lines = commands(PrintProcessor::buildJob(g, t));
    EXPECT_EQ(
        lines.mid(6),
        (QStringList{R"(TEXT 0,16,"TSS24.BF2",0,1,1,"Shop")", R"(TEXT 0,16,"TSS24.BF2",0,1,1,"Tea")",
                     R"(TEXT 0,16,"TSS24.BF2",0,1,1,"7.00")", R"(TEXT 0,16,"TSS24.BF2",0,1,1,"Fresh")", "PRINT 1,1"}));
}

TEST(LabelJob, LongTextsWrapByHalfWidthUnits)
{
    const QString han = QStringLiteral("汉");
    struct Case {
        QString text;
        QList<int> lengths;
    };
    // A Han character takes two half-width units and a Latin letter one. The lengths fit breaks at
    // running totals of 21 and 42 units: 10 Han are 20 units and an eleventh would pass 21, then
    // 11 more reach 42. When the text ends exactly there, as with 21 Han, an empty last line
    // remains; an empty text gives no lines.
    const Case cases[] = {
        {han.repeated(30), {10, 11, 9}},
        {han.repeated(21), {10, 11, 0}},
        {QString(50, QLatin1Char('a')), {21, 21, 8}},
        {QString(), {}},
    };
    for (const auto& c : cases) {
        const QStringList lines = TextAutoChangeLineHandler::changeLine(c.text, 1, 40, 16, 200);
        QList<int> lengths;
        for (const auto& l : lines)
            lengths << static_cast<int>(l.size());
        EXPECT_EQ(lengths, c.lengths) << c.text.size();
        // Joining the pieces must give the text back, so wrapping neither drops nor adds
        // characters.
        EXPECT_EQ(lines.join(QString()), c.text);
    }
    // On the label the lines are 26 dots apart (3.3 mm x 8 dots, cut).
    GoodsParam g;
    g.remark = han.repeated(21);
    // Canvas x 25 becomes 25 / 500 * 320 = 16 dots, the same start as in the direct calls above,
    // so the 21 characters split the same way.
    const auto lines = commands(PrintProcessor::buildJob(g, label40x30({item(labelmarks::remark, 25, 0)})));
    // Six set-up lines, three text lines and PRINT. The empty third piece is still sent as a TEXT
    // command.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("TEXT 16,16,")));
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("TEXT 16,42,")));
    EXPECT_EQ(lines[8], QStringLiteral(R"(TEXT 16,68,"TSS24.BF2",0,1,1,"")"));
}

TEST(LabelJob, WeighedGoodsFollowTheTemplateUnit)
{
    struct Case {
        std::optional<qint64> goodsType;
        std::optional<qint64> unit;
        std::optional<QString> unitName;
        QString price;
        QString retail;
        QString member;
        std::optional<QString> shownUnit;
    };
    // Only goods type 2 follows the template. Units 1 and 2 stand for half a kilogram, so a
    // kilogram price is halved: 3.50 becomes 1.75. Units 0 and 3 or no unit keep the price. For
    // units 1 and 3 a missing unit name stays missing, while for unit 0 or no unit an empty or
    // missing name falls back to the goods' own "kg". Type 1 ignores the template's unit and name
    // altogether.
    const Case cases[] = {
        {2, 2, "斤", "3.50", "1.75", "1.50", "斤"},
        {2, 1, std::nullopt, "3.00", "1.50", "1.50", std::nullopt},
        {2, 1, "500g", "4.00", "2.00", "1.50", "500g"},
        {2, 3, std::nullopt, "3.50", "3.50", "3.00", std::nullopt},
        {2, 0, "", "3.50", "3.50", "3.00", "kg"},
        {2, 0, "公斤", "3.50", "3.50", "3.00", "公斤"},
        {2, std::nullopt, std::nullopt, "3.50", "3.50", "3.00", "kg"},
        {1, 2, "斤", "3.50", "3.50", "3.00", "kg"},
    };
    for (const auto& c : cases) {
        GoodsParam g;
        g.goodsType = c.goodsType;
        g.unit = "kg";
        g.retailPrice = c.price;
        g.memberPrice = "3.00";
        PriceLabelModel t;
        t.unit = c.unit;
        t.unitName = c.unitName;
        const LabelParam p = LabelParam::make(g, t);
        EXPECT_EQ(p.retailPrice, c.retail) << c.unit.value_or(-1) << " " << c.price.toStdString();
        EXPECT_EQ(p.memberPrice, c.member) << c.unit.value_or(-1);
        EXPECT_EQ(p.unitName, c.shownUnit) << c.unit.value_or(-1);
    }
}

TEST(LabelJob, GoodsTextsComeFromOrderLinesCatalogueGoodsAndTheTestLabel)
{
    // This test has no fixture to set the language, and the test label's texts below are
    // translated.
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    SupplierBean supplier;
    supplier.supplierName = "Farm Co";
    // The order line carries only a supplier id; its name is looked up in this shared cache, so
    // the entry must exist before orderConvert runs.
    SupplierService::supplierCache.insert(77, supplier);

    CommodityDetail line;
    line.name = "Apples";
    line.price = 3.5;
    line.discountPrice = 3.3;
    line.count = 3;
    line.refundCount = 1.5;
    line.isRefunded = 1;
    line.supplierId = 77;
    line.type = 2;
    // A refunded line counts what was returned, not what was sold: 1.5 * 3.30 = 4.95. The total
    // uses the discounted price, which also serves as the member price, while the retail price
    // stays at 3.50.
    const GoodsParam refunded = PrintProcessor::orderConvert(line);
    EXPECT_EQ(refunded.quantity, "1.50");
    EXPECT_EQ(refunded.totalPrice, "4.95");
    EXPECT_EQ(refunded.retailPrice, "3.50");
    EXPECT_EQ(refunded.memberPrice, "3.30");
    EXPECT_EQ(refunded.supplierName, "Farm Co");
    // Without the refund flag the full count applies, 3 * 3.30 = 9.90, even though refundCount is
    // still set. Supplier 78 is not in the cache, so its name becomes an empty text.
    line.isRefunded = 0;
    line.supplierId = 78;
    EXPECT_EQ(PrintProcessor::orderConvert(line).quantity, "3.00");
    EXPECT_EQ(PrintProcessor::orderConvert(line).totalPrice, "9.90");
    EXPECT_EQ(PrintProcessor::orderConvert(line).supplierName, "");
    // A missing price stays unset and does not turn into "0.00".
    EXPECT_EQ(PrintProcessor::orderConvert(CommodityDetail{}).retailPrice, std::nullopt);

    struct Case {
        qint64 status;
        QString memberPrice;
    };
    // Status 1 takes the member discount as a percentage, 9.8 * 85 / 100 = 8.33. Status 2 takes
    // the fixed member price of 7, and 0 gives members the normal price.
    for (const auto& c : {Case{1, "8.33"}, Case{2, "7.00"}, Case{0, "9.80"}}) {
        GoodsBean goods;
        goods.sellPrice = 9.8;
        goods.originalSellPrice = 9.8;
        goods.memberDiscount = 85;
        goods.memberPrice = 7;
        goods.number = 2;
        goods.useMemberFoldOrPriceStatus = c.status;
        const GoodsParam p = PrintProcessor::convert(goods);
        EXPECT_EQ(p.memberPrice, c.memberPrice) << c.status;
        // The total ignores the member price in all three cases: 2 * 9.80 = 19.60.
        EXPECT_EQ(p.totalPrice, "19.60");
    }

    // The test label shows its own texts; it has no quantity or total to print.
    const GoodsParam test = PrintProcessor::createTestGoodsParam();
    EXPECT_EQ(test.goodsName, "Testing purified water");
    EXPECT_EQ(test.specification, "500ML/bottle");
    EXPECT_EQ(test.numberPlate, "88");
    EXPECT_FALSE(test.quantity.has_value());
    EXPECT_FALSE(test.totalPrice.has_value());
    EXPECT_EQ(labelMarkOf(QStringLiteral("bar code")), labelmarks::barcode);
    // A text that matches no known field name counts as custom text and is not rejected.
    EXPECT_EQ(labelMarkOf(QStringLiteral("Fresh today")), labelmarks::customText);
    // Adding or removing a mark in the map means changing this number as well.
    EXPECT_EQ(labelMarkMap().size(), 15u);
    // The cache outlives the test, so the entry is taken out again to keep it from showing up in
    // others.
    SupplierService::supplierCache.remove(77);
}
