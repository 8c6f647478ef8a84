// The shop's ticket layout: fetched from the back office, merged into line switches.
#include "printing/ticket/PrintFeedback.h"
#include "printing/ticket/TicketTemplateConfigurationService.h"

#include "http/HttpManager.h"
#include "languagepack/Messages.h"
#include "support/BackOfficeStub.h"
#include "utils/SpUtil.h"

#include <QCoroTask>

#include <gtest/gtest.h>

namespace {

// Runs the layout service against a stubbed back office and asks it which ticket lines print. The
// fixture stores a shop id, fixes the message language, points the HTTP layer at the stub and
// collects toasts. Two tests queue JSON answers, run the query and check switches, ad texts and
// toasts. The last one leaves HTTP out and passes both lists through the setters, then merges
// them. The stub must be started before its address is given to the HTTP layer.
class TemplateConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SpUtil::init());
        SpUtil::putInt("shopId", 77);
        // The expected toasts are Chinese texts, so the language must not depend on the machine
        // running the tests.
        Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
        ASSERT_TRUE(stub.start());
        ASSERT_TRUE(HttpManager::instance().init(stub.baseUrl()));
        PrintFeedback::setToastHandler([this](const QString& t) { toasts << t; });
    }
    // The handler captures this fixture, so it is removed before the fixture is destroyed.
    void TearDown() override { PrintFeedback::setToastHandler(nullptr); }

    BackOfficeStub stub;
    QStringList toasts;
};

// Wraps data in a successful answer, marked by code 0. The failure case builds its answer by hand,
// with code 500 and its text under "message".
Json envelope(const Json& data)
{
    return Json{{"code", 0}, {"msg", "ok"}, {"data", data}};
}

} // namespace

