// ESC/POS bytes, GBK encoding and the fixed-column line layout.
#include "printing/ticket/EscPosCmd.h"
#include "printing/ticket/GbkCodec.h"
#include "printing/ticket/PrintStyleHandler.h"

#include "languagepack/Messages.h"

#include <gtest/gtest.h>

namespace {

const PrintStyleHandler k58(TicketPaperWidth::mm58);
const PrintStyleHandler k80(TicketPaperWidth::mm80);
const PrintStyleHandler kNone(std::nullopt);

QString ascii(int n, char c = 'a')
{
    return QString(n, QLatin1Char(c));
}

} // namespace

TEST(EscPos, CommandBytes)
{
    struct Case {
        QByteArray bytes;
        QByteArray hex;
    } cases[] = {
        {EscPosCmd::CMD_CLEAN_BUFFER(), "1b40"},       {EscPosCmd::CMD_CUT_PAPER(), "1b6d"},
        {EscPosCmd::CMD_OPEN_BOX(), "1b70005050"},     {EscPosCmd::CMD_FONT_SIZE_NORMAL(), "1d2100"},
        {EscPosCmd::CMD_FONT_SIZE_MEDIUM(), "1d2101"}, {EscPosCmd::CMD_FONT_SIZE_BIG(), "1d2111"},
        {EscPosCmd::CMD_ALIGNMENT_LEFT(), "1b6100"},   {EscPosCmd::CMD_ALIGNMENT_CENTER(), "1b6101"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bytes.toHex(), c.hex);
}

TEST(Gbk, EncodesAsciiAsOneByteAndChineseAsTwo)
{
    EXPECT_TRUE(GbkCodec::encode(QString()).isEmpty());
    EXPECT_EQ(GbkCodec::encode(QStringLiteral("ab中文 c")).toHex(), QByteArray("6162d6d0cec42063"));
    // A character outside GBK becomes '?' and the rest of the text survives.
    EXPECT_EQ(GbkCodec::encode(QStringLiteral("a😀中")).toHex(), QByteArray("613fd6d0"));
}

TEST(Gbk, EmbeddedCommandsSurviveAtTheirPlace)
{
    // Commands hold NUL bytes; the text around them is mixed ASCII and Chinese.
    const QString text = k58.textFontBig() + QStringLiteral("店") + k58.textFontNormal() + QStringLiteral("x");
    EXPECT_EQ(GbkCodec::encode(text).toHex(), QByteArray("1d2111b5ea1d210078"));
}

TEST(Layout, ByteLengthCountsChineseAsTwo)
{
    EXPECT_EQ(PrintStyleHandler::getByteLen(QStringLiteral("中文")), 4);
    EXPECT_EQ(PrintStyleHandler::getByteLen(QStringLiteral("abcd")), 4);
    EXPECT_EQ(PrintStyleHandler::getByteLen(QStringLiteral("中文 ab")), 7);
}

TEST(Layout, JustifiedLines)
{
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        const PrintStyleHandler* style;
        QString left;
        QString right;
        QString expected;
    } cases[] = {
        {&k58, ascii(5), ascii(5, 'b'), ascii(5) + QString(22, ' ') + ascii(5, 'b') + "\r\n"},
        // Out of room: one space apart where that fits, else the figure at the right of the
        // next line; never run together.
        {&k58, ascii(15), ascii(16, 'b'), ascii(15) + " " + ascii(16, 'b') + "\r\n"},
        {&k58, ascii(16), ascii(16, 'b'), ascii(16) + "\r\n" + QString(16, ' ') + ascii(16, 'b') + "\r\n"},
        {&k58, ascii(20), ascii(20, 'b'), ascii(20) + "\r\n" + QString(12, ' ') + ascii(20, 'b') + "\r\n"},
        {&k58, QStringLiteral("Printing time:"), QStringLiteral("2026-12-16 22:37:36"),
         "Printing time:\r\n" + QString(13, ' ') + "2026-12-16 22:37:36\r\n"},
        {&k80, QStringLiteral("订单号："), QStringLiteral("A1"),
         QStringLiteral("订单号：") + QString(38, ' ') + "A1\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.style->createJustifiedTextLine(c.left, c.right), c.expected) << c.left.toStdString();
    EXPECT_EQ(k58.createJustifiedTextLine(std::nullopt, std::nullopt), QString(32, ' ') + "\r\n");
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
}

TEST(Layout, CenteredLines)
{
    EXPECT_EQ(k80.createCenterTextLine(ascii(47)), ascii(47) + "\r\n");
    EXPECT_EQ(k80.createCenterTextLine(ascii(46)), " " + ascii(46) + " \r\n");
    EXPECT_EQ(k80.createCenterTextLine(ascii(45)), " " + ascii(45) + "  \r\n");
    EXPECT_EQ(k80.createCenterTextLine(ascii(60)), ascii(60) + "\r\n");
    EXPECT_EQ(k58.createCenterTextLine(QStringLiteral("中文")), QString(14, ' ') + "中文" + QString(14, ' ') + "\r\n");
}

TEST(Layout, DividersSpacesAndLineEnds)
{
    EXPECT_EQ(k58.createDividerDoubleDashedLine(), QString(32, '=') + "\r\n");
    EXPECT_EQ(k80.createDividerSingleDashedLine(), QString(48, '-') + "\r\n");
    EXPECT_EQ(kNone.createDividerSingleDashedLine(), "\r\n");
    EXPECT_EQ(k58.space(-3), QString());
    EXPECT_EQ(k58.newLine(2), "\r\n\r\n");
    EXPECT_EQ(k58.createTextColumn(QStringLiteral("中文"), 6, PrintStyleHandler::Align::right), "  中文");
    EXPECT_EQ(k58.createTextColumn(ascii(8), 6), ascii(8));
}

TEST(Layout, GoodsRowsFollowTheColumns)
{
    EXPECT_EQ(k80.createGoodsInfoLine("Cola", "2", "3.00", "6.00"),
              "Cola" + QString(16, ' ') + QString(6, ' ') + "3.00" + QString(7, ' ') + "2" + QString(6, ' ')
                  + "6.00\r\n");
    // 20 bytes stay on the figures' line; 21 move the figures to a second line.
    const QString row20 = k80.createGoodsInfoLine(ascii(20), "1", "1.00", "1.00");
    EXPECT_EQ(row20.count("\r\n"), 1);
    EXPECT_EQ(PrintStyleHandler::getByteLen(row20), 48 + 2);
    const QString row21 = k80.createGoodsInfoLine(ascii(21), "1", "1.00", "1.00");
    EXPECT_EQ(row21,
              ascii(21) + "\r\n" + QString(20, ' ') + QString(6, ' ') + "1.00" + QString(7, ' ') + "1" + QString(6, ' ')
                  + "1.00\r\n");
    EXPECT_EQ(kNone.createGoodsInfoLine("Cola", "1", "1", "1"), "\r\n");
}

TEST(Layout, GoodsFiguresNeverRunTogether)
{
    const QString longName = QStringLiteral("Rice cooker 5L deluxe");
    struct Case {
        const PrintStyleHandler* style;
        QString name;
        QString quantity;
        QString price;
        QString subtotal;
        QString figures; // the line holding the figures, without its line end
    } cases[] = {
        // A subtotal filling its column takes the quantity's padding.
        {&k58, longName, "2", "5000.00", "10000.00", QString(10, ' ') + "5000.00" + QString(5, ' ') + "2 10000.00"},
        {&k58, longName, "100", "199.00", "19900.00", QString(11, ' ') + "199.00" + QString(3, ' ') + "100 19900.00"},
        // A three-decimal weight fills its column too and reaches into the empty name column.
        {&k58, longName, "49.909", "455.89", "22752.18", QString(10, ' ') + "455.89 49.909 22752.18"},
        // On 80 mm the same figures fit: laid out as plain padded columns.
        {&k80, longName, "2", "5000.00", "10000.00",
         QString(23, ' ') + "5000.00" + QString(7, ' ') + "2" + QString(2, ' ') + "10000.00"},
        {&k80, longName, "49.909", "455.89", "22752.18",
         QString(24, ' ') + "455.89" + QString(2, ' ') + "49.909" + QString(2, ' ') + "22752.18"},
        {&k80, longName, "999.999", "99999.99", "99999899.00", QString(20, ' ') + "99999.99 999.999 99999899.00"},
        // A name on the figures' line gives up its padding but keeps one space.
        {&k58, "Cola", "99.999", "99999.99", "9999899.00", "Cola  99999.99 99.999 9999899.00"},
        {&k58, "Coke 330ml", "1", "1000.00", "1000.00", "Coke 330ml 1000.00" + QString(5, ' ') + "1 1000.00"},
        {&k80, ascii(20), "1", "1000000.00", "1000000.00",
         ascii(20) + " 1000000.00" + QString(5, ' ') + "1 1000000.00"},
        // No padding left beside the name: the name takes its own line, the figures keep theirs.
        {&k58, "Coke 330ml", "999.999", "99999.99", "99999999.99", "    99999.99 999.999 99999999.99"},
        {&k58, "Tea 12oz", "12.5000", "99.0000", "999.0000", QString(8, ' ') + "99.0000 12.5000 999.0000"},
        // Figures too wide even on a line of their own grow past it and the printer wraps them.
        {&k58, "Tea", "99999.999", "999999.99", "9999999999.99", "999999.99 99999.999 9999999999.99"},
        // Missing figures leave their columns blank.
        {&k58, "Tea", "", "3.00", "", "Tea" + QString(10, ' ') + "3.00" + QString(15, ' ')},
    };
    for (const auto& c : cases) {
        const QString row = c.style->createGoodsInfoLine(c.name, c.quantity, c.price, c.subtotal);
        const bool ownLine = !c.figures.startsWith(c.name);
        const QString expected = (ownLine ? c.name + "\r\n" : QString()) + c.figures + "\r\n";
        EXPECT_EQ(row, expected) << c.figures.toStdString();
    }
}

TEST(Layout, JustifiedFiguresKeepASpaceWhenOutOfRoom)
{
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // A caption ending in a digit would merge with the amount, and the paper's edge would break
    // the figure: the figure takes the right of the next line.
    EXPECT_EQ(k58.createJustifiedTextLine("Service charge at table rate 6", "12345.00"),
              "Service charge at table rate 6\r\n" + QString(24, ' ') + "12345.00\r\n");
    EXPECT_EQ(k58.createJustifiedTextLine("Service charge at table rate 26", "-12345.00"),
              "Service charge at table rate 26\r\n" + QString(23, ' ') + "-12345.00\r\n");
    EXPECT_EQ(k58.createJustifiedTextLine("Number of sales orders:", "123456789"),
              "Number of sales orders:\r\n" + QString(23, ' ') + "123456789\r\n");
    // Without a paper width the two stay on one line, a figure apart from its caption.
    EXPECT_EQ(kNone.createJustifiedTextLine("VAT 6", "2.31"), "VAT 6 2.31\r\n");
    EXPECT_EQ(k58.createJustifiedTextLine("Tax 6", "12.00"), "Tax 6" + QString(22, ' ') + "12.00\r\n");
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
}

TEST(Layout, GoodsTitleInCurrentLanguage)
{
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
    EXPECT_EQ(k58.createGoodsListTitleLine(),
              "商品      " + QString(3, ' ') + "价格" + QString(3, ' ') + "数量" + QString(4, ' ') + "小计\r\n");
    EXPECT_EQ(kNone.createGoodsListTitleLine(), "\r\n");
    // Captions wider than their columns stay apart like figures do.
    struct Case {
        QLocale locale;
        const PrintStyleHandler* style;
        QString expected;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), &k58, "Goods    Price quantity Subtotal"},
        {QLocale(QLocale::English, QLocale::UnitedStates), &k80,
         "Goods" + QString(19, ' ') + "Price quantity" + QString(2, ' ') + "Subtotal"},
        {QLocale(QLocale::Malay, QLocale::Malaysia), &k58, "Barangan Harga Kuantiti Jumlah kecil"},
    };
    for (const auto& c : cases) {
        Messages::setLocale(c.locale);
        EXPECT_EQ(c.style->createGoodsListTitleLine(), c.expected + "\r\n");
    }
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
}
