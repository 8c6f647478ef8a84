// The hand-over ticket: filled from the shift record, printed to FakePrinter over loopback.
#include "models/print/HandOverTicketParamFactory.h"
#include "printing/ticket/EscPosCmd.h"
#include "printing/ticket/GbkCodec.h"
#include "printing/ticket/HandOverPrintTemplate.h"
#include "printing/ticket/NetworkAdapter.h"
#include "printing/ticket/PrintFeedback.h"
#include "printing/ticket/PrintQueue.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "printing/ticket/TicketPrinterServices.h"

#include "languagepack/Messages.h"
#include "support/FakePrinter.h"
#include "support/Fixtures.h"
#include "UserTestSupport.h"
#include "support/TestUtil.h"
#include "utils/SpUtil.h"

#include <QCoroTask>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Builds a configuration in which just the given lines are on. The template names its lines in a
// comma-separated list, for example "22,23" for the ids 22 and 23, and an attribute is added for
// each. merge() joins the two, so it has to come after both setters.
std::shared_ptr<TicketTemplateConfigurationService> handOverAttrs(const QList<int>& ids)
{
    auto service = std::make_shared<TicketTemplateConfigurationService>();
    Json tpl = Json::array();
    QStringList detail;
    Json attrs = Json::array();
    for (int id : ids) {
        detail << QString::number(id);
        attrs.push_back({{"id", id}, {"type", 2}, {"status", 0}, {"ticketName", "line"}});
    }
    tpl.push_back({{"id", 2}, {"type", 2}, {"detail", detail.join(',').toStdString()}});
    service->setTemplates(tpl);
    service->setAttributes(attrs);
    service->merge();
    return service;
}

// The ids have gaps, with 38 and 41 to 43 left out, so this list cannot be replaced by a plain
// range.
const QList<int> kAllHandOverAttrs{22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 39, 40, 44, 45};

// The amounts are chosen so that the derived ones differ from their sources and can be told apart:
// cash 200.1 less 100 recharged in cash, mobile 240 less 180, and recharges of 300 less 280.
HandOverInfoModel fullRecord()
{
    HandOverInfoModel r;
    r.id = 7;
    r.orderCount = 12;
    r.orderTotalAmount = 356.5;
    r.orderPaidAmount = 340;
    r.onceCardDiscount = 16.5;
    r.refundCount = 1;
    r.refundAmount = 18;
    r.rechargeCount = 2;
    r.rechargeTotalAmount = 300;
    r.rechargeAmount = 280;
    r.givenBalance = 20;
    r.rechargeCaseAmount = 100;
    r.rechargePhoneAmount = 180;
    r.cashPayAmount = 200.1;
    r.mobilePayAmount = 240;
    r.balancePayAmount = 30;
    r.creditPayAmount = 10;
    r.cardPayAmount = 50;
    r.phoneWechatpayAmount = 140;
    r.phoneAlipayAmount = 100;
    r.pettyCash = 500;
    r.handoverAmount = 650.25;
    r.saleTimesAmount = 99;
    r.timesCardCount = 3;
    r.timesPreAmount = 9;
    r.timesPayAmount = 90;
    r.signinTime = "2026-12-14 08:00:00";
    return r;
}

// Turns a fixture into the bytes the printer should get. The fixtures must have bare line feeds: a
// CRLF in the file would become CR CR LF here and no longer match.
QByteArray expand(const QString& text)
{
    QString crlf = text;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return GbkCodec::encode(crlf);
}

// A file that cannot be opened is reported under its name, and the test goes on with an empty
// text.
QString fixture(const char* name)
{
    QFile file(testutil::fixturesDir() + QStringLiteral("/user/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

// Sends tickets through the real queue and network adapter to a fake printer, so the tests compare
// the raw bytes that arrive.
class HandOverTicket : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SpUtil::init());
        // Drops printers saved by an earlier test, so that only the one print() saves is used.
        SpUtil::remove(PrefKeys::ticketPrinterConfigrations);
        Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
        PrintFeedback::setToastHandler([this](const QString& text) { toasts << text; });
        // The port is read when a connection is made, not here. That lets print() start a new fake
        // printer for each call and set the port afterwards.
        NetworkAdapter::setPortForTesting([this](const TicketPrinterConfiguration&) { return port; });
        HandOverPrintTemplate::install();
    }
    void TearDown() override
    {
        // The queue must be idle before the handlers go, since a job still running could use the
        // toast handler or the port, both of which refer to this fixture.
        EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }, 10000));
        TicketTemplateConfigurationService::setCurrent(nullptr);
        PrintFeedback::setToastHandler(nullptr);
        NetworkAdapter::setPortForTesting(nullptr);
    }

    // One enabled cashier printer on the fake, printing `copies` hand-over tickets.
    QList<QByteArray> print(const HandOverTicketPrintParam& param, qint64 copies)
    {
        // The fake has to listen before its port is known, and the port must be set before the job
        // starts. Waiting for the connection to close makes sure that the last bytes are in before
        // they are read.
        FakePrinter fake;
        EXPECT_TRUE(fake.listen());
        port = fake.port();
        usertest::saveCashierPrinter(copies);
        auto service = std::make_shared<HanOverTicketPrinterService>(param);
        QCoro::waitFor(service->print());
        EXPECT_TRUE(fake.waitForClosed(1));
        return fake.connections();
    }

    // For two copies this gives reset, text, feed, cut, text, feed, cut: the reset is not
    // repeated.
    static QByteArray framed(const QString& text, int copies)
    {
        // The printer is reset once per job; each copy ends with the feed and the cut.
        const QByteArray one = expand(text) + EscPosCmd::FEED_BEFORE_CUT() + EscPosCmd::CMD_CUT_PAPER();
        return EscPosCmd::CMD_CLEAN_BUFFER() + one.repeated(copies);
    }

    quint16 port = 0;
    QStringList toasts;
};

} // namespace

