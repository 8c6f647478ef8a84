// The README's scale road on the in-process demo back office: settings item 5, a Dahua and
// a Top tier scale at 127.0.0.1, the weighed goods sent to each, and what the scale logged.
#include "EsBalanceFixture.h"
#include "routes/base/dialog/ShowSheetDialog.h"
#include "routes/common/GlobalController.h"
#include "routes/setting/ManagementPage.h"
#include "routes/setting/SettingPage.h"
#include "routes/setting/es_balance/EsBalanceConfigurationPage.h"
#include "routes/setting/es_balance/EsBalanceItemWidget.h"
#include "routes/setting/es_balance/EsBalanceMainPage.h"
#include "routes/setting/es_balance/EsBalanceOperationPage.h"
#include "routes/setting/es_balance/DaHuaUploadHotKeyPage.h"
#include "routes/setting/es_balance/DaHuaUploadLabelPage.h"
#include "routes/setting/es_balance/DingJianUploadLabelPage.h"
#include "routes/setting/es_balance/EsBalanceUploadGoodsPage.h"
#include "support/DemoOnStub.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Walks through the scale pages as a cashier would, with the demo back office supplying goods and
// one FakeScale playing both brands. The helpers chain: addScale saves a scale and returns to the
// list, openOnCard goes from its card to a row's page, and pressAndWait sends, takes the toast and
// pops back to the list. Each helper therefore expects the list on top when it starts and leaves
// it there for the next, apart from openOnCard, which stops on the opened page. The scale's logs
// keep growing through a test, so later checks count on from earlier transfers.
class EsBalanceDemoWalk : public EsBalanceTest {
protected:
    void SetUp() override
    {
        // The base comes first: it starts the scale and points the link settings at it.
        EsBalanceTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo));
        controller = new GlobalController(&nav);
        controller->init();
        GlobalController::setCurrent(controller);
        // As the program's setting hooks install it.
        SettingPage::setAreaPageFactory(5, [] { return new EsBalanceMainPage; });
    }
    void TearDown() override
    {
        // The factory is static and would outlive this test, so it is cleared for the tests that
        // follow.
        SettingPage::setAreaPageFactory(5, nullptr);
        EsBalanceTest::TearDown();
    }

    PaneNavigator* settingsPane() { return PaneNavigator::find(&nav, SettingPage::kPaneId); }

    template <class P>
    P* top()
    {
        P* page = nullptr;
        // The current page is looked up anew on each poll, because navigation may still be
        // running. A page of another type casts to null and keeps the wait going, and so does one
        // that is not fully built.
        EXPECT_TRUE(testutil::waitUntil([&] {
            page = qobject_cast<P*>(settingsPane()->currentPage());
            return page && page->isBuildFinish();
        }));
        testutil::spin();
        return page;
    }

    // "Add barcode scale", then name, brand and address, then "preserve".
    void addScale(EsBalanceMainPage* list, const QString& name, int brand)
    {
        click(find<QPushButton>(list, QStringLiteral("addScale")));
        auto* page = top<EsBalanceConfigurationPage>();
        ASSERT_NE(page, nullptr);
        type(page, QStringLiteral("nameRow"), name);
        click(find(page, QStringLiteral("brandRow")));
        auto* sheet = waitForDialog<ShowSheetDialog>();
        ASSERT_NE(sheet, nullptr);
        // The sheet may be deleted as it closes. The QPointer then turns null, where the plain
        // pointer would dangle in the wait below.
        QPointer<ShowSheetDialog> closing(sheet);
        // The brand is a row index in the sheet: the tests pass 0 for Dahua and 1 for Top tier.
        click(sheet->rows()[brand]);
        // The address is typed once the sheet is gone, so it can't catch the input.
        ASSERT_TRUE(testutil::waitUntil([&] { return closing.isNull() || !closing->isVisible(); }));
        type(page, QStringLiteral("ipRow"), QStringLiteral("127.0.0.1"));
        click(find<QPushButton>(page, QStringLiteral("saveButton")));
        // A refused save would stay on the configuration page and fail here.
        ASSERT_NE(top<EsBalanceMainPage>(), nullptr);
    }

    // Taps the card and then a row of the scale's page.
    void openOnCard(EsBalanceMainPage* list, const QString& name, const QString& row)
    {
        // Cards are matched by the name shown on them. With two equal names the last would win, so
        // give each scale in a test its own.
        EsBalanceItemWidget* card = nullptr;
        for (EsBalanceItemWidget* c : list->cards())
            if (find<QLabel>(c, QStringLiteral("scaleName"))->text() == name)
                card = c;
        ASSERT_NE(card, nullptr);
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
        auto* operation = top<EsBalanceOperationPage>();
        click(find(operation, row));
    }

    // Presses the page's button and waits for the toast; then back to the list.
    QString pressAndWait(QWidget* page, const QString& button)
    {
        // Toasts pile up over a test; waiting for a higher count keeps an earlier toast from
        // passing as this answer.
        const qsizetype before = toasts.size();
        click(find<QPushButton>(page, button));
        EXPECT_TRUE(testutil::waitUntil([&] { return toasts.size() > before; }, 8000));
        const QString toast = toasts.isEmpty() ? QString() : toasts.last();
        // Two pops, one for the upload page and one for the scale's operation page below it.
        settingsPane()->pop();
        settingsPane()->pop();
        EXPECT_NE(top<EsBalanceMainPage>(), nullptr);
        return toast;
    }

    // "commodity", the goods listed, "Transfer scale"; the toast.
    QString sendGoods(EsBalanceMainPage* list, const QString& name)
    {
        openOnCard(list, name, QStringLiteral("goodsRow"));
        auto* goods = top<EsBalanceUploadGoodsPage>();
        // The goods arrive after the page is built. Pressing the button before all eight are
        // listed would send an incomplete set.
        EXPECT_TRUE(testutil::waitUntil([&] { return goods->table()->rowCount() == 8; }));
        return pressAndWait(goods, QStringLiteral("transferButton"));
    }

    std::unique_ptr<DemoBackOffice> demo;
    GlobalController* controller = nullptr;
};

