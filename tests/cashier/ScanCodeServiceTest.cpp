/*
 * Drives scanned codes through their checks to one of the possible ends: goods handed to
 * onQueryResult, a toast, a dialog, or the opener of the payment screens. Most tests use scan(),
 * which waits for the end; those with a dialog start the coroutine themselves, because it cannot
 * end before the dialog is answered. The stub's recorded requests show which barcode was really
 * asked for. The opener is static and TearDown resets it, while results and the loading counters
 * belong to the fixture and add up over the scans of a test.
 */
#include "CashierFixture.h"
#include "support/JsonBuilders.h"

#include "routes/cashier/common/AddNewGoodsDialog.h"
#include "routes/cashier/common/CombinedGoodsDialog.h"
#include "routes/cashier/common/ScanCodeQueryCommodityService.h"
#include "support/RecordingCart.h"

namespace {

// As the tests use them, status 1 is on sale, 2 discontinued and 3 sold out, and type 3 is
// combined goods. The name is made from the id, so goods 21 is "Goods 21".
Json goods(qint64 id, const QString& barcode, qint64 status = 1, qint64 type = 1)
{
    return Json{{"id", id},
                {"name", "Goods " + std::to_string(id)},
                {"barcode", barcode.toStdString()},
                {"sellPrice", 3.5},
                {"type", type},
                {"goodsStatus", status}};
}

using testutil::page;

class ScanCodeServiceTest : public CashierTest {
protected:
    void SetUp() override
    {
        CashierTest::SetUp();
        ok("GET", "CommSpCommodity/appList", page(Json::array({goods(11, "6901234567892")})));
    }
    void TearDown() override
    {
        // The opener installed by a test captures that test's local variables, so it must not stay
        // behind for the next one.
        ScanCodeQueryCommodityService::setMobilePayFastCashierOpener({});
        CashierTest::TearDown();
    }

    ScanCodeQueryCommodityService* service(bool retail = true)
    {
        auto* s = new ScanCodeQueryCommodityService(&nav);
        // Payment codes are accepted on the retail page alone, so a service made with false stands
        // for another page.
        s->fastPaymentAllowed = retail;
        s->loadingProxy = CommonLoadingProxy([this] { ++loadingShown; }, [this] { ++loadingHidden; });
        s->onQueryResult = [this](const GoodsBean& g) { results.push_back(g); };
        return s;
    }

    // Runs one scan to its end.
    void scan(const QString& code, bool retail = true)
    {
        bool done = false;
        // The lambda captures nothing and takes what it needs as parameters, which the coroutine
        // frame keeps. The task starts at once and runs on after its handle is dropped, so its end
        // is reported through finished.
        auto run = [](ScanCodeQueryCommodityService* s, QString text, bool* finished) -> QCoro::Task<> {
            co_await s->queryGoodsByBarcode(text);
            *finished = true;
        };
        (void)run(service(retail), code, &done);
        // A failed ASSERT leaves this helper but not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(testutil::waitUntil([&] { return done; })) << code.toStdString();
    }

    void enableAddGoods(bool on)
    {
        // Replaces the whole list with this one button; its status, 1 or 0, decides whether an
        // unknown code may open the dialog for new goods.
        ButtonConfig button;
        button.mark = 19;
        button.status = on ? 1 : 0;
        global.cashierConfigurationService()->buttonConfigs = {button};
    }

    // The two switches are kept in different places, the shop's payment configuration and the
    // local settings, and a payment code needs both of them on.
    void enableFastPayment(bool flag, bool selfCashier)
    {
        MobilePayConfigurationBean config;
        config.mobilePaymentFlag = flag;
        global.mobilePayConfigurationService()->mobilePayConfiguration = config;
        SpUtil::putBool("appSettingAutoSelfCashier", selfCashier);
    }