TEST(HandOverTicketData, FillsFromRecordWithTextForms)
{
    const QDateTime at(QDate(2026, 12, 14), QTime(18, 5, 9));
    const auto p = HandOverTicketParamFactory::fromHandOverInfo(fullRecord(), QStringLiteral("Korvane小店"),
                                                                QStringLiteral("Ann"), at);
    EXPECT_EQ(p.shopName, "Korvane小店");
    EXPECT_EQ(p.orderNumber, "12");
    EXPECT_EQ(p.orderTotalAmount, "356.50");
    EXPECT_EQ(p.cashPayAmount, "200.10");
    // Sales are the takings less what was recharged the same way: 200.10 - 100.00 = 100.10 in
    // cash, and 240.00 - 180.00 = 60.00 by phone below.
    EXPECT_EQ(p.cashSaleAmount, "100.10");
    EXPECT_EQ(p.mobileSaleAmount, "60.00");
    EXPECT_EQ(p.rechargePreferentialAmount, "20.00");
    EXPECT_EQ(p.handoverAmount, "650.25");
    EXPECT_EQ(p.handOverTime, "2026-12-14 18:05:09");
    EXPECT_EQ(p.goToWorkTime, "2026-12-14 08:00:00");
    EXPECT_FALSE(p.headerAdContent || p.printCount || p.isOpenBox);

    // An empty record: counts "0", amounts null, differences "0.00" or negative, time empty.
    HandOverInfoModel empty;
    // A recharge with no cash takings at all: the missing amount counts as 0 in the difference,
    // and 0 - 12.50 gives -12.50, which is not cut off at zero. The cash amount itself stays
    // absent.
    empty.rechargeCaseAmount = 12.5;
    const auto e = HandOverTicketParamFactory::fromHandOverInfo(empty, std::nullopt, std::nullopt, at);
    EXPECT_EQ(e.orderNumber, "0");
    EXPECT_EQ(e.returnOrderNumber, "0");
    EXPECT_EQ(e.timesCardNumber, "0");
    EXPECT_FALSE(e.cashPayAmount.has_value());
    EXPECT_FALSE(e.returnOrderTotalAmount.has_value());
    EXPECT_EQ(e.cashSaleAmount, "-12.50");
    EXPECT_EQ(e.mobileSaleAmount, "0.00");
    EXPECT_EQ(e.rechargePreferentialAmount, "0.00");
    EXPECT_EQ(e.goToWorkTime, "");
}

TEST_F(HandOverTicket, EveryLineOffKeepsTimesCardLines)
{
    // No configuration is set here, so none of the switchable lines is on.
    HandOverTicketPrintParam empty;
    const auto connections = print(empty, 1);
    ASSERT_EQ(connections.size(), 1);
    // No drawer pulse even though the printer is tied to the drawer.
    EXPECT_EQ(connections[0], framed(fixture("handover_off_58.txt"), 1));
}

