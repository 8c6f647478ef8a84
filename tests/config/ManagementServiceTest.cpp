/*
 * Runs the configuration services against a stubbed back office: a test scripts a reply with ok or
 * fail, waits for the service's coroutine, then checks what the service kept and what it sent. A
 * later script for the same path takes over from the earlier one, so the order of these calls
 * matters. The mobile payment test fills its bean by hand and sends nothing. TasteHandler is a
 * shared instance, so its test starts by emptying the list.
 */
#include "ConfigFixture.h"

#include "routes/common/ManagementService.h"
#include "routes/common/MobilePayConfigurationService.h"
#include "routes/common/NumberPlateService.h"
#include "routes/common/TasteHandler.h"

namespace {

TEST_F(ConfigTest, CurrencySymbolFollowsTheCurrencyList)
{
    EXPECT_EQ(ManagementService::getCurrencyUnit(), "¥");
    // The yen sign is the fallback, and a null string in the preference has to give it just as a
    // missing one does.
    SpUtil::putString("appSettingCurrencyUnit", QString());
    EXPECT_EQ(ManagementService::getCurrencyUnit(), "¥");

    // The id from this reply picks the entry in the currency list. Three entries share id 3 and
    // the middle one, S$, is expected, so neither the first nor the last match decides; RM belongs
    // to id 2 and is passed over.
    ok("POST", "CommConfigManage/getConfigManage", {{"currencyId", 3}});
    ok("GET", "EsShopSettings/getCurrencyList",
       Json::array({{{"id", 2}, {"name", "RM"}},
                    {{"id", 3}, {"name", ""}},
                    {{"id", 3}, {"name", "S$"}},
                    {{"id", 3}, {"name", "US$"}}}));
    QCoro::waitFor(ManagementService::doQueryCommConfiguration());
    EXPECT_EQ(ManagementService::getCurrencyUnit(), "S$");
    EXPECT_EQ(stub.requests("EsShopSettings/getCurrencyList").first().query.queryItemValue("shopId"), "7");

    // No currency id: no currency request, the symbol stays.
    stub.clear();
    ok("POST", "CommConfigManage/getConfigManage", {{"currencyId", nullptr}});
    QCoro::waitFor(ManagementService::doQueryCommConfiguration());
    // Zero holds because stub.clear() also dropped the currency request recorded by the first
    // query.
    EXPECT_EQ(count("EsShopSettings/getCurrencyList"), 0);
    EXPECT_EQ(ManagementService::getCurrencyUnit(), "S$");

    // A failing configuration request skips the currency step.
    stub.clear();
    fail("POST", "CommConfigManage/getConfigManage");
    QCoro::waitFor(ManagementService::doQueryCommConfiguration());
    EXPECT_EQ(count("EsShopSettings/getCurrencyList"), 0);
}

TEST(MobilePayConfigurationService, CanUseMobilePay)
{
    struct Case {
        std::optional<bool> flag;
        QString wechat;
        QString alipay;
        std::optional<qint64> shopCodeFlag;
        bool expected;
    };
    // The first two rows differ only in shopCodeFlag, 1 against 0, and that turns the answer. In
    // the last row the payment flag alone is enough, although shopCodeFlag is 0.
    const Case cases[] = {
        {false, "", "https://pay/a", 1, true},
        {false, "", "https://pay/a", 0, false},
        {false, "", "", 1, false},
        {true, "", "", 0, true},
    };
    for (const Case& c : cases) {
        // A new service for each row, or the check for the unloaded state would see the row
        // before.
        MobilePayConfigurationService service;
        EXPECT_FALSE(service.canUseMobilePay()); // nothing loaded
        MobilePayConfigurationBean config;
        config.mobilePaymentFlag = c.flag;
        config.wechatQRCodeUrl = c.wechat;
        config.alipayQRCodeUrl = c.alipay;
        config.shopCodeFlag = c.shopCodeFlag;
        service.mobilePayConfiguration = config;
        EXPECT_EQ(service.canUseMobilePay(), c.expected);
    }
}

TEST_F(ConfigTest, NumberPlateAnswersAndDiscountAuthority)
{
    NumberPlateService plates;
    ok("GET", "EsShopSettings/getShopNumberPlateStatus", nullptr);
    // A null answer is no configuration, and it leaves statusVersion at 0.
    EXPECT_EQ(QCoro::waitFor(plates.queryConfiguration()), std::nullopt);
    EXPECT_EQ(plates.statusVersion(), 0);

    ok("PUT", "EsShopSettings/generateShopNumberPlate", "A012");
    EXPECT_EQ(QCoro::waitFor(plates.autoGenerateNumberPlate()), QString("A012"));
    EXPECT_EQ(stub.requests("EsShopSettings/generateShopNumberPlate").first().query.queryItemValue("shopId"), "7");

    MobilePayConfigurationService pay;
    ok("POST", "EsShopEmployee/getEmployeeInfoByUserName", {{"id", 9}, {"isBoss", true}});
    const auto boss = QCoro::waitFor(pay.queryMaxDiscount("boss", "s3cret"));
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->isBoss, true);
    // The password goes in the body, never in the address.
    const auto sent = stub.requests("EsShopEmployee/getEmployeeInfoByUserName").first();
    // value() gives the empty default when the key is missing, so an absent field shows as a
    // failed comparison and not as an exception.
    EXPECT_EQ(sent.json().value("password", std::string()), "s3cret");
    EXPECT_EQ(sent.json().value("userName", std::string()), "boss");
    EXPECT_FALSE(sent.rawPath.contains("s3cret"));
    EXPECT_TRUE(sent.rawQuery.isEmpty());
    ok("POST", "EsShopEmployee/getEmployeeInfoByUserName", nullptr);
    EXPECT_EQ(QCoro::waitFor(pay.queryMaxDiscount("boss", "s3cret")), std::nullopt);
}