    std::vector<GoodsBean> results;
    int loadingShown = 0;
    int loadingHidden = 0;
};

TEST_F(ScanCodeServiceTest, CodesAreCutOrRefusedBeforeTheLookUp)
{
    struct Case {
        const char* code;
        const char* barcode; // null: no request
        const char* toast; // null: none
    };
    // The goods code is characters 4 to 7 of a label: "2201234012345" starts with 22 and has 13
    // digits, so 220 is skipped and "1234" is taken. A letter or a leading space makes a code
    // unreadable; it is refused as it stands and not trimmed.
    const Case cases[] = {
        {"2201234012345", "1234", nullptr}, // 13-digit scale label
        {"2312345678901", "2312345678901", nullptr}, // 13 digits not from 22: whole
        {"240123456789012345", "1234", nullptr}, // 18 digits: characters 4 to 7
        {"230123456789012345", "1234", nullptr},
        {"13123456789012", "13123456789012", nullptr}, // 14 digits are never payment codes
        {"6901234567892", "6901234567892", nullptr},
        {"9999999999999999999", nullptr, "str_tmbzq"}, // 19 digits, no payment code
        {"69012a4567892", nullptr, "str_tmbzq"},
        {"", nullptr, "str_tmbzq"},
        {" 6901234567892", nullptr, "str_tmbzq"},
    };
    for (const Case& c : cases) {
        stub.clear();
        toasts.clear();
        results.clear();
        scan(QString::fromLatin1(c.code));
        const auto sent = stub.requests("CommSpCommodity/appList");
        if (c.barcode) {
            ASSERT_EQ(sent.size(), 1) << c.code;
            EXPECT_EQ(sent[0].query.queryItemValue("barcode"), QString::fromLatin1(c.barcode)) << c.code;
            EXPECT_EQ(sent[0].query.queryItemValue("page"), "1");
            EXPECT_EQ(sent[0].query.queryItemValue("size"), "20");
            EXPECT_EQ(sent[0].query.queryItemValue("shopId"), "7");
            // The stub answers with goods 11 whatever the barcode, so one result just shows that
            // the answer was handed on; the barcode itself is checked in the request.
            EXPECT_EQ(results.size(), 1u) << c.code;
        } else {
            EXPECT_TRUE(sent.isEmpty()) << c.code;
            EXPECT_TRUE(results.empty()) << c.code;
        }
        if (c.toast)
            EXPECT_EQ(toasts, QStringList{text(c.toast)}) << c.code;
        else
            EXPECT_TRUE(toasts.isEmpty()) << c.code << ": " << toasts.join('|').toStdString();
    }
    // Six of the ten codes lead to a request. The four refused ones never show the loading sign,
    // and each one shown was hidden again.
    EXPECT_EQ(loadingShown, 6);
    EXPECT_EQ(loadingHidden, 6);
}

TEST_F(ScanCodeServiceTest, MemberIdGoesOnlyWithAMember)
{
    scan("6901234567892");
    ASSERT_EQ(count("CommSpCommodity/appList"), 1);
    EXPECT_FALSE(stub.requests()[0].query.hasQueryItem("memberId"));

    MemberInfoBean m;
    m.id = 5001;
    member->updateMemberInfo(m);
    // Forgets the first scan, so that index 0 below is the request made with the member.
    stub.clear();
    scan("6901234567892");
    ASSERT_EQ(count("CommSpCommodity/appList"), 1);
    EXPECT_EQ(stub.requests()[0].query.queryItemValue("memberId"), "5001");
}

TEST_F(ScanCodeServiceTest, FoundGoodsAreCheckedBeforeTheHandOver)
{
    struct Case {
        const char* name;
        Json items;
        std::optional<qint64> handedId;
        std::vector<const char*> toasts;
    };
    // With several matches the first is taken without asking, so 21 is handed over and 22 dropped.
    // Status 2 stops the goods with a message, while status 3 lets them through.
    const Case cases[] = {
        {"several: the first", Json::array({goods(21, "1"), goods(22, "1")}), 21, {}},
        {"discontinued", Json::array({goods(23, "1", 2)}), std::nullopt, {"str_gspyts"}},
        {"sold out is still sold", Json::array({goods(24, "1", 3)}), 24, {}},
        {"none, adding off", Json::array(), std::nullopt, {"str_spbcz"}},
    };
    // With adding on, the empty answer would open a dialog, and scan() would wait for an end that
    // does not come.
    enableAddGoods(false);
    for (const Case& c : cases) {
        ok("GET", "CommSpCommodity/appList", page(c.items));
        toasts.clear();
        results.clear();
        scan("1");
        QStringList expected;
        for (const char* key : c.toasts)
            expected << text(key);
        EXPECT_EQ(toasts, expected) << c.name;
        if (c.handedId) {
            ASSERT_EQ(results.size(), 1u) << c.name;
            EXPECT_EQ(results[0].id, c.handedId) << c.name;
            // The name is checked besides the id to show that the goods come over with their
            // fields and not as a bare id.
            EXPECT_EQ(results[0].name, QString("Goods %1").arg(*c.handedId));
        } else {
            EXPECT_TRUE(results.empty()) << c.name;
        }
    }
}

TEST_F(ScanCodeServiceTest, FailedLookUpsShowTheirErrorThenQueryFailed)
{
    fail("GET", "CommSpCommodity/appList", 500, "Server is busy");
    scan("6901234567892");
    // The order counts: first the text of the error itself, then the general message that the
    // query failed.
    EXPECT_EQ(toasts, (QStringList{"Server is busy", text("str_chaxunshibai")}));
    EXPECT_TRUE(results.empty());

    toasts.clear();
    // A successful answer without data is treated as a failure and gives both messages. An empty
    // page is different: it gives the first message alone, or the dialog for new goods.
    ok("GET", "CommSpCommodity/appList", nullptr);
    scan("6901234567892");
    EXPECT_EQ(toasts, (QStringList{text("str_spbcz"), text("str_chaxunshibai")}));
    EXPECT_TRUE(results.empty());
    // The loading sign has to be taken down on the failing paths too, or it would stay over the
    // page.
    EXPECT_EQ(loadingShown, loadingHidden);
}

TEST_F(ScanCodeServiceTest, UnknownCodeOpensTheNewGoodsDialogWhenTheShopAllowsIt)
{
    ok("GET", "CommSpCommodity/appList", page(Json::array()));
    enableAddGoods(true);
    // Started by hand because scan() would block until the end, and the end comes after the dialog
    // has been closed.
    bool done = false;
    auto run = [](ScanCodeQueryCommodityService* s, bool* finished) -> QCoro::Task<> {
        co_await s->queryGoodsByBarcode(QStringLiteral("2201234012345"));
        *finished = true;
    };
    (void)run(service(), &done);
    auto* dialog = waitForDialog<AddNewGoodsDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->buildParam().barcode, QString("1234")); // the cut goods code
    EXPECT_EQ(dialog->kind(), AddNewGoodsDialog::kKindNormal);
    // The scan is held open as long as the dialog is.
    EXPECT_FALSE(done);
    // Closing without adding ends the scan quietly, with neither a toast nor goods handed over.
    dialog->closeWith();
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_TRUE(results.empty());
}