// One id can govern several lines: 34 removes three recharge lines but leaves the recharge count
// and the gift amount. The texts come straight from the template, with no printer involved.
TEST_F(HandOverTicket, SingleSwitchesRemoveTheirLines)
{
    struct Case {
        int off;
        QStringList gone;
        QStringList kept;
    } cases[] = {
        {34, {"充值金额", "充值实收", "充值优惠"}, {"充值单数", "赠送金额"}},
        {44, {"备用金", "交班金额"}, {"销售单数"}},
        {32, {"手机支付(微信)", "手机支付(支付宝)"}, {"现金支付"}},
    };
    TicketPrinterConfiguration printer;
    printer.ticketPaperWidth = TicketPaperWidth::mm58;
    // Left empty on purpose of the check: the captions looked for are printed even when their
    // amounts are absent.
    HandOverTicketPrintParam p;
    for (const auto& c : cases) {
        QList<int> ids = kAllHandOverAttrs;
        ids.removeAll(c.off);
        const QString text = HandOverPrintTemplate(printer, p, handOverAttrs(ids)).createTemplate();
        for (const auto& g : c.gone)
            EXPECT_FALSE(text.contains(g)) << c.off << g.toStdString();
        for (const auto& k : c.kept)
            EXPECT_TRUE(text.contains(k)) << c.off << k.toStdString();
    }
}

TEST_F(HandOverTicket, EveryLineOnPrintsTheWholeShiftPerCopy)
{
    // A job sent through the queue finds its configuration here, whereas the tests that build the
    // template directly pass it in.
    TicketTemplateConfigurationService::setCurrent(handOverAttrs(kAllHandOverAttrs));
    const QDateTime at(QDate(2026, 12, 14), QTime(18, 5, 9));
    const auto param = HandOverTicketParamFactory::fromHandOverInfo(fullRecord(), QStringLiteral("Korvane小店"),
                                                                    QStringLiteral("Ann"), at);
    const auto connections = print(param, 2);
    // Both copies travel over a single connection, as one job.
    ASSERT_EQ(connections.size(), 1);
    EXPECT_EQ(connections[0], framed(fixture("handover_on_58.txt"), 2));
}

// A shift that kept no reserve fund and handed nothing over, whether the record says 0 or
// nothing: both lines print 0.00, never a blank.
TEST_F(HandOverTicket, NoReserveFundAndNothingHandedOverPrintZero)
{
    TicketTemplateConfigurationService::setCurrent(handOverAttrs(kAllHandOverAttrs));
    struct Case {
        const char* name;
        std::optional<double> amount;
    } cases[] = {{"zero", 0.0}, {"absent", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandOverInfoModel record = fullRecord();
        record.pettyCash = c.amount;
        record.handoverAmount = c.amount;
        // The current time will do, because only the two amount lines are compared.
        const auto param = HandOverTicketParamFactory::fromHandOverInfo(
            record, QStringLiteral("Korvane小店"), QStringLiteral("Ann"), QDateTime::currentDateTime());
        const auto connections = print(param, 1);
        ASSERT_EQ(connections.size(), 1);
        const QByteArray& paper = connections[0];
        for (const char* caption : {"str_beiyongjin0", "str_hand_over_amount"}) {
            // The paper holds GBK bytes, so the caption is encoded before the search. The piece
            // cut out below runs from the caption to the end of its line, and the amount must be
            // the last thing on it.
            const qsizetype at = paper.indexOf(GbkCodec::encode(Messages::text(caption)));
            ASSERT_GE(at, 0) << caption;
            const QByteArray printed = paper.mid(at, paper.indexOf("\r\n", at) - at);
            EXPECT_TRUE(printed.endsWith("0.00")) << caption;
        }
    }
}

TEST(HandOverTicketLayout, EightyMillimetreLinesFillTheWidth)
{
    // This test runs without the fixture and so has to choose the language itself; the widths
    // below rest on the Chinese captions.
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
    TicketPrinterConfiguration printer;
    printer.ticketPaperWidth = TicketPaperWidth::mm80;
    HandOverInfoModel record = fullRecord();
    // Two absent amounts that print differently: the Alipay line falls back to 0.00, the cash line
    // stays without a figure but is still padded to the full width.
    record.phoneAlipayAmount.reset();
    record.cashPayAmount.reset();
    const auto param = HandOverTicketParamFactory::fromHandOverInfo(
        record, QStringLiteral("Korvane小店"), QStringLiteral("Ann"), QDateTime::currentDateTime());
    const QString text = HandOverPrintTemplate(printer, param, handOverAttrs(kAllHandOverAttrs)).createTemplate();
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 38);
    // Width is counted in bytes, where a Chinese character takes two. The Alipay line is 10
    // characters, so 20 bytes, plus 24 spaces and the 4 of "0.00", which makes 48. The cash line
    // is 10 bytes and 38 spaces.
    for (const QString& l : lines)
        EXPECT_TRUE(l.isEmpty() || PrintStyleHandler::getByteLen(l) == 48) << l.toStdString();
    // Absent Alipay prints "0.00"; absent cash prints the caption alone.
    EXPECT_TRUE(lines.contains(QStringLiteral("手机支付（支付宝）：") + QString(24, QLatin1Char(' ')) + "0.00"));
    EXPECT_TRUE(lines.contains(QStringLiteral("现金支付：") + QString(38, QLatin1Char(' '))));
}
