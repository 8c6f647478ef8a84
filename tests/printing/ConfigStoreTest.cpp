// The printer store in the preferences and the copy-count helpers.
#include "printing/ticket/CommonHandler.h"
#include "printing/ticket/PrinterConfigurationHandler.h"

#include "languagepack/Messages.h"
#include "utils/SpUtil.h"

#include <gtest/gtest.h>

namespace {

// Builds a network printer with 58 mm paper, enabled unless the caller says otherwise. The
// copy-count bean is always engaged, so tests can write through printCountBean-> without a check.
TicketPrinterConfiguration printer(const QString& id, TicketPointType point,
                                   PrinterConfigurationStatus status = PrinterConfigurationStatus::enable)
{
    TicketPrinterConfiguration c;
    c.id = id;
    c.name = "P" + id;
    c.printerType = PrinterType::network;
    c.ticketPaperWidth = TicketPaperWidth::mm58;
    c.status = status;
    c.ticketPointType = point;
    c.printCountBean = TicketPrintCountBean{};
    return c;
}

// Reduces a list to its ids in stored order, so one comparison covers both membership and order.
// An entry without an id gives an empty string and still counts as an element.
QStringList ids(const QList<TicketPrinterConfiguration>& list)
{
    QStringList out;
    for (const auto& c : list)
        out << c.id.value_or(QString());
    return out;
}

class ConfigStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failure here is fatal, so the test body is skipped instead of running against
        // preferences that did not open.
        ASSERT_TRUE(SpUtil::init());
        // CopyCountRows compares translated row titles such as "Refund form", so the language must
        // not depend on the machine.
        Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

} // namespace

TEST_F(ConfigStore, SaveAppendsOrMovesToTheEndAndDeleteRemoves)
{
    EXPECT_TRUE(PrinterConfigurationHandler::queryConfigurations().isEmpty());
    // Deleting from an empty store must not write: the key stays absent and does not become an
    // empty list.
    PrinterConfigurationHandler::deleteConfiguration("x");
    EXPECT_FALSE(SpUtil::getString(PrefKeys::ticketPrinterConfigrations).has_value());

    PrinterConfigurationHandler::saveConfiguration(printer("a", TicketPointType::cashier));
    PrinterConfigurationHandler::saveConfiguration(printer("b", TicketPointType::kitchen));
    PrinterConfigurationHandler::saveConfiguration(
        printer("c", TicketPointType::kitchen, PrinterConfigurationStatus::disable));
    // Saving an id that is already stored drops the old entry and appends the new one: a, b, c
    // plus a second "a" gives b, c, a.
    auto edited = printer("a", TicketPointType::cashier);
    edited.name = "renamed";
    PrinterConfigurationHandler::saveConfiguration(edited);

    const auto all = PrinterConfigurationHandler::queryConfigurations();
    EXPECT_EQ(ids(all), (QStringList{"b", "c", "a"}));
    EXPECT_EQ(all.last().name, "renamed");
    // Both "b" and "c" are kitchen printers, but "c" is disabled, so only the unrestricted query
    // below returns it.
    EXPECT_EQ(ids(PrinterConfigurationHandler::queryEnableConfigurations(TicketPointType::kitchen)), QStringList{"b"});
    EXPECT_EQ(ids(PrinterConfigurationHandler::queryConfigurations(TicketPointType::kitchen)), (QStringList{"b", "c"}));

    // The raw text is compared, not the parsed list, so an unknown id must leave the stored value
    // exactly as it was.
    const QString before = *SpUtil::getString(PrefKeys::ticketPrinterConfigrations);
    PrinterConfigurationHandler::deleteConfiguration("missing");
    EXPECT_EQ(*SpUtil::getString(PrefKeys::ticketPrinterConfigrations), before);
    PrinterConfigurationHandler::deleteConfiguration("c");
    EXPECT_EQ(ids(PrinterConfigurationHandler::queryConfigurations()), (QStringList{"b", "a"}));
}

TEST_F(ConfigStore, DamagedTextReadsEmptyAndIsKeptBeforeOverwrite)
{
    // The closing brace is missing, so the text does not parse. Reading reports no printers and
    // leaves it to the next write to preserve the text.
    const QString damaged = QStringLiteral("{\"id\":\"a\"");
    SpUtil::putString(PrefKeys::ticketPrinterConfigrations, damaged);
    EXPECT_TRUE(PrinterConfigurationHandler::queryConfigurations().isEmpty());

    PrinterConfigurationHandler::saveConfiguration(printer("n", TicketPointType::cashier));
    EXPECT_EQ(SpUtil::getString(PrefKeys::ticketPrinterConfigrationsDamaged), damaged);
    EXPECT_EQ(ids(PrinterConfigurationHandler::queryConfigurations()), QStringList{"n"});
}

