// The DaHua goods record line: fields, name codes, and the goods that never reach the scale.
#include "EsBalanceFixture.h"
#include "routes/setting/es_balance/BCConvert.h"
#include "routes/setting/es_balance/DaHuaPluHandler.h"

namespace {

QString daHuaLine(const GoodsInfo& g)
{
    const DaHuaGoodsInfo item = *DaHuaPluHandler::prepare(g);
    return DaHuaPluHandler::getPLUMessage(DaHuaPluHandler::formatPlu(item.barcode), item.price, item.name);
}

TEST(DaHuaPluHandler, BuildsTheRecordLineTheScaleDecodes)
{
    const QString line = daHuaLine(scaleGoods(QStringLiteral("A"), QStringLiteral("5"), 3));
    EXPECT_EQ(line,
              QStringLiteral("!0V0005A0000005000300000000001022000000000000000000000000000000000000000000000000"
                             "B0333CDE\n"));
    FakeScale::Record record;
    ASSERT_TRUE(FakeScale::decodeDaHuaGoods(line.toLatin1(), &record));
    EXPECT_EQ(record.plu, "0005");
    EXPECT_EQ(record.price, "3.00");
    EXPECT_EQ(record.name, "A");
    // Goods without a code never reach the scale (see GoodsThatDoNotFitAreNotPrepared).
}

TEST(DaHuaPluHandler, NameCodesStopAtACharacterOutsideGb2312)
{
    EXPECT_EQ(DaHuaPluHandler::getChineseCode(QStringLiteral("A1")).codeText, "03330317");
    EXPECT_EQ(DaHuaPluHandler::getChineseCode(QStringLiteral(" ")).codeText, "0101");
    EXPECT_EQ(BCConvert::bj2qj(QStringLiteral("a ~")), QStringLiteral("ａ\u3000～"));
    // 麵 exists only in GBK: the name keeps the codes of 牛肉, and no field shifts.
    const ChineseCodeResult beef = DaHuaPluHandler::getChineseCode(QStringLiteral("牛肉麵"));
    EXPECT_EQ(beef.convertedText, QStringLiteral("牛肉"));
    EXPECT_EQ(beef.codeText, DaHuaPluHandler::getChineseCode(QStringLiteral("牛肉")).codeText);
    EXPECT_EQ(beef.codeText.size(), 8);
    FakeScale::Record record;
    ASSERT_TRUE(FakeScale::decodeDaHuaGoods(
        daHuaLine(scaleGoods(QStringLiteral("牛肉麵"), QStringLiteral("12"), 0.29)).toLatin1(), &record));
    EXPECT_EQ(record.name, QStringLiteral("牛肉"));
    EXPECT_EQ(record.plu, "0012");
    EXPECT_EQ(record.price, "0.29");
}

TEST(DaHuaPluHandler, GoodsThatDoNotFitAreNotPrepared)
{
    const struct {
        std::optional<QString> code;
        double price;
        bool fits;
    } cases[] = {
        {QStringLiteral("12345"), 1, false},
        {QStringLiteral("12A4"), 1, false},
        {QStringLiteral("1234"), 10000, false},
        {QStringLiteral("1"), -0.01, false},
        {QStringLiteral("1234"), 9999.99, true},
        // Without a code every such goods would be PLU 0, each overwriting the last.
        {QString(), 1, false},
        {std::nullopt, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DaHuaPluHandler::prepare(scaleGoods(QStringLiteral("x"), c.code, c.price)).has_value(), c.fits)
            << c.code.value_or(QStringLiteral("(none)")).toStdString() << " " << c.price;
}

} // namespace
