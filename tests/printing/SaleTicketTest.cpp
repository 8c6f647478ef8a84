// Sale receipts printed to FakePrinter over loopback TCP, compared byte for byte.
#include "PrintFixture.h"

#include "printing/ticket/OrderPrintTemplate.h"
#include "printing/ticket/PrintStyleHandler.h"
#include "printing/ticket/TicketPrinterServices.h"
#include "printing/ticket/TicketTemplateConfigurationService.h"
#include "utils/ArithmeticComputor.h"

#include <QCoroTask>

#include <random>

using printfixture::hex;
using printfixture::ticketFixture;

namespace {

// Every sale line switched on, with two header lines and one footer line.
std::shared_ptr<TicketTemplateConfigurationService> allSaleLinesOn()
{
    // The templates and attributes are set first and merge() then joins them, so a caller gets a
    // service that is ready to be asked for its lines and advertisement texts.
    auto service = std::make_shared<TicketTemplateConfigurationService>();
    Json tpl = Json::array();
    // The header and footer are JSON inside JSON: a string holding an array whose entries are
    // themselves JSON objects in string form. That is why the inner quotes are escaped.
    tpl.push_back({{"id", 1},
                   {"type", 3},
                   {"headmsg", R"(["{\"value\":\"欢迎光临\"}","{\"value\":\"Open 9-21\"}"])"},
                   {"tailmsg", R"(["{\"value\":\"谢谢惠顾\"}"])"},
                   {"detail", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,38"}});
    Json attrs = Json::array();
    // The same ids as in the template's detail list. A line needs both, as the gate test below
    // shows with an attribute that its template does not name.
    for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 38})
        attrs.push_back({{"id", id}, {"type", 3}, {"status", 0}, {"ticketName", "line"}});
    service->setTemplates(tpl);
    service->setAttributes(attrs);
    service->merge();
    return service;
}

// Figures are passed as ready-made text, so a test decides their decimals, and an empty string can
// stand for a figure that is not there.
TicketPrintGoodsInfoBean goods(const QString& name, const QString& number, const QString& price, const QString& total)
{
    TicketPrintGoodsInfoBean g;
    g.goodsName = name;
    g.number = number;
    g.price = price;
    g.totalAmount = total;
    return g;
}

// A sale with nearly every optional field filled and fixed dates and numbers, since its print is
// compared with stored fixtures. Changing a value here means changing both the 58 mm and the 80 mm
// fixture.
TicketPrintParam fullSale()
{
    auto service = allSaleLinesOn();
    TicketPrintParam p;
    p.shopName = "Korvane小店";
    p.cashierName = "Ann";
    p.headerAdContent = service->getTopAdText();
    p.footerAdContent = service->getBottomAdText();
    p.isOpenBox = true;
    p.orderNo = "XS202612140001";
    p.settleDate = "2026-12-14 09:30:00";
    p.settleType = "现金";
    p.orderSource = 1;
    p.dinnerType = 0;
    p.deskNumber = "A区-3";
    // The amounts agree with the goods below: 18.00 + 13.50 = 31.50, less 1.50 gives 30.00, and
    // 50.00 received leaves 20.00 in change.
    p.shouldReceiveAmount = "31.50";
    p.preferentialAmount = "1.50";
    p.actualReceiveAmount = "30.00";
    p.recevieAmount = "50.00";
    p.changeAmount = "20.00";
    p.memberPhone = "13812345678";
    p.memberGetPoint = "30";
    p.memberDeductionPoint = "0";
    p.memberPointBalance = "130";
    p.memberStoreValueBalance = "88.00";
    p.taxAmount = "2.50";
    TaxBean vat;
    vat.name = "VAT";
    vat.rateAmount = 2.5;
    // This entry has a name but no rateAmount, so the tax list covers both a complete and an
    // incomplete entry.
    TaxBean service2;
    service2.name = "服务费";
    p.taxList = std::vector<TaxBean>{vat, service2};
    auto noodles = goods("牛肉面", "1", "18.00", "18.00");
    noodles.taste = "少辣";
    // An add-on hangs under its dish as a goods record of its own, with a name and blank figures.
    noodles.chargingData = std::make_shared<TicketPrintGoodsInfoBean>(goods("加蛋x1", "", "", ""));
    noodles.practice = "汤面";
    // The name takes 28 columns, more than the name column of 10 on 58 mm paper and of 20 on 80 mm
    // paper. The noodles, at 6 columns, fit on both.
    auto long_ = goods("Sparkling water 500ml bottle", "2", "6.75", "13.50");
    long_.taxesInfo = "VAT 10%";
    p.goodsBeans = std::vector<TicketPrintGoodsInfoBean>{noodles, long_};
    p.orderRemark = "打包带走";
    return p;
}

class SaleTicket : public PrintFixture {
protected:
    void TearDown() override
    {
        // The current service is shared by the whole process. Left in place, it would switch lines
        // on in the test that expects every line off.
        TicketTemplateConfigurationService::setCurrent(nullptr);
        PrintFixture::TearDown();
    }

    // Prints the sale on one printer of the given width and returns its bytes.
    QByteArray printOnce(const TicketPrintParam& sale, TicketPaperWidth width)
    {
        FakePrinter fake;
        // The fatal ASSERT macros return without a value, so they cannot be used in a function
        // that returns the bytes.
        EXPECT_TRUE(fake.listen());
        store({networkPrinter("front", fake.port(), width)});
        auto service = std::make_shared<OrderTicketPrinterService>(sale);
        QCoro::waitFor(service->print());
        // Reading before the connection has closed could return half a ticket.
        EXPECT_TRUE(fake.waitForClosed(1));
        return fake.allBytes();
    }
};

} // namespace

TEST_F(SaleTicket, EmptyTicketWithEveryLineOff)
{
    // No template service is made current in this test, so what prints is the fixed frame of the
    // ticket.
    const TicketPrintParam empty;
    struct Case {
        TicketPaperWidth width;
        const char* fixture;
    } cases[] = {{TicketPaperWidth::mm58, "empty_sale_58.txt"}, {TicketPaperWidth::mm80, "empty_sale_80.txt"}};
    for (const auto& c : cases) {
        const QByteArray expected
            = printfixture::expand("{INIT}") + ticketFixture(c.fixture) + printfixture::expand("{FEED}{CUT}");
        EXPECT_EQ(hex(printOnce(empty, c.width)), hex(expected)) << c.fixture;
    }
}

TEST_F(SaleTicket, GoodsTaxesAndMemberOnBothWidths)
{
    // This service decides which lines print. The one built inside fullSale() merely supplies the
    // header and footer texts.
    TicketTemplateConfigurationService::setCurrent(allSaleLinesOn());
    TicketPrintParam sale = fullSale();
    sale.isOpenBox = false;
    struct Case {
        TicketPaperWidth width;
        const char* fixture;
    } cases[] = {{TicketPaperWidth::mm58, "sale_58.txt"}, {TicketPaperWidth::mm80, "sale_80.txt"}};
    // The same sale runs on both widths, so a difference between the two fixtures comes from the
    // layout alone.
    for (const auto& c : cases) {
        const QByteArray expected
            = printfixture::expand("{INIT}") + ticketFixture(c.fixture) + printfixture::expand("{FEED}{CUT}");
        EXPECT_EQ(hex(printOnce(sale, c.width)), hex(expected)) << c.fixture;
    }
}

TEST_F(SaleTicket, GatesAndOptionalLines)
{
    auto service = std::make_shared<TicketTemplateConfigurationService>();
    // The detail list names 10 and 13, while the attributes also offer 11. That line stays off
    // although the sale carries a value for it.
    service->setTemplates(Json::parse(R"([{"type":3,"detail":"10,13"}])"));
    service->setAttributes(Json::parse(R"([{"id":10,"type":3},{"id":11,"type":3},{"id":13,"type":3}])"));
    service->merge();

    TicketPrinterConfiguration printer;
    // A 58 mm line has 32 columns and a Chinese character takes two. The actual amount line is
    // therefore 10 columns of caption, 18 spaces and 4 columns for "9.00".
    printer.ticketPaperWidth = TicketPaperWidth::mm58;
    TicketPrintParam p;
    p.actualReceiveAmount = "9.00";
    p.recevieAmount = "10.00";
    p.memberPhone = "1381234567";
    p.orderSource = 4;
    p.number = "12";
    // A header that is not JSON must not spoil the ticket: the lines checked below still have to
    // appear.
    p.headerAdContent = "not json";
    const QString text = OrderPrintTemplate(printer, p, service).createCashierOrderTemplate();
    // Actual amount on, received amount off; a 10-digit phone unmasked; source 4 without a
    // dinner type prints no "#" line.
    EXPECT_TRUE(text.contains(QStringLiteral("实收金额：") + QString(18, ' ') + "9.00"));
    EXPECT_FALSE(text.contains(QStringLiteral("收款金额")));
    EXPECT_TRUE(text.contains(QStringLiteral("1381234567")));
    EXPECT_FALSE(text.contains(QStringLiteral("#")));
    EXPECT_TRUE(text.contains(QStringLiteral("号码牌： 12")));

    // With a way of serving set, the "#" line appears even though source 4 adds no name to it: 1
    // column for "#", 26 spaces and 5 for the rest make 32.
    p.dinnerType = 1;
    const QString withSource = OrderPrintTemplate(printer, p, service).createCashierOrderTemplate();
    EXPECT_TRUE(withSource.contains(QStringLiteral("#") + QString(26, ' ') + QStringLiteral("-打包\r\n")));
}

TEST_F(SaleTicket, HundredRandomGoodsKeepTheirFiguresApart)
{
    // Goods are the one line switched on, so the rows between the dividers can be read back
    // without other content in the way.
    auto service = std::make_shared<TicketTemplateConfigurationService>();
    service->setTemplates(Json::parse(R"([{"type":3,"detail":"4"}])"));
    service->setAttributes(Json::parse(R"([{"id":4,"type":3}])"));
    service->merge();

    // Names of ASCII, digits and Chinese, so they end in figures and cross the name width.
    const QString letters = QStringLiteral("abcXYZ 0123456789牛肉面可乐");
    // The fixed seed repeats the same goods on each run with one standard library. The
    // distributions are not specified bit for bit, so another library may draw different ones.
    std::mt19937 random(40);
    std::uniform_int_distribution<int> nameLength(1, 14);
    // The upper bound is inclusive, hence the minus one.
    std::uniform_int_distribution<qsizetype> letter(0, letters.size() - 1);
    std::uniform_int_distribution<int> cents(1, 9999999);
    std::uniform_int_distribution<int> grams(1, 99999);
    std::vector<TicketPrintGoodsInfoBean> lines;
    for (int i = 0; i < 100; ++i) {
        QString name;
        // Up to 14 characters make 14 columns in ASCII and 28 in Chinese, so names fall on both
        // sides of the 10 and 20 column limits.
        for (int n = nameLength(random); n > 0; --n)
            name += letters.at(letter(random));
        const double price = cents(random) / 100.0;
        // Every third line is sold by the piece, the rest by weight.
        const bool weighed = i % 3 != 0;
        // Weights run from 0.001 to 99.999. Pieces are reduced to 1 to 100; a draw of 250, for
        // instance, gives 250 % 100 + 1 = 51.
        const double quantity = weighed ? grams(random) / 1000.0 : double(grams(random) % 100 + 1);
        // Multiplied with the project's own decimal helper, rounded to two places, so the expected
        // total does not depend on plain floating-point rounding.
        const double subtotal = ArithmeticComputor::multiply(price, quantity, 2);
        lines.push_back(goods(name, QString::number(quantity, 'f', weighed ? 3 : 0), QString::number(price, 'f', 2),
                              QString::number(subtotal, 'f', 2)));
    }
    TicketPrintParam sale;
    sale.goodsBeans = lines;

    for (TicketPaperWidth width : {TicketPaperWidth::mm58, TicketPaperWidth::mm80}) {
        TicketPrinterConfiguration printer;
        printer.ticketPaperWidth = width;
        const int lineWidth = PrintStyleHandler(width).lineWidth();
        const int nameWidth = width == TicketPaperWidth::mm58 ? 10 : 20;
        const QStringList text
            = OrderPrintTemplate(printer, sale, service).createCashierOrderTemplate().split(QStringLiteral("\r\n"));
        // Divider, header, divider, then the goods.
        qsizetype at = text.indexOf(QString(lineWidth, '=')) + 3;
        // indexOf gives -1 when no divider is found, which makes the position 2. A value above 2
        // therefore means that the divider is there.
        ASSERT_GT(at, 2);
        for (const auto& g : lines) {
            const QString name = *g.goodsName;
            const QStringList expected{*g.price, *g.number, *g.totalAmount};
            // A name exactly as wide as the column still shares the row with its figures; one
            // column more moves it to a row of its own.
            const bool ownLine = PrintStyleHandler::getByteLen(name) > nameWidth;
            // Missing rows end the test here instead of reading past the list.
            ASSERT_LT(at, text.size());
            QString row = text.at(at++);
            if (ownLine) {
                ASSERT_EQ(row, name);
                row = text.at(at++);
            } else {
                ASSERT_TRUE(row.startsWith(name)) << row.toStdString();
                // Names may contain spaces and digits, so the name is cut off before the row is
                // split into figures. The cut counts characters, while the widths are counted in
                // columns.
                row = row.mid(name.size());
                EXPECT_TRUE(row.startsWith(u' ')) << (name + row).toStdString();
            }
            // Splitting on spaces yields exactly three figures just when none of them has run into
            // its neighbour, even for long ones such as 99999.99.
            EXPECT_EQ(row.split(u' ', Qt::SkipEmptyParts), expected) << row.toStdString();
            // The row is the line width unless the figures, one space apart, need more.
            qsizetype needed = ownLine ? 0 : PrintStyleHandler::getByteLen(name) + 1;
            // The loop adds one space too many, which the comparison takes off again. On 58 mm, a
            // 10-column name with 99999.99, 99.999 and 9999899.00 needs 11 + 9 + 7 + 11 - 1 = 37
            // columns, so the row grows beyond 32. A short name with small figures is padded to
            // 32.
            for (const QString& figure : expected)
                needed += figure.size() + 1;
            // The name was cut from the row above, so it is put back before measuring, unless it
            // had a row of its own.
            const qsizetype used = PrintStyleHandler::getByteLen(ownLine ? row : name + row);
            EXPECT_EQ(used, std::max<qsizetype>(needed - 1, lineWidth)) << row.toStdString();
        }
        // The closing divider must follow at once, so the goods took exactly the rows counted
        // here.
        EXPECT_EQ(text.at(at), QString(lineWidth, '='));
    }
}
