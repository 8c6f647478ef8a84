// Online-order tickets: whole texts on both widths, and the head's ways of serving.
#include "PrintFixture.h"

#include "printing/ticket/PrintStyleHandler.h"
#include "printing/ticket/TakeOutOrderPrintTemplate.h"
#include "printing/ticket/TicketPrinterServices.h"
#include "printing/ticket/TicketTemplateConfigurationService.h"

#include <QCoroTask>

using printfixture::hex;
using printfixture::readFixture;

namespace {

std::shared_ptr<TicketTemplateConfigurationService> takeOutLinesOn()
{
    auto service = std::make_shared<TicketTemplateConfigurationService>();
    Json tpl = Json::array();
    // The ad messages are JSON arrays whose elements are themselves JSON text, which is why the
    // inner quotes stay escaped even inside the raw string.
    tpl.push_back({{"id", 1},
                   {"type", 3},
                   {"headmsg", R"(["{\"value\":\"欢迎光临\"}"])"},
                   {"tailmsg", R"(["{\"value\":\"谢谢惠顾\"}"])"},
                   {"detail", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17"}});
    Json attrs = Json::array();
    // These ids match the ids in the detail string above one for one, so no line is left off for
    // want of an attribute or of a mention in the template.
    for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})
        attrs.push_back({{"id", id}, {"type", 3}, {"status", 0}, {"ticketName", "line"}});
    service->setTemplates(tpl);
    service->setAttributes(attrs);
    // Works on the two lists stored by the setters, so it has to come after both.
    service->merge();
    return service;
}

TicketPrintParam deliveryOrder(const std::shared_ptr<TicketTemplateConfigurationService>& service)
{
    TicketPrintParam p;
    p.shopName = "Korvane小店";
    p.headerAdContent = service->getTopAdText();
    p.footerAdContent = service->getBottomAdText();
    p.orderNo = "WM202612150001";
    p.settleDate = "2026-12-15 11:20:00";
    p.settleType = "微信支付";
    p.orderSource = 3;
    // 0 is the delivery case. The head test changes it to 1 for pick-up and 2 for dine-in, and
    // resets it for an order with no way of serving.
    p.sendType = 0;
    p.takeMealsNumber = "A017";
    p.pickUpDate = "2026-12-15 12:00";
    p.receiverName = "王女士";
    p.receiverPhone = "13800001111";
    p.receiverAddress = "人民路8号3楼";
    p.sendAmount = "4.00";
    // No other field of this order holds 36.00, so the case that resets this amount can tell from
    // the text alone that it is gone.
    p.shouldReceiveAmount = "36.00";
    p.taxAmount = "0.75";
    p.actualReceiveAmount = "40.00";
    p.memberPhone = "13812345678";
    p.memberGetPoint = "40";
    TicketPrintGoodsInfoBean tea;
    tea.goodsName = "珍珠奶茶";
    tea.number = "2";
    tea.price = "15.00";
    // Set by hand, not worked out: 2 x 15.00 is only 30.00, and the add-on below carries a name
    // but no price.
    tea.totalAmount = "32.00";
    tea.chargingData = std::make_shared<TicketPrintGoodsInfoBean>();
    tea.chargingData->goodsName = "珍珠x2";
    tea.practice = "少冰";
    tea.taxesInfo = "0.75(VAT：0.75)";
    p.goodsBeans = std::vector<TicketPrintGoodsInfoBean>{tea};
    p.orderRemark = "不要吸管";
    return p;
}

// Template text in the fixtures' readable form.
QString readable(const QString& text, TicketPaperWidth width)
{
    // The font commands are asked of a handler for the ticket's own width, so the replacement does
    // not rely on both widths using the same ones.
    const PrintStyleHandler s(width);
    QString out = text;
    out.replace(s.textFontMedium(), QStringLiteral("{MEDIUM}"));
    out.replace(s.textFontNormal(), QStringLiteral("{NORMAL}"));
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

// Renders without any printer: only the paper width of the configuration is set. The service is
// moved into the template, while the caller's own shared pointer stays usable for the next call.
QString takeOutText(const TicketPrintParam& p, TicketPaperWidth width,
                    std::shared_ptr<TicketTemplateConfigurationService> service)
{
    TicketPrinterConfiguration printer;
    printer.ticketPaperWidth = width;
    return readable(TakeOutOrderPrintTemplate(printer, p, std::move(service)).createCashierOrderTemplate(), width);
}

class TakeOutOrderPrintTemplateTest : public PrintFixture {
protected:
    void TearDown() override
    {
        // The current service and the template slot are reached through static functions and
        // outlast the test object, so they are emptied here; otherwise a later test could print
        // with this one's layout.
        TicketTemplateConfigurationService::setCurrent(nullptr);
        PrintTemplates::takeOut() = nullptr;
        PrintFixture::TearDown();
    }
};

} // namespace

TEST_F(TakeOutOrderPrintTemplateTest, DeliveryTicketOnBothWidths)
{
    auto service = takeOutLinesOn();
    const TicketPrintParam p = deliveryOrder(service);
    struct Case {
        TicketPaperWidth width;
        const char* fixture;
    } cases[] = {{TicketPaperWidth::mm58, "takeout_58.txt"}, {TicketPaperWidth::mm80, "takeout_80.txt"}};
    // Order and service are the same for both widths, so the paper width alone accounts for any
    // difference between the two texts.
    for (const auto& c : cases)
        EXPECT_EQ(takeOutText(p, c.width, service).toStdString(), readFixture(c.fixture).toStdString()) << c.fixture;
}

TEST_F(TakeOutOrderPrintTemplateTest, HeadByWayOfServing)
{
    auto service = takeOutLinesOn();
    struct Case {
        const char* name;
        std::function<void(TicketPrintParam&)> change;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    } cases[] = {
        {"delivery without receiver",
         [](TicketPrintParam& p) {
             // With the receiver gone, the delivery time must be followed directly by line ends,
             // while the fee is still printed.
             p.receiverName.reset();
             p.receiverPhone.reset();
             p.receiverAddress.reset();
         },
         {"配送时间：2026-12-15 12:00\n\n\n", "配送费："},
         {"王女士"}},
        {"pick-up without time",
         [](TicketPrintParam& p) {
             // The order still holds its fee of 4.00; the fee line must go because of the way of
             // serving, not because the amount is missing.
             p.sendType = 1;
             p.pickUpDate.reset();
         },
         {"-到店自提"},
         {"2026-12-15 12:00", "配送费："}},
        {"source and table, no way of serving",
         [](TicketPrintParam& p) {
             // The meal number A017 is still set, yet no "#" may appear: without a way of serving
             // the head falls back to the table.
             p.sendType.reset();
             p.deskNumber = "8";
         },
         {"桌台号：8"},
         {"#", "配送时间", "配送费："}},
        {"dine-in with a fee",
         [](TicketPrintParam& p) {
             // A fee of 5.00 is present and still must not print, since dine-in has no fee line.
             p.sendType = 2;
             p.sendAmount = "5.00";
         },
         {"取餐时间： 2026-12-15 12:00"},
         {"配送费："}},
        {"receiver outside the head",
         [](TicketPrintParam& p) { p.takeMealsNumber.reset(); },
         {"配送费："},
         {"王女士", "配送时间"}},
        {"receiver with a Latin name",
         [](TicketPrintParam& p) { p.receiverName = "Ms Tan"; },
         {"Ms Tan 13800001111"},
         {}},
        {"no member", [](TicketPrintParam& p) { p.memberPhone.reset(); }, {}, {"会员手机", "储值余额"}},
        {"member balances known",
         [](TicketPrintParam& p) {
             // Label and value are looked for separately, so the case does not depend on the
             // spacing between them.
             p.memberPointBalance = "120";
             p.memberStoreValueBalance = "35.50";
         },
         {"积分余额：", "120\n", "储值余额：", "35.50\n"},
         {}},
        {"absent amounts", [](TicketPrintParam& p) { p.shouldReceiveAmount.reset(); }, {"0.00\n"}, {"36.00"}},
    };
    for (const auto& c : cases) {
        // A new order for each case keeps one case's resets from leaking into the next.
        TicketPrintParam p = deliveryOrder(service);
        c.change(p);
        const QString text = takeOutText(p, TicketPaperWidth::mm58, service);
        for (const char* want : c.present)
            EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << c.name << ": " << want << "\n" << text.toStdString();
        for (const char* unwanted : c.absent)
            EXPECT_FALSE(text.contains(QString::fromUtf8(unwanted))) << c.name << ": " << unwanted;
    }
}

TEST_F(TakeOutOrderPrintTemplateTest, OnlineOrderServicePrintsTheTicket)
{
    // The print job is handed only the order, so the template and the current configuration
    // service have to be registered before it runs. TearDown clears both.
    TakeOutOrderPrintTemplate::install();
    auto service = takeOutLinesOn();
    TicketTemplateConfigurationService::setCurrent(service);
    FakePrinter fake;
    // The fake must be listening before its port is read into the printer configuration.
    ASSERT_TRUE(fake.listen());
    TicketPrinterConfiguration printer = networkPrinter("front", fake.port(), TicketPaperWidth::mm80);
    // One copy, which is why the expected bytes hold the ticket once.
    printer.printCountBean->networkOrderCount = 1;
    store({printer});
    auto job = std::make_shared<TakeOutOrderTicketPrinterService>(deliveryOrder(service));
    QCoro::waitFor(job->print());
    // The bytes are read only after the connection has closed, so a ticket still on its way is not
    // compared half received.
    ASSERT_TRUE(fake.waitForClosed(1));
    const QByteArray expected = printfixture::expand("{INIT}") + printfixture::ticketFixture("takeout_80.txt")
        + printfixture::expand("{FEED}{CUT}");
    EXPECT_EQ(hex(fake.allBytes()), hex(expected));
}
