// JSON form of the printer configuration and print-job records.
#include "models/print/KitchenTicketParam.h"
#include "models/print/TicketAttrBean.h"
#include "models/print/TicketPrinterConfiguration.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

// Reads a printer configuration from JSON, checks the typed fields, then writes it out and reads
// it again. The input mixes in whole numbers written as 1155.0, nulls and a partly filled count
// record.
TEST(PrintRecords, ConfigurationRoundTripsWithEnumsAndCounts)
{
    const Json in = Json::parse(R"({"id":"1700000000001000","name":"Front","printerType":"usb",
        "bluetoothMacAddress":null,"bluetoothDeviceType":"lowPower","ticketPaperWidth":"mm80","status":"disable",
        "usbVendorId":1155.0,"usbProductId":22304,"deviceName":"POS-80","relationMoneyBox":true,
        "ticketPointType":"kitchen","printCountBean":{"offlineOrderCount":2,"returnOrderCount":1.0},
        "printGoodtype":2,"goddsType":[3,4.0],"goddsIds":null,"printWay":null,"ipAddress":"10.0.0.9"})");
    const auto c = fromJson<TicketPrinterConfiguration>(in);
    // The fields below are reached through the optional, so a failed read has to stop the test
    // here.
    ASSERT_TRUE(c);
    EXPECT_EQ(c->printerType, PrinterType::usb);
    EXPECT_EQ(c->bluetoothDeviceType, BluetoothDeviceType::lowPower);
    EXPECT_EQ(c->usbVendorId, 1155);
    EXPECT_EQ(c->printCountBean->returnOrderCount, 1);
    // A count missing from the input stays unset and does not become 0.
    EXPECT_FALSE(c->printCountBean->handoverCount);
    EXPECT_EQ(c->goddsType, (std::vector<qint64>{3, 4}));

    const Json out = toJson(*c);
    // Null fields such as goddsIds and printWay are written out too, so the record keeps its 18
    // keys. The count record likewise grows from the 2 keys read to 11.
    EXPECT_EQ(out.size(), 18u);
    // Sorted keys would start with "bluetoothDeviceType", so this holds just while the output
    // keeps the order in which fields are written.
    EXPECT_EQ(out.begin().key(), "id");
    EXPECT_EQ(out["usbVendorId"], 1155);
    EXPECT_EQ(out["printCountBean"].size(), 11u);
    EXPECT_EQ(fromJson<TicketPrinterConfiguration>(out), c);
}

TEST(PrintRecords, ConfigurationRejectsUnknownEnumName)
{
    // One bad enum value fails the whole record; the field is not quietly left unset. A number in
    // place of the name fails in the same way.
    EXPECT_FALSE(fromJson<TicketPrinterConfiguration>(Json::parse(R"({"printerType":"serial"})")));
    EXPECT_FALSE(fromJson<TicketPrinterConfiguration>(Json::parse(R"({"status":1})")));
}

TEST(PrintRecords, KitchenJobCopyKeepsAddOnLineAndReadRules)
{
    KitchenTicketParam job;
    // A job made in code needs printing by default. The last check of this test shows that a job
    // read from JSON without the key does not get that default.
    EXPECT_EQ(job.isNeedPrint, true);
    job.orderNo = "P1";
    job.type = 1;
    job.orderSource = 2;
    TicketPrintGoodsInfoBean line;
    line.goodsName = "面";
    line.goodsId = 7;
    line.chargingData = std::make_shared<TicketPrintGoodsInfoBean>();
    line.chargingData->goodsName = "加蛋 x1";
    // Both entries point to the same add-on object, so the copy has to cope with shared add-ons.
    job.commodities = std::vector<TicketPrintGoodsInfoBean>{line, line};

    const KitchenTicketParam copy = copyOf(job);
    EXPECT_EQ(toJson(copy), toJson(job));
    ASSERT_TRUE(copy.commodities && copy.commodities->at(1).chargingData);
    EXPECT_EQ(copy.commodities->at(1).chargingData->goodsName, "加蛋 x1");
    EXPECT_EQ(toJson(job).size(), 21u);

    // orderSource refuses 1.0, whereas type accepts 3.0 below: the two whole-number fields follow
    // different read rules.
    EXPECT_FALSE(fromJson<KitchenTicketParam>(Json::parse(R"({"orderSource":1.0})")));
    const auto read = fromJson<KitchenTicketParam>(Json::parse(R"({"orderSource":1,"type":3.0})"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->orderSource, 1);
    EXPECT_EQ(read->type, 3);
    EXPECT_FALSE(read->isNeedPrint);
}

TEST(PrintRecords, TicketAttributeTakesAnyNumber)
{
    const auto a = fromJson<TicketAttrBean>(Json::parse(R"({"id":4,"type":3,"status":1.0,"ticketName":"goods"})"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 1);
    // Any JSON number will do for status, but digits inside a string are refused.
    EXPECT_FALSE(fromJson<TicketAttrBean>(Json::parse(R"({"status":"1"})")));
}