TEST_F(EsBalanceDemoWalk, WeighedGoodsReachADahuaAndATopTierScale)
{
    auto* settings = new SettingPage;
    nav.push(NestedRouteNavigator::build(settings, ManagementPage::kHomeNavigatorId));
    ASSERT_TRUE(testutil::waitUntil([settings] { return settings->isBuildFinish(); }));
    // This tap leads to the list page through the factory that SetUp installed for item 5.
    click(find(settings, QStringLiteral("settingItem_5")));
    auto* list = top<EsBalanceMainPage>();
    ASSERT_NE(list, nullptr);
    ASSERT_NO_FATAL_FAILURE(addScale(list, QStringLiteral("Counter scale"), 0));
    ASSERT_NO_FATAL_FAILURE(addScale(list, QStringLiteral("Deli scale"), 1));
    ASSERT_EQ(list->cards().size(), 2);

    const QString dahua = sendGoods(list, QStringLiteral("Counter scale"));
    EXPECT_TRUE(dahua.startsWith(text("str_spsccg"))) << dahua.toStdString();
    // One of the eight goods does not fit the Dahua scale; the toast still reports success but
    // names it, and the scale logs the other seven.
    EXPECT_TRUE(dahua.contains(QStringLiteral("Cherry tomatoes"))) << dahua.toStdString();
    QStringList logged;
    // Joined into one line, a record can be looked for whatever its position, and the full log can
    // be printed on failure.
    for (const FakeScale::Record& r : scale.records())
        logged << r.kind + ' ' + r.plu + ' ' + r.price + ' ' + r.name;
    EXPECT_EQ(logged.size(), 7) << logged.join('\n').toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("DaHua 1236 28.00 牛肉"))) << logged.join('\n').toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("DaHua 1239 0.29 Garlic 大蒜"))) << logged.join('\n').toStdString();

    // The Top tier record holds all eight codes; a long name is cut at 40 bytes.
    const QString topTier = sendGoods(list, QStringLiteral("Deli scale"));
    EXPECT_EQ(topTier, text("str_scspcg"));
    // The log still holds the seven Dahua records, so the eight new ones make 15 and take the
    // indexes 7 to 14.
    ASSERT_EQ(scale.records().size(), 15);
    EXPECT_EQ(scale.records()[9].name, QStringLiteral("牛肉麵"));
    // These are 20 characters of two GBK bytes each; one more would need 42 bytes in a field of
    // 41.
    EXPECT_EQ(scale.records()[10].name, QStringLiteral("新疆阿克苏冰糖心红富士苹果特级大果当季新"));
    // The five-digit code, padded to eight digits, is accepted by this brand.
    EXPECT_EQ(scale.records()[14].plu, QStringLiteral("00012345"));
    EXPECT_TRUE(scale.malformed().isEmpty());
}

