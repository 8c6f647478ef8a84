// The demo back office's ticket set-up and tax switch: shop 101 charges taxes, 102 does not,
// and the ticket templates switch every line of the sale and hand-over tickets on.
#include "support/DemoFixture.h"

#include "printing/ticket/TicketTemplateConfigurationService.h"

namespace {

// Checks the shop settings the demo back office serves for taxes and tickets. One test reads the
// tax switch of two shops and saves a sale to see the tax returned on its line. The other loads
// templates and attributes into the program's own template service, merges them and asks it which
// lines print. Using that service shows that the served data works in the form the tickets read
// it.
class DemoTicketSetup : public DemoFixture { };

TEST_F(DemoTicketSetup, ShopOneOhOneChargesTaxesAndOneOhTwoDoesNot)
{
    for (const auto& [shop, taxed] : {std::pair{101, true}, std::pair{102, false}}) {
        const auto reply = call("POST", QStringLiteral("CommConfigManage/getConfigManage"), {}, Json{{"shopId", shop}});
        // The default is the opposite of the expected value, so a reply without the field fails
        // for both shops.
        EXPECT_EQ(reply.body["data"].value("isRate", !taxed), taxed) << shop;
        EXPECT_EQ(reply.body["data"].value("isOpen", false), true) << shop;
    }

    // A saved sale's taxed line carries its tax, as the receipts and the reprint read it (a sale
    // charged without taxes keeps its lines untaxed).
    const Json line{{"commodityId", 1002}, {"name", "Caffe latte"}, {"count", 2.0},
                    {"price", 22.0},       {"discountPrice", 22.0}, {"commodityType", 1}};
    // Two at 22.00 make 44.00, the tax of 6 percent is 2.64, and the total is 46.64. The line
    // itself is sent without tax, so what comes back on it was worked out by the back office.
    const auto saved = call("POST", QStringLiteral("OrderOffline/save"), {},
                            Json{{"shopId", 101},
                                 {"macNo", "bWFj"},
                                 {"createTime", "2026-12-15 10:00:00"},
                                 {"totalPrice", 46.64},
                                 {"paidAmount", 46.64},
                                 {"rateAmount", 2.64},
                                 {"payWay", 1},
                                 {"detailList", Json::array({line})}});
    const Json& taxes = saved.body["data"]["detailList"][0]["taxList"];
    // Stops the test here if there is no tax entry, since the checks below read the first one.
    ASSERT_EQ(taxes.size(), 1u) << saved.body.dump();
    EXPECT_EQ(taxes[0]["name"], "VAT");
    EXPECT_EQ(taxes[0]["commodityRate"], 2);
    EXPECT_DOUBLE_EQ(taxes[0]["rateAmount"].get<double>(), 2.64);
    EXPECT_DOUBLE_EQ(saved.body["data"]["detailList"][0]["rateAmount"].get<double>(), 2.64);
}

TEST_F(DemoTicketSetup, TemplatesSwitchEveryTicketLineOn)
{
    DemoBackOffice::Query shop;
    shop.insert(QStringLiteral("shopId"), QStringLiteral("101"));
    shop.insert(QStringLiteral("type"), QStringLiteral("2"));
    TicketTemplateConfigurationService service;
    ASSERT_TRUE(service.setTemplates(call("GET", QStringLiteral("EsShopTicketTemplate/list"), shop).body["data"]));
    ASSERT_TRUE(service.setAttributes(call("GET", QStringLiteral("EsTicketDetail/list"), shop).body["data"]));
    // Merging comes after both lists are set and before the checks, as it brings templates and
    // attributes together.
    service.merge();
    std::set<qint64> types;
    // A template without a type is entered as 0, which would break the comparison with 1 and 3.
    for (const TicketTemplateConfigBean& t : service.templates())
        types.insert(t.type.value_or(0));
    EXPECT_EQ(types, (std::set<qint64>{1, 3}));
    // Every attribute has to be on; the id in the message tells which one is not.
    for (const TicketAttrBean& a : service.attributes())
        EXPECT_EQ(a.status, 1) << a.id.value_or(0);
    // Goods and member lines of the sale ticket and two amounts of the hand-over ticket stand as
    // samples, asked for the way printing asks.
    EXPECT_TRUE(service.checkSaleTicketPrint(SaleTicketAttr::TYPE_GOODS_INFO));
    EXPECT_TRUE(service.checkSaleTicketPrint(SaleTicketAttr::TYPE_MEMBER_RECHARGE_GIVE_AMOUNT));
    EXPECT_TRUE(service.checkHandOverTicketPrint(HandOverTicketAttr::TYPE_RESERVE_AMOUNT));
    EXPECT_TRUE(service.checkHandOverTicketPrint(HandOverTicketAttr::TYPE_CARD_PAY_AMOUNT));
    EXPECT_TRUE(service.getTopAdText().contains(QStringLiteral("Welcome to Korvane Coffee")));
    EXPECT_TRUE(service.getBottomAdText().contains(QStringLiteral("Free Wi-Fi")));
}

} // namespace
