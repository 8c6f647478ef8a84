/*
 * Runs the controller's whole configuration load against stubbed HTTP answers and checks which
 * requests go out, what the services hold afterwards, and when the finish callback and the loading
 * overlay change. A test first registers its answers, then starts queryConfiguration() and turns
 * the event loop until the load is over. The answers end up in the cashier, number plate, mobile
 * pay and taste services and in the stored shop names. Some hooks are set on objects that outlive
 * a test, so they are removed at its end.
 */
#include "ConfigFixture.h"

#include "routes/common/CashierConfigurationService.h"
#include "routes/common/GlobalController.h"
#include "routes/common/PettyCashService.h"
#include "routes/common/TasteHandler.h"

#include <QStringList>

namespace {

// The tax list and the ticket details are not in this list, because each depends on an earlier
// step: taxes are asked for only when the common configuration turns isRate on, and details follow
// the template list.
const QStringList kEightPaths = {
    "EsShopSettings/getShopNumberPlateStatus",
    "EsShopSettings/getByShopId",
    "EsShopEmployee/getEmployeeInfo",
    "EsShopButton/list",
    "CommConfigManage/getConfigManage",
    "EsShopTicketTemplate/list",
    "CommUniqueProperty/list",
    "EsShop/find/7",
};

// The ticket template load as the printing code does it: two requests in turn.
QCoro::Task<> loadTicketTemplates(Json templateParams, Json detailParams)
{
    // Each request has its own try block, so a failed template list does not prevent the detail
    // request, and no exception leaves the load.
    try {
        co_await HttpManager::instance().getAsync("EsShopTicketTemplate/list", templateParams);
    } catch (...) {
    }
    try {
        co_await HttpManager::instance().getAsync("EsTicketDetail/list", detailParams);
    } catch (...) {
    }
}

class ConfigurationLoadTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        // The factory returns a function, and calling that function starts the two requests.
        GlobalController::setTicketTemplateServiceFactory([] {
            return GlobalController::Load([] {
                // The parameters are temporaries; the coroutine takes them by value, so they stay
                // alive in its frame while it waits.
                return loadTicketTemplates(Json{{"shopId", 7}, {"type", 2}}, Json{{"type", 2}});
            });
        });
        controller.init();
        // The global pointer refers to a member of this fixture. The base TearDown() clears it
        // before the member is destroyed.
        GlobalController::setCurrent(&controller);
    }
    void TearDown() override
    {
        GlobalController::setTicketTemplateServiceFactory({});
        ConfigTest::TearDown();
    }

    // Registers a success for every request, leaving only the button list and the common
    // configuration to the test. The tax answer is registered even for tests that expect no tax
    // request, so there a count of zero comes from the load itself.
    void answerAll(const Json& buttons, const Json& common)
    {
        ok("GET", "EsShopSettings/getShopNumberPlateStatus", {{"enableNumberPlate", true}, {"numberPlateType", 1}});
        ok("GET", "EsShopSettings/getByShopId",
           {{"mobilePaymentFlag", false},
            {"wechatQRCodeUrl", ""},
            {"alipayQRCodeUrl", "https://pay/a"},
            {"shopCodeFlag", 1}});
        ok("GET", "EsShopEmployee/getEmployeeInfo", {{"id", 3}, {"maxDiscount", 80.0}, {"isBoss", false}});
        ok("GET", "EsShopButton/list", buttons);
        ok("POST", "CommConfigManage/getConfigManage", common);
        ok("GET", "EsShopTax/list",
           Json::array({{{"id", 1}, {"rateType", 1}, {"rate", 5.0}}, {{"id", 2}, {"rateType", 2}, {"rate", 6.0}}}));
        ok("GET", "EsShopTicketTemplate/list", Json::array());
        ok("GET", "EsTicketDetail/list", Json::array());
        // The taste entries sit in an inner "list", unlike the plain arrays of buttons and taxes.
        ok("GET", "CommUniqueProperty/list", {{"list", Json::array({{{"id", 4}, {"propertyName", "No onion"}}})}});
        ok("GET", "EsShop/find/7", {{"id", 7}, {"name", "Corner Shop"}, {"short_name", "Corner"}});
    }

    // Runs the load; records the overlay and what had been asked when onDone ran.
    void load()
    {
        CommonLoadingProxy proxy([this] { overlay << "show"; }, [this] { overlay << "hide"; });
        // The paths are copied inside the callback, so a request sent only after completion would
        // be missing from pathsAtDone.
        controller.queryConfiguration(proxy, [this] {
            ++done;
            for (const auto& r : stub.requests())
                pathsAtDone << r.path;
        });
        ASSERT_TRUE(testutil::waitUntil([this] { return done > 0; }, 15000));
        // The overlay may be hidden after the callback has run. Waiting here also keeps the local
        // proxy alive until then; an overlay that was never shown ends the wait at once.
        testutil::waitUntil([this] { return overlay.isEmpty() || overlay.last() == "hide"; });
    }

    CashierConfigurationService& cashier() { return *controller.cashierConfigurationService(); }

    GlobalController controller;
    QStringList overlay;
    QStringList pathsAtDone;
    int done = 0;
};