TEST_F(EsBalanceDemoWalk, HotKeysAndBothLabelKindsReachTheDemoScales)
{
    auto* list = openInPane(new EsBalanceMainPage);
    ASSERT_NO_FATAL_FAILURE(addScale(list, QStringLiteral("Counter scale"), 0));
    ASSERT_NO_FATAL_FAILURE(addScale(list, QStringLiteral("Deli scale"), 1));

    // Hot keys: keys 1 to 6 by their codes, key 7 by its key number, key 8's "12345" as 0000.
    ASSERT_NO_FATAL_FAILURE(openOnCard(list, QStringLiteral("Counter scale"), QStringLiteral("hotKeyRow")));
    auto* hotKeys = top<DaHuaUploadHotKeyPage>();
    // As with the goods page, the upload waits for the full table.
    ASSERT_TRUE(testutil::waitUntil([&] { return hotKeys->table()->rowCount() == 8; }));
    const QString sent = pressAndWait(hotKeys, QStringLiteral("uploadButton"));
    EXPECT_TRUE(sent.startsWith(text("str_rjsccg"))) << sent.toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral("Cherry tomatoes"))) << sent.toStdString();
    ASSERT_EQ(scale.hotKeyLines().size(), 2);
    // Eight goods are listed, so the ninth entry shows what a key without goods sends: 0000, the
    // same as a code that does not fit.
    EXPECT_EQ(scale.hotKeyLines()[0].mid(0, 9),
              QStringList({"1234", "1235", "1236", "1237", "1238", "1239", "0007", "0000", "0000"}));

    ASSERT_NO_FATAL_FAILURE(openOnCard(list, QStringLiteral("Counter scale"), QStringLiteral("labelRow")));
    auto* dahuaLabel = top<DaHuaUploadLabelPage>();
    EXPECT_EQ(pressAndWait(dahuaLabel, QStringLiteral("uploadButton")), text("str_bqsccg"));
    EXPECT_EQ(scale.labelLines().size(), 35);

    ASSERT_NO_FATAL_FAILURE(openOnCard(list, QStringLiteral("Deli scale"), QStringLiteral("labelRow")));
    auto* small = top<DingJianUploadLabelPage>();
    EXPECT_EQ(pressAndWait(small, QStringLiteral("uploadButton")), text("str_scbqcg"));
    // The card is opened again because pressAndWait went back to the list. The new page starts at
    // the small size, so the large row has to be tapped.
    ASSERT_NO_FATAL_FAILURE(openOnCard(list, QStringLiteral("Deli scale"), QStringLiteral("labelRow")));
    auto* large = top<DingJianUploadLabelPage>();
    click(find(large, QStringLiteral("largeRow")));
    EXPECT_EQ(pressAndWait(large, QStringLiteral("uploadButton")), text("str_scbqcg"));
    ASSERT_EQ(scale.dingJianLabels().size(), 2);
    // The labels are logged in the order sent: the small one first with 46 frames, then the large
    // one with 55.
    EXPECT_EQ(scale.dingJianLabels()[0].frames, 46);
    EXPECT_EQ(scale.dingJianLabels()[1].frames, 55);
    EXPECT_TRUE(scale.malformed().isEmpty());
}

} // namespace