TEST_F(ConfigTest, TasteCacheKeepsItsListOnFailure)
{
    auto& tastes = TasteHandler::getInstance();
    tastes.tasteList.clear();
    EXPECT_EQ(tastes.getTasteNameById(4), QString()); // empty cache

    ok("GET", "CommUniqueProperty/list",
       {{"list",
         Json::array({{{"id", 4}, {"propertyName", "Mild"}},
                      {{"id", 4}, {"propertyName", "No onion"}},
                      {{"id", 9}, {"propertyName", "Spicy"}}})}});
    QCoro::waitFor(tastes.doQueryAsync());
    EXPECT_EQ(tastes.getTasteNameById(4), QString("No onion")); // the last one wins
    // An unknown id in a filled cache gives nullopt, while the empty cache above gave an empty
    // string; callers meet both.
    EXPECT_EQ(tastes.getTasteNameById(5), std::nullopt);

    fail("GET", "CommUniqueProperty/list");
    QCoro::waitFor(tastes.doQueryAsync());
    // All three entries are still there, the repeated id 4 included: duplicates stay in the list.
    EXPECT_EQ(tastes.tasteList.size(), 3u);

    // A successful null answer is not a failure: it replaces the list with an empty one.
    ok("GET", "CommUniqueProperty/list", nullptr);
    QCoro::waitFor(tastes.doQueryAsync());
    EXPECT_TRUE(tastes.tasteList.empty());

    EXPECT_EQ(TasteHandler::getTasteIdsString(std::vector<qint64>{4, 9}), QString("4,9"));
    EXPECT_EQ(TasteHandler::getTasteIdsString(std::vector<qint64>{}), std::nullopt);
    // The part that is no number becomes 0 and is not dropped, so three parts still give three
    // ids.
    EXPECT_EQ(TasteHandler::getTasteIds(QString("4,x,9")), (std::vector<qint64>{4, 0, 9}));
    EXPECT_TRUE(TasteHandler::getTasteIds(QString()).empty());
}

} // namespace