TEST_F(ConfigurationLoadTest, EightRequestsSetTheSwitches)
{
    // Mark 12 appears twice with opposite states to show which entry counts. The common
    // configuration leaves out callingType to show its default.
    answerAll(
        Json::array({{{"mark", 12}, {"status", 0}},
                     {{"mark", 12}, {"status", 1}},
                     {{"mark", 15}, {"status", 1}},
                     {{"mark", 19}, {"status", 1}},
                     {{"mark", 21}, {"status", 1}}}),
        {{"isRate", true}, {"isDiscount", true}, {"isOpen", true}, {"isCalling", true}, {"isOriginRefund", false}});
    bool openSeen = false;
    // Connected before the load, because the signal is sent when the value changes from its
    // initial false.
    QObject::connect(&cashier(), &CashierConfigurationService::isOpenChanged, [&](bool v) { openSeen = v; });
    load();

    EXPECT_EQ(done, 1);
    for (const QString& path : kEightPaths)
        EXPECT_EQ(count(path), 1) << path.toStdString();
    // Asked once as well, as the second step of the ticket template load.
    EXPECT_EQ(count("EsTicketDetail/list"), 1);
    // The order taxes are part of the wait: asked before onDone ran.
    EXPECT_TRUE(pathsAtDone.contains("EsShopTax/list"));
    EXPECT_EQ(overlay, QStringList({"show", "hide"}));

    EXPECT_EQ(stub.requests("EsShopEmployee/getEmployeeInfo").first().query.queryItemValue("userId"), "5");
    EXPECT_EQ(stub.requests("EsShopButton/list").first().query.queryItemValue("shopId"), "7");
    const auto taste = stub.requests("CommUniqueProperty/list").first().query;
    EXPECT_EQ(taste.queryItemValue("page"), "1");
    EXPECT_EQ(taste.queryItemValue("size"), "9999");

    EXPECT_FALSE(cashier().enableDaogou()); // the first mark 12 decides
    EXPECT_TRUE(cashier().enableAddGoods());
    EXPECT_TRUE(cashier().pettyCashSwitch);
    EXPECT_TRUE(cashier().moLingSwitch);
    EXPECT_FALSE(cashier().inventoryQuerySwitch);
    EXPECT_FALSE(cashier().manualCloseSwitch);
    EXPECT_TRUE(cashier().isRate);
    EXPECT_TRUE(cashier().isDiscount);
    EXPECT_TRUE(cashier().isOpen());
    EXPECT_TRUE(openSeen);
    EXPECT_TRUE(cashier().isCalling());
    EXPECT_EQ(cashier().callingType, 1); // absent key keeps the default
    // Two taxes were answered, with rateType 1 and 2; only the second, with rate 6.0, is kept.
    ASSERT_EQ(cashier().taxesConfigs.size(), 1u);
    EXPECT_EQ(cashier().taxesConfigs[0].rate, 6.0);

    // Goes from 0 to 1 with the one successful status answer; when the request fails, it stays at
    // 0.
    EXPECT_EQ(controller.numberPlateService()->statusVersion(), 1);
    EXPECT_TRUE(controller.numberPlateService()->numberPlateStatus->serverGeneratesPlate());
    // True although mobilePaymentFlag is false and the WeChat link is empty; the answer does hold
    // an Alipay link and a shopCodeFlag of 1.
    EXPECT_TRUE(controller.mobilePayConfigurationService()->canUseMobilePay());
    EXPECT_EQ(controller.mobilePayConfigurationService()->userEmployeeInfo->maxDiscount, 80.0);
    EXPECT_EQ(TasteHandler::getInstance().getTasteNameById(4), QString("No onion"));
    EXPECT_EQ(SpUtil::getString("shopName"), QString("Corner Shop"));
    EXPECT_EQ(SpUtil::getString("shopShortName"), QString("Corner"));
    EXPECT_EQ(CashierConfigurationService::getCacheInstance(), &cashier());
}