TEST_F(TemplateConfig, QueryMergesTemplatesIntoLineSwitches)
{
    // Type 1 is the hand-over ticket and type 3 the sale ticket. The sale detail leaves out id 2
    // and holds an "x" between two valid ids.
    stub.onJson("GET", "EsShopTicketTemplate/list", envelope(Json::parse(R"([
        {"id":1,"type":1,"detail":"23,44"},
        {"id":2,"type":3,"detail":"1,3,x,4","headmsg":"[\"{\\\"value\\\":\\\"hi\\\"}\"]","tailmsg":null}])")));
    // The statuses run against the detail on purpose: id 2 has status 1 but is not listed, while
    // the listed ids have status 0. After the merge the detail decides, so id 2 is off and the
    // listed ones are on.
    stub.onJson("GET", "EsTicketDetail/list", envelope(Json::parse(R"([
        {"id":1,"type":3,"status":0},{"id":2,"type":3,"status":1},{"id":3,"type":3,"status":0},
        {"id":4,"type":3,"status":0},{"id":42,"type":1,"status":0},{"id":23,"type":1,"status":0}])")));

    TicketTemplateConfigurationService service;
    QCoro::waitFor(service.doQuery());

    const auto templateRequests = stub.requests("EsShopTicketTemplate/list");
    ASSERT_EQ(templateRequests.size(), 1);
    EXPECT_EQ(templateRequests[0].query.queryItemValue("shopId"), "77");
    EXPECT_EQ(templateRequests[0].query.queryItemValue("type"), "2");
    ASSERT_EQ(stub.requests("EsTicketDetail/list").size(), 1);

    // A detail entry that is not a number is skipped; the rest still counts.
    EXPECT_TRUE(service.checkSaleTicketPrint(SaleTicketAttr::TYPE_HEADER_AD));
    EXPECT_TRUE(service.checkSaleTicketPrint(SaleTicketAttr::TYPE_SHOP_NAME));
    EXPECT_TRUE(service.checkSaleTicketPrint(SaleTicketAttr::TYPE_GOODS_INFO));
    EXPECT_FALSE(service.checkSaleTicketPrint(SaleTicketAttr::TYPE_FOOTER_AD));
    // The old reserve-amount id 42 answers for 44.
    EXPECT_TRUE(service.checkHandOverTicketPrint(HandOverTicketAttr::TYPE_RESERVE_AMOUNT));
    EXPECT_TRUE(service.checkHandOverTicketPrint(HandOverTicketAttr::TYPE_CASHIER));
    EXPECT_EQ(service.getTopAdText(), R"(["{\"value\":\"hi\"}"])");
    // The template's tailmsg is null, which reads as an empty text.
    EXPECT_EQ(service.getBottomAdText(), "");
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(TemplateConfig, EmptyDetailKeepsServerStatusesAndFailuresAreToasted)
{
    // An empty detail lists nothing, so the merge leaves the statuses alone and status 1 of id 2
    // counts as on. The template also has no headmsg, which must read as an empty text.
    stub.onJson("GET", "EsShopTicketTemplate/list", envelope(Json::parse(R"([{"type":3,"detail":""}])")));
    stub.onJson("GET", "EsTicketDetail/list", envelope(Json::parse(R"([{"id":2,"type":3,"status":1}])")));
    TicketTemplateConfigurationService service;
    QCoro::waitFor(service.doQuery());
    EXPECT_TRUE(service.checkSaleTicketPrint(SaleTicketAttr::TYPE_FOOTER_AD));
    EXPECT_EQ(service.getTopAdText(), "");

    // Both requests fail: with no sale template the whole sale ticket prints rather than a
    // blank one, the hand-over lines are off, and the server's message is shown.
    stub.onJson("GET", "EsTicketDetail/list", Json{{"code", 500}, {"message", "维护中"}, {"data", nullptr}});
    // Code 0 is not enough: an object where a list is expected counts as a failure too. It brings
    // no error text of its own, so the general message is shown for it.
    stub.onJson("GET", "EsShopTicketTemplate/list", envelope(Json::object()));
    // A new service, so that nothing merged by the first query can answer here.
    TicketTemplateConfigurationService fresh;
    QCoro::waitFor(fresh.doQuery());
    EXPECT_TRUE(fresh.checkSaleTicketPrint(SaleTicketAttr::TYPE_FOOTER_AD));
    EXPECT_FALSE(fresh.checkHandOverTicketPrint(HandOverTicketAttr::TYPE_CASHIER));
    // The whole list is compared, so the first query must have raised no toast, and the template
    // failure comes before the attribute failure.
    EXPECT_EQ(toasts, (QStringList{QStringLiteral("请求失败"), QStringLiteral("维护中")}));
}

// A shop with no sale-ticket template prints every sale line; one that has it follows it,
// even when it leaves a line off.
TEST_F(TemplateConfig, OnlyASaleTemplateTurnsSaleLinesOff)
{
    // All attributes have status 0, so a line that prints does so through a template or through
    // the rule for a missing sale template.
    const Json attributes = Json::parse(R"([{"id":3,"type":3,"status":0},{"id":4,"type":3,"status":0},
        {"id":23,"type":1,"status":0}])");
    struct Case {
        const char* templates;
        bool shopName, goods, cashier;
    };
    // With no templates the sale lines print and the cashier line does not. A hand-over template
    // listing 23 adds the cashier line and leaves the sale lines on. A sale template listing only
    // 4 keeps the goods and drops the shop name, id 3.
    for (const Case& c : {Case{"[]", true, true, false}, Case{R"([{"type":1,"detail":"23"}])", true, true, true},
                          Case{R"([{"type":3,"detail":"4"}])", false, true, false}}) {
        TicketTemplateConfigurationService service;
        service.setTemplates(Json::parse(c.templates));
        service.setAttributes(attributes);
        service.merge();
        EXPECT_EQ(service.checkSaleTicketPrint(SaleTicketAttr::TYPE_SHOP_NAME), c.shopName) << c.templates;
        EXPECT_EQ(service.checkSaleTicketPrint(SaleTicketAttr::TYPE_GOODS_INFO), c.goods) << c.templates;
        EXPECT_EQ(service.checkHandOverTicketPrint(HandOverTicketAttr::TYPE_CASHIER), c.cashier) << c.templates;
    }
}