TEST_F(ScanCodeServiceTest, CombinedGoodsAreHandedOverOnlyAfterTheConfirm)
{
    ok("GET", "CommSpCommodity/appList", page(Json::array({goods(31, "1", 1, 3)})));
    ok("GET", "CommCombination/getCombinationDetail", Json::array());
    // Refuses first and then confirms, so a result left over from a confirmed round cannot hide a
    // wrong hand-over in the refused one.
    for (bool confirm : {false, true}) {
        results.clear();
        // The stub is not cleared between the rounds, so the new request is recognised by the
        // count going up, and last() below picks it.
        const int before = count("CommCombination/getCombinationDetail");
        bool done = false;
        auto run = [](ScanCodeQueryCommodityService* s, bool* finished) -> QCoro::Task<> {
            co_await s->queryGoodsByBarcode(QStringLiteral("1"));
            *finished = true;
        };
        (void)run(service(), &done);
        auto* dialog = waitForDialog<CombinedGoodsDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(testutil::waitUntil([&] { return count("CommCombination/getCombinationDetail") > before; }));
        EXPECT_EQ(stub.requests("CommCombination/getCombinationDetail").last().query.queryItemValue("id"), "31");
        // The next round looks for a dialog of the same type, so this one has to be deleted first
        // or it could be found again.
        QPointer<CombinedGoodsDialog> gone(dialog);
        if (confirm)
            dialog->confirm();
        else
            dialog->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return done && gone.isNull(); }));
        EXPECT_EQ(results.size(), confirm ? 1u : 0u);
    }
}