TEST_F(ConfigStore, EntryWithUnknownEnumIsSkippedAndKept)
{
    // "serial" is no known printer type, so the first entry cannot be read, while the second still
    // can.
    const QString text = QStringLiteral(R"([{"id":"bad","printerType":"serial"},{"id":"ok","status":"enable"}])");
    SpUtil::putString(PrefKeys::ticketPrinterConfigrations, text);
    EXPECT_EQ(ids(PrinterConfigurationHandler::queryEnableConfigurations()), QStringList{"ok"});
    // Rewriting the list would lose the unreadable entry, so the whole earlier text, both entries
    // included, is first copied to the damaged key.
    PrinterConfigurationHandler::deleteConfiguration("ok");
    EXPECT_EQ(SpUtil::getString(PrefKeys::ticketPrinterConfigrationsDamaged), text);
}

TEST_F(ConfigStore, CopyCountRows)
{
    TicketPrintCountBean counts;
    counts.offlineOrderCount = 1;
    counts.networkOrderCount = 3;

    // The kitchen list has no row 1, the index networkOrderCount carries further down, although
    // that count is 3 here.
    const auto kitchen = CommonHandler::getPrintCountList(counts, true);
    QList<qint64> kitchenIndexes;
    for (const auto& row : kitchen)
        kitchenIndexes << row.index.value_or(-1);
    EXPECT_EQ(kitchenIndexes, (QList<qint64>{0, 2, 5, 6, 7, 8, 9}));
    EXPECT_EQ(kitchen[0].status, true);
    // Position and index differ: kitchen[1] is the row with index 2, whose count was not set, so
    // it is off.
    EXPECT_EQ(kitchen[1].status, false);

    // Without any counts the cashier still gets all eleven rows. Row 2 comes before row 1, so the
    // index names a row and does not give its place.
    const auto cashier = CommonHandler::getPrintCountList(std::nullopt, false);
    QList<qint64> cashierIndexes;
    for (const auto& row : cashier)
        cashierIndexes << row.index.value_or(-1);
    EXPECT_EQ(cashierIndexes, (QList<qint64>{0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10}));

    auto c = printer("a", TicketPointType::cashier);
    c.printCountBean = TicketPrintCountBean{};
    c.printCountBean->returnOrderCount = 2;
    c.printCountBean->handoverCount = 1;
    // Only counts above zero give a row, so the two values set above yield exactly two items, each
    // with its index, field name, title and count.
    EXPECT_EQ(CommonHandler::getPrintCountListFromConfiguration(c),
              (QList<PrintCountItem>{PrintCountItem::create(2, "returnOrderCount", "Refund form", 2),
                                     PrintCountItem::create(3, "handoverCount", "change shifts", 1)}));

    // The item list replaces all earlier counts: a field it does not mention becomes 0, so the
    // handover count of 1 is lost and the pre-payment count reads 0.
    CommonHandler::updateConfigurationPrintCount(c.printCountBean, {});
    EXPECT_EQ(c.printCountBean->handoverCount, 0);
    EXPECT_EQ(c.printCountBean->prePaymentCount, 0);
    // The title is empty here and the count still reaches its field, so the update does not depend
    // on the translated text.
    CommonHandler::updateConfigurationPrintCount(c.printCountBean,
                                                 {PrintCountItem::create(1, "networkOrderCount", "", 4)});
    EXPECT_EQ(c.printCountBean->networkOrderCount, 4);
}

TEST_F(ConfigStore, PrinterThatPrintsNothing)
{
    auto kitchen = printer("k", TicketPointType::kitchen);
    // Network orders are the only count set, and the kitchen has no row for them. The same bean
    // therefore prints nothing in a kitchen but two copies at a cashier.
    kitchen.printCountBean->networkOrderCount = 2;
    auto cashier = kitchen;
    cashier.ticketPointType = TicketPointType::cashier;
    auto bare = kitchen;
    // A printer without a count bean is treated like one whose counts are all zero.
    bare.printCountBean.reset();
    auto restaurant = kitchen;
    restaurant.ticketPointType = TicketPointType::restaurant;

    EXPECT_TRUE(CommonHandler::checkPrintCountSettingIsEmpty(kitchen));
    EXPECT_FALSE(CommonHandler::checkPrintCountSettingIsEmpty(cashier));
    EXPECT_TRUE(CommonHandler::checkPrintCountSettingIsEmpty(bare));
    EXPECT_FALSE(CommonHandler::checkPrintCountSettingIsEmpty(restaurant));
    EXPECT_EQ(CommonHandler::formatConfigurationPrinterType(cashier), "network  58mm");
}