TEST_F(ConfigurationLoadTest, RateOffSendsNoTaxRequestAndCallingTypeIsRead)
{
    answerAll(Json::array(), {{"isRate", false}, {"callingType", 2}});
    load();
    // A tax answer is ready, so zero requests means that the load never asked.
    EXPECT_EQ(count("EsShopTax/list"), 0);
    EXPECT_TRUE(cashier().taxesConfigs.empty());
    EXPECT_EQ(cashier().callingType, 2);
    // With an empty button list, the switches that depend on marks stay off.
    EXPECT_FALSE(cashier().enableDaogou());
    EXPECT_FALSE(cashier().enableAddGoods());
    EXPECT_FALSE(cashier().pettyCashSwitch);
}

TEST_F(ConfigurationLoadTest, AllFailingStillCompletesAndHidesTheOverlay)
{
    // The tax list needs no failure here, since no common configuration arrives to turn isRate on.
    for (const char* path : {"EsShopSettings/getShopNumberPlateStatus", "EsShopSettings/getByShopId",
                             "EsShopEmployee/getEmployeeInfo", "EsShopButton/list", "EsShopTicketTemplate/list",
                             "EsTicketDetail/list", "CommUniqueProperty/list", "EsShop/find/7"})
        fail("GET", path);
    // Registered apart from the loop because this request is a POST.
    fail("POST", "CommConfigManage/getConfigManage");
    load();
    // Failed requests count as finished, so the callback still runs, and exactly once.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(overlay.last(), "hide");
    EXPECT_EQ(controller.numberPlateService()->statusVersion(), 0);
    EXPECT_FALSE(controller.mobilePayConfigurationService()->mobilePayConfiguration);
    EXPECT_FALSE(controller.mobilePayConfigurationService()->canUseMobilePay());
    EXPECT_FALSE(cashier().isOpen());
    // No configuration was read, so the default 1 stays.
    EXPECT_EQ(cashier().callingType, 1);
}

TEST_F(ConfigurationLoadTest, WrongKindInCommonConfigKeepsEarlierKeysAndSkipsTaxes)
{
    // isOpen is the number 1 where a bool is expected. Reading stops there: isRate and isDiscount
    // were already taken over, while isCalling after it keeps its false. The tax request is
    // skipped too, even though isRate is true.
    answerAll(Json::array(), {{"isRate", true}, {"isDiscount", true}, {"isOpen", 1}, {"isCalling", true}});
    load();
    EXPECT_TRUE(cashier().isRate);
    EXPECT_TRUE(cashier().isDiscount);
    EXPECT_FALSE(cashier().isOpen());
    EXPECT_FALSE(cashier().isCalling());
    EXPECT_EQ(count("EsShopTax/list"), 0);
}

TEST_F(ConfigurationLoadTest, PettyCashIsAskedAfterTheEightLoadsWhenMark15IsOn)
{
    answerAll(Json::array({{{"mark", 15}, {"status", 1}}}), {{"isRate", false}});
    // Marks the petty cash as not yet submitted; otherwise no dialog would be due.
    SpUtil::putBool("pettyCashSubmitStatus", false);
    QStringList asked;
    int drawerOpened = 0;
    // The service is a singleton and both hooks refer to locals of this test, so they are removed
    // at the end.
    PettyCashService::getInstance().setCashDrawerOpener([&] { ++drawerOpened; });
    // Replaces the dialog with a coroutine that notes which requests had gone out when it was
    // opened, then answers true, which counts as submitted.
    PettyCashService::getInstance().setDialogPresenter(
        [&](QWidget*, PettyCashMode type, qint64, std::function<void(double)>) -> QCoro::Task<std::optional<bool>> {
            for (const auto& r : stub.requests())
                asked << r.path;
            asked << QString("dialog %1").arg(int(type));
            co_return true;
        });

    CommonLoadingProxy proxy;
    // The task is started and not awaited, since the callback is not a coroutine.
    controller.queryConfiguration(proxy, [] { (void)PettyCashService::getInstance().showPettyCashDialog(); });
    // Waits for the dialog and not for the callback, because the dialog is what fills the list.
    ASSERT_TRUE(testutil::waitUntil([&] { return !asked.isEmpty(); }, 15000));
    for (const QString& path : kEightPaths)
        EXPECT_TRUE(asked.contains(path)) << path.toStdString();
    // The dialog comes after all the requests, opened with the mode whose number is 1.
    EXPECT_EQ(asked.last(), "dialog 1");
    EXPECT_EQ(drawerOpened, 1);
    EXPECT_EQ(SpUtil::getBool("pettyCashSubmitStatus", false), true);

    // Submitted once: not asked again in this login.
    asked.clear();
    // waitFor() turns the event loop until the task has finished, so an empty list means that the
    // dialog was skipped, not that it is still to come.
    QCoro::waitFor(PettyCashService::getInstance().showPettyCashDialog());
    EXPECT_TRUE(asked.isEmpty());
    PettyCashService::getInstance().setDialogPresenter({});
    PettyCashService::getInstance().setCashDrawerOpener({});
}

} // namespace