TEST_F(ScanCodeServiceTest, PaymentCodeChargesTheRetailCartOnlyWhenEverythingIsOn)
{
    // Registers itself as the retail cart, which is where the service takes the order from.
    RecordingCart cart;
    GoodsBean line;
    line.id = 11;
    // Marks the line, so that the order can be shown to hold this very cart line.
    line.addMaterialId = "L1";
    cart.goodsList = {line};
    ShopSaleManBean salesman;
    salesman.id = 9;
    salesman.assistantStaff = "Bo";
    cart.shopSaleMan = salesman;
    cart.plate = "A12";

    std::vector<std::pair<SettleInfoParam, QString>> opened;
    ScanCodeQueryCommodityService::setMobilePayFastCashierOpener(
        [&](QWidget*, const SettleInfoParam& order, const QString& code) { opened.emplace_back(order, code); });

    // Sixteen digits starting with 13 are taken as a payment code, whereas the 14-digit code with
    // the same start in the test above is looked up as goods.
    const QString payCode = "1312345678901234";
    struct Case {
        const char* name;
        bool flag;
        bool selfCashier;
        bool cartHasGoods;
        bool retailPage;
        const char* toast;
    };
    // Each of the first four cases has one condition off, and its own message tells which. On
    // another page the code gets the same message as an unreadable one.
    const Case cases[] = {
        {"payment off", false, true, true, true, "str_sjzfgnwkt"},
        {"self cashier off", true, false, true, true, "str_auto_self_cashier_switch_not_open"},
        {"empty cart", true, true, false, true, "str_qxtjsp"},
        {"another page", true, true, true, false, "str_tmbzq"},
        {"all on", true, true, true, true, nullptr},
    };
    for (const Case& c : cases) {
        // Sets both switches and the cart anew for each case, so nothing carries over from the one
        // before.
        enableFastPayment(c.flag, c.selfCashier);
        cart.goodsList = c.cartHasGoods ? std::vector<GoodsBean>{line} : std::vector<GoodsBean>{};
        toasts.clear();
        opened.clear();
        scan(payCode, c.retailPage);
        // A payment code never becomes a goods look-up, not even when the payment is refused.
        EXPECT_TRUE(stub.requests().isEmpty()) << c.name;
        if (c.toast) {
            EXPECT_EQ(toasts, QStringList{text(c.toast)}) << c.name;
            EXPECT_TRUE(opened.empty()) << c.name;
        } else {
            EXPECT_TRUE(toasts.isEmpty()) << c.name;
            ASSERT_EQ(opened.size(), 1u) << c.name;
            const SettleInfoParam& order = opened[0].first;
            EXPECT_EQ(opened[0].second, payCode);
            EXPECT_EQ(order.industryMode, IndustryMode::retail);
            EXPECT_EQ(order.orderType, OrderType::cashier);
            EXPECT_EQ(order.numberPlate, QString("A12"));
            // Stops the test if the salesman is missing, because the next line dereferences it.
            ASSERT_TRUE(order.saleManInfo);
            EXPECT_EQ(order.saleManInfo->id, 9);
            ASSERT_TRUE(order.goodsBeans);
            ASSERT_EQ(order.goodsBeans->size(), 1u);
            EXPECT_EQ(order.goodsBeans->front().addMaterialId, QString("L1"));
        }
    }

    // Without the payment screens installed the scan ends with a message.
    ScanCodeQueryCommodityService::setMobilePayFastCashierOpener({});
    toasts.clear();
    // The last case left both switches on and the cart filled, so the opener is the one thing
    // missing here.
    scan(payCode);
    EXPECT_EQ(toasts, QStringList{text("str_dqxtbzcggn")});

    // An empty plate is sent as none.
    ScanCodeQueryCommodityService::setMobilePayFastCashierOpener(
        [&](QWidget*, const SettleInfoParam& order, const QString& code) { opened.emplace_back(order, code); });
    cart.plate.clear();
    opened.clear();
    scan(payCode);
    ASSERT_EQ(opened.size(), 1u);
    // The plate was "A12" before; once it is cleared, the order must hold no value instead of an
    // empty string.
    EXPECT_EQ(opened[0].first.numberPlate, std::nullopt);
}

TEST_F(ScanCodeServiceTest, AServiceStartedAloneGoesAwayAfterItsScan)
{
    QPointer<ScanCodeQueryCommodityService> s = service();
    // start() returns without waiting for the scan, and the service deletes itself once the scan
    // is over. The goods are checked after that, so they must have been handed over before it
    // went.
    s->start(QStringLiteral("6901234567892"));
    ASSERT_TRUE(testutil::waitUntil([&] { return s.isNull(); }));
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(ScanCodeServiceTest, ScanOfAClosedPageTouchesNothing)
{
    stub.on("GET", "CommSpCommodity/appList", [](const BackOfficeStub::Request&) {
        Reply r = Reply::envelope(page(Json::array({goods(11, "1")})), 0);
        // Holds the answer back long enough for the page to be deleted while the scan is still
        // waiting.
        r.delayMs = 100;
        return r;
    });
    // This name hides the helper page() from here on, so the answer above has to be built before
    // it.
    auto* page = new QWidget(&nav);
    auto* s = new ScanCodeQueryCommodityService(page);
    // The callback writes to the fixture, which is still alive, so a call that came too late would
    // show up in results.
    s->onQueryResult = [this](const GoodsBean& g) { results.push_back(g); };
    s->start(QStringLiteral("1"));
    // The service belongs to the page and goes with it, in the middle of its scan.
    delete page;
    // The late answer goes out and finds the page gone.
    ASSERT_TRUE(testutil::waitUntil([&] { return count("CommSpCommodity/appList") == 1 && stub.pending() == 0; }));
    // The stub has nothing pending any more, but the app may still have to process the answer, so
    // the results are watched a little longer.
    EXPECT_TRUE(testutil::holdsFor([&] { return results.empty(); }, 100));
}

} // namespace
