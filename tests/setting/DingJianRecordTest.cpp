// The DingJian goods record: packed BCD, the GBK name and the fixed bytes, checked byte by byte.
#include "EsBalanceFixture.h"
#include "routes/setting/es_balance/DataConvertHandler.h"

namespace {

QByteArray dingJianRecord(const GoodsInfo& g)
{
    return DataConvertHandler::packDataPlu(DataConvertHandler::getPluBean(*DataConvertHandler::prepare(g)));
}

QByteArray dingJianHex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

TEST(DingJianRecord, NumbersAndFixedBytes)
{
    const QByteArray seven = dingJianRecord(scaleGoods(QStringLiteral("A"), QStringLiteral("7"), 12.5));
    ASSERT_EQ(seven.size(), 128);
    EXPECT_EQ(quint8(seven[0]), 0xCF);
    EXPECT_EQ(seven.mid(1, 4), dingJianHex("00000007"));
    EXPECT_EQ(seven.mid(63, 4), dingJianHex("00000007"));
    EXPECT_EQ(seven.mid(46, 4), dingJianHex("00001250"));
    EXPECT_EQ(seven.mid(50, 4), dingJianHex("04070122"));
    EXPECT_EQ(quint8(seven[127]), 0x3B);
    const QByteArray big = dingJianRecord(scaleGoods(QStringLiteral("B"), QStringLiteral("12345678"), 0.29));
    EXPECT_EQ(big.mid(1, 4), dingJianHex("12345678"));
    EXPECT_EQ(big.mid(46, 4), dingJianHex("00000029"));
    FakeScale::Record record;
    ASSERT_TRUE(FakeScale::decodeDingJianGoods(big, &record));
    EXPECT_EQ(record.plu, "12345678");
    EXPECT_EQ(record.price, "0.29");
    EXPECT_EQ(record.name, "B");
    EXPECT_EQ(DataConvertHandler::transToBcd(123456789, 4), dingJianHex("00000000"));
}

TEST(DingJianRecord, NamesAreCutAt41BytesWithoutSplittingACharacter)
{
    const QByteArray ascii = dingJianRecord(scaleGoods(QString(60, QLatin1Char('x')), QString(), 1));
    EXPECT_EQ(ascii.mid(5, 41), QByteArray(41, 'x'));
    EXPECT_EQ(ascii.mid(59, 4), QByteArray(4, '\0'));
    EXPECT_EQ(ascii.mid(67, 60), QByteArray(60, '\0'));
    const QByteArray wide = dingJianRecord(scaleGoods(QString(21, QChar(0x725B)), QString(), 1)); // 牛
    EXPECT_EQ(wide.mid(5, 40), QByteArray("\xC5\xA3").repeated(20));
    EXPECT_EQ(wide[45], '\0');
    FakeScale::Record record;
    ASSERT_TRUE(FakeScale::decodeDingJianGoods(wide, &record));
    EXPECT_EQ(record.name, QString(20, QChar(0x725B)));
    EXPECT_EQ(record.plu, "00000000");
}

TEST(DingJianRecord, GoodsThatDoNotFitAreNotPrepared)
{
    EXPECT_FALSE(DataConvertHandler::prepare(scaleGoods("x", QStringLiteral("123456789"), 1)));
    EXPECT_FALSE(DataConvertHandler::prepare(scaleGoods("x", QStringLiteral("12A4"), 1)));
    EXPECT_FALSE(DataConvertHandler::prepare(scaleGoods("x", QStringLiteral("1"), 1000000)));
    EXPECT_FALSE(DataConvertHandler::prepare(scaleGoods("x", QStringLiteral("1"), -1)));
    EXPECT_TRUE(DataConvertHandler::prepare(scaleGoods("x", QStringLiteral("12345"), 999999.99)));
}

} // namespace
