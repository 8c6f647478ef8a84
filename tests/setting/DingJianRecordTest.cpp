// The DingJian goods record: packed BCD, the GBK name and the fixed bytes, checked byte by byte.
#include "EsBalanceFixture.h"
#include "routes/setting/es_balance/DataConvertHandler.h"

namespace {

// Packs goods into the 128-byte record by the chain prepare, getPluBean, packDataPlu, and compares
// slices of it with expected bytes. FakeScale's decoder then reads some records back, which checks
// that the fields also make sense to a receiver. The last test stops at prepare, the step that
// refuses goods whose code or price the record can't hold.
QByteArray dingJianRecord(const GoodsInfo& g)
{
    // The result of prepare is dereferenced unchecked, so pass goods that fit; the test of
    // refusals calls prepare itself.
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
    // The price is packed in hundredths, two digits a byte: 12.5 becomes 1250, padded to eight
    // digits.
    EXPECT_EQ(seven.mid(46, 4), dingJianHex("00001250"));
    EXPECT_EQ(seven.mid(50, 4), dingJianHex("04070122"));
    EXPECT_EQ(quint8(seven[127]), 0x3B);
    const QByteArray big = dingJianRecord(scaleGoods(QStringLiteral("B"), QStringLiteral("12345678"), 0.29));
    EXPECT_EQ(big.mid(1, 4), dingJianHex("12345678"));
    // In floating point 0.29 * 100 falls just below 29, so cutting off the fraction instead of
    // rounding would pack 28.
    EXPECT_EQ(big.mid(46, 4), dingJianHex("00000029"));
    FakeScale::Record record;
    ASSERT_TRUE(FakeScale::decodeDingJianGoods(big, &record));
    EXPECT_EQ(record.plu, "12345678");
    EXPECT_EQ(record.price, "0.29");
    EXPECT_EQ(record.name, "B");
    // Nine digits don't fit in four bytes; the result is all zeros, not a shortened number.
    EXPECT_EQ(DataConvertHandler::transToBcd(123456789, 4), dingJianHex("00000000"));
}

TEST(DingJianRecord, NamesAreCutAt41BytesWithoutSplittingACharacter)
{
    const QByteArray ascii = dingJianRecord(scaleGoods(QString(60, QLatin1Char('x')), QStringLiteral("1"), 1));
    // The name fills bytes 5 to 45 and the price starts at 46, so a longer name would overwrite
    // it.
    EXPECT_EQ(ascii.mid(5, 41), QByteArray(41, 'x'));
    EXPECT_EQ(ascii.mid(59, 4), QByteArray(4, '\0'));
    EXPECT_EQ(ascii.mid(67, 60), QByteArray(60, '\0'));
    // Each character takes two bytes in GBK: 21 need 42, one more than the field. Twenty fill 40
    // bytes and the last byte stays zero.
    const QByteArray wide = dingJianRecord(scaleGoods(QString(21, QChar(0x725B)), QStringLiteral("1"), 1)); // 牛
    EXPECT_EQ(wide.mid(5, 40), QByteArray("\xC5\xA3").repeated(20));
    EXPECT_EQ(wide[45], '\0');
    FakeScale::Record record;
    ASSERT_TRUE(FakeScale::decodeDingJianGoods(wide, &record));
    EXPECT_EQ(record.name, QString(20, QChar(0x725B)));
    EXPECT_EQ(record.plu, "00000001");
}

TEST(DingJianRecord, GoodsThatDoNotFitAreNotPrepared)
{
    // Both limits come from eight BCD digits: 999999.99 is 99999999 hundredths and fits, 1000000
    // needs nine digits. For codes the value counts, so 023640072 passes as 23640072, but twelve
    // characters are refused even when the value is just 12.
    const struct {
        std::optional<QString> code;
        double price;
        const char* plu; // none: left out
    } cases[] = {
        {QStringLiteral("123456789"), 1, nullptr},
        {QStringLiteral("12A4"), 1, nullptr},
        {QStringLiteral("1"), 1000000, nullptr},
        {QStringLiteral("1"), -1, nullptr},
        {QStringLiteral("12345"), 999999.99, "00012345"},
        // Leading zeros: the number is what the scale keeps.
        {QStringLiteral("023640072"), 1, "23640072"},
        {QStringLiteral("00000000012"), 1, "00000012"},
        {QStringLiteral("000000000012"), 1, nullptr},
        {QStringLiteral("0123456789"), 1, nullptr},
        // Without a code every such goods would be PLU 0, each overwriting the last.
        {QString(), 1, nullptr},
        {std::nullopt, 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.value_or(QStringLiteral("(none)")).toStdString());
        const std::optional<dingjian::GoodsInfo> prepared
            = DataConvertHandler::prepare(scaleGoods("x", c.code, c.price));
        ASSERT_EQ(prepared.has_value(), c.plu != nullptr);
        if (!prepared)
            continue;
        FakeScale::Record record;
        ASSERT_TRUE(FakeScale::decodeDingJianGoods(
            DataConvertHandler::packDataPlu(DataConvertHandler::getPluBean(*prepared)), &record));
        EXPECT_EQ(record.plu, c.plu);
    }
}

} // namespace
