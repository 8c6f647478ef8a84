// The scale pages: the list and its cards, the configuration page's checks, the operation
// page's rows, and a goods upload page sending to FakeScale.
#include "EsBalanceFixture.h"
#include "routes/base/dialog/CommonConfirmDialog.h"
#include "routes/base/dialog/ShowSheetDialog.h"
#include "routes/setting/es_balance/DaHuaUploadGoodsPage.h"
#include "routes/setting/es_balance/EsBalanceConfigurationPage.h"
#include "routes/setting/es_balance/EsBalanceItemWidget.h"
#include "routes/setting/es_balance/EsBalanceMainPage.h"
#include "routes/setting/es_balance/EsBalanceOperationPage.h"
#include "utils/Clock.h"
#include "utils/PrefKeys.h"

#include "widgets/CommonTextLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Checks the scale pages from the input rules up to a transfer broken off by leaving the page.
// Pages are opened in the navigator and worked by clicks and typing, and the outcome is read from
// the cards, the toasts, the stored preference and the scale's log. fillAndSave serves both adding
// and editing, and accepts a refusal as well as a save, so its callers check which one happened.
// Tests that depend on time set the shared Clock before each save, and TearDown puts it back.
class EsBalancePages : public EsBalanceTest {
protected:
    void TearDown() override
    {
        // The clock is shared by the process; a fixed time left behind would reach later tests.
        Clock::set({});
        EsBalanceTest::TearDown();
    }

    // Fills the open configuration page and saves it.
    void fillAndSave(const QString& name, int brand, const QString& address)
    {
        auto* page = waitForTop<EsBalanceConfigurationPage>();
        ASSERT_NE(page, nullptr);
        type(page, QStringLiteral("nameRow"), name);
        // A negative brand leaves the row alone: an add then has no brand, and an edit keeps the
        // one it had.
        if (brand >= 0) {
            click(find(page, QStringLiteral("brandRow")));
            auto* sheet = waitForDialog<ShowSheetDialog>();
            ASSERT_NE(sheet, nullptr);
            // Guards the wait below in case the sheet is deleted on closing.
            QPointer<ShowSheetDialog> closing(sheet);
            click(sheet->rows()[brand]);
            ASSERT_TRUE(testutil::waitUntil([&] { return closing.isNull() || !closing->isVisible(); }));
        }
        type(page, QStringLiteral("ipRow"), address);
        // Counted before the click, so a toast from an earlier refusal doesn't end the wait.
        const qsizetype told = toasts.size();
        click(find<QPushButton>(page, QStringLiteral("saveButton")));
        // Refused with a toast, or saved and back on the list.
        testutil::waitUntil([&] {
            // The pane is tested first because the lambda runs repeatedly and may find none.
            return toasts.size() > told || (pane() && qobject_cast<EsBalanceMainPage*>(pane()->currentPage()));
        });
        testutil::spin();
    }

    // The raw stored text. A preference that was never written reads as an empty string, while a
    // list emptied by deleting reads as [].
    static QString stored() { return SpUtil::getString(PrefKeys::esBalanceConfigrations).value_or(QString()); }
};

TEST_F(EsBalancePages, SaveChecksTheInputInOrder)
{
    // Each row expects the first failing check alone: the first row lacks name, brand and address
    // but reports the name. Fifteen characters pass and sixteen do not. An address fails on a
    // leading 0 part, a part written 01, three parts, or a part above 255.
    const struct {
        const char* name;
        bool brand;
        const char* address;
        const char* failure;
    } cases[] = {
        {"", false, "", "str_mcbnwk"},
        {"123456789012345", true, "192.168.1.20", nullptr},
        {"1234567890123456", true, "192.168.1.20", "str_mccdbndy15w"},
        {"Scale", false, "192.168.1.20", "str_ppbnwk"},
        {"Scale", true, "", "str_ipdzbnwk"},
        {"Scale", true, "0.1.2.3", "str_ipdzgsbzq"},
        {"Scale", true, "192.168.01.20", "str_ipdzgsbzq"},
        {"Scale", true, "192.168.1", "str_ipdzgsbzq"},
        {"Scale", true, "256.1.1.1", "str_ipdzgsbzq"},
    };
    for (const auto& c : cases) {
        EsBalanceConfiguration config;
        config.name = QString::fromUtf8(c.name);
        if (c.brand)
            config.brand = EsBalanceBrand::daHua;
        config.ipAddress = QString::fromLatin1(c.address);
        // The check returns a text key or null for success, and works on the configuration without
        // opening a page.
        const char* failure = EsBalanceConfigurationPage::checkSubmit(config);
        // Null is mapped to "ok" on both sides, so the comparison is by content and a failure
        // prints readably.
        EXPECT_EQ(QString::fromLatin1(failure ? failure : "ok"), QString::fromLatin1(c.failure ? c.failure : "ok"))
            << c.name << " " << c.address;
    }
}

TEST_F(EsBalancePages, AddEditAndDeleteFromTheList)
{
    auto* list = openInPane(new EsBalanceMainPage);
    EXPECT_TRUE(list->cards().isEmpty());
    Clock::set([] { return QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)).toMSecsSinceEpoch(); });

    // The failing save keeps the page and its input; nothing is stored.
    click(find<QPushButton>(list, QStringLiteral("addScale")));
    fillAndSave(QString(), -1, QStringLiteral("127.0.0.1"));
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last(), text("str_mcbnwk"));
    EXPECT_EQ(stored(), QString());
    // The refused page is still open, so this fills in the same one.
    fillAndSave(QStringLiteral("Counter"), 0, QStringLiteral("127.0.0.1"));
    ASSERT_NE(waitForTop<EsBalanceMainPage>(), nullptr);
    ASSERT_EQ(list->cards().size(), 1);
    EXPECT_EQ(find<QLabel>(list->cards()[0], QStringLiteral("scaleBrand"))->text(), text("str_dahua"));

    // A later time than the first save, which makes the order of the two scales certain.
    Clock::set([] { return QDateTime(QDate(2026, 3, 5), QTime(14, 8, 0)).toMSecsSinceEpoch(); });
    click(find<QPushButton>(list, QStringLiteral("addScale")));
    fillAndSave(QStringLiteral("Deli"), 1, QStringLiteral("127.0.0.2"));
    ASSERT_EQ(list->cards().size(), 2);
    // The newest save comes first, so Deli takes index 0 and Counter moves to 1.
    EXPECT_EQ(list->configurations()[0].name, QStringLiteral("Deli"));
    const qint64 counterId = *list->configurations()[1].id;

    // Edit: same id, newest save first; Back stores nothing.
    Clock::set([] { return QDateTime(QDate(2026, 3, 5), QTime(15, 0, 0)).toMSecsSinceEpoch(); });
    // The edit action belongs to the card's sliding pane, which is opened before the click.
    list->cards()[1]->openPane();
    click(list->cards()[1]->editAction());
    auto* edit = waitForTop<EsBalanceConfigurationPage>();
    EXPECT_EQ(edit->titleLabel()->text(), text("str_bjtmc"));
    type(edit, QStringLiteral("nameRow"), QStringLiteral("Changed"));
    // Taken after typing and before going back: if the typed name were stored on leaving, the two
    // texts would differ.
    const QString before = stored();
    edit->onBack();
    ASSERT_NE(waitForTop<EsBalanceMainPage>(), nullptr);
    EXPECT_EQ(stored(), before);
    // Going back stored nothing, so Counter is still at index 1.
    list->cards()[1]->openPane();
    click(list->cards()[1]->editAction());
    fillAndSave(QStringLiteral("Counter 2"), -1, QStringLiteral("127.0.0.1"));
    // Still two entries: the edit replaced the old one instead of adding a third, and its new time
    // moved it to the front.
    ASSERT_EQ(list->configurations().size(), 2u);
    EXPECT_EQ(list->configurations()[0].id, counterId);
    EXPECT_EQ(list->configurations()[0].name, QStringLiteral("Counter 2"));
    EXPECT_EQ(list->configurations()[0].createOrUpdateTime, QStringLiteral("2026-03-05 15:00:00"));

    // One card open at a time.
    list->cards()[0]->openPane();
    list->cards()[1]->openPane();
    EXPECT_FALSE(list->cards()[0]->isPaneOpen());

    // The counter is the number of cards expected after each deletion, 1 and then 0. Index 0 stays
    // valid because one card is left when the second round starts.
    for (int left = 1; left >= 0; --left) {
        list->cards()[0]->openPane();
        click(list->cards()[0]->deleteAction());
        auto* confirm = waitForDialog<CommonConfirmDialog>();
        ASSERT_NE(confirm, nullptr);
        // The second button confirms; the card disappears some time later, hence the wait.
        click(confirm->buttons()[1]);
        EXPECT_TRUE(testutil::waitUntil([&] { return list->cards().size() == left; })) << left;
    }
    EXPECT_EQ(stored(), QStringLiteral("[]"));
}

TEST_F(EsBalancePages, ATopTierScaleOffersLabelsAndGoodsOnly)
{
    EsBalanceConfiguration config;
    config.id = 1;
    config.name = QStringLiteral("Deli");
    config.brand = EsBalanceBrand::dingJian;
    config.ipAddress = QStringLiteral("127.0.0.1");
    auto* page = openInPane(new EsBalanceOperationPage(config));
    EXPECT_NE(find(page, QStringLiteral("labelRow")), nullptr);
    EXPECT_EQ(find(page, QStringLiteral("hotKeyRow")), nullptr);
    EXPECT_NE(find(page, QStringLiteral("goodsRow")), nullptr);
    // The same configuration with the other brand shows the row, so its absence above comes from
    // the brand.
    config.brand = EsBalanceBrand::daHua;
    auto* dahua = openInPane(new EsBalanceOperationPage(config));
    EXPECT_NE(find(dahua, QStringLiteral("hotKeyRow")), nullptr);
}

TEST_F(EsBalancePages, GoodsThatDoNotFitAreMarkedAndNamedAndALeftPageStopsItsTransfer)
{
    // Two of the four goods can't go to a Dahua scale: Long code has five digits where four fit,
    // and Gold costs 10000.00.
    Json content = Json::array();
    for (const auto& [name, code, price] : std::vector<std::tuple<std::string, std::string, double>>{
             {"Apples", "5", 3.0}, {"Long code", "12345", 1.0}, {"Pears", "7", 4.5}, {"Gold", "9", 10000.0}})
        content.push_back(
            {{"id", content.size() + 1}, {"name", name}, {"barcode", code}, {"sellPrice", price}, {"type", 2}});
    ok("GET", "CommSpCommodity/appList", Json{{"totalSizes", content.size()}, {"totalPages", 1}, {"content", content}});
    EsBalanceConfiguration config;
    config.brand = EsBalanceBrand::daHua;
    config.ipAddress = QStringLiteral("127.0.0.1");
    auto* page = openInPane(new DaHuaUploadGoodsPage(config));
    ASSERT_TRUE(testutil::waitUntil([&] { return page->table()->rowCount() == 4; }));
    // The page asks for weighed goods, type 2, with a size large enough to take the catalogue in
    // one request.
    const auto query = stub.requests("CommSpCommodity/appList")[0].query;
    EXPECT_EQ(query.queryItemValue("type"), "2");
    EXPECT_EQ(query.queryItemValue("size"), "9999");
    // The user role carries the mark of a cell that does not fit: unset for Apples, set on the
    // code of the second row.
    EXPECT_FALSE(page->table()->item(0, 1)->data(Qt::UserRole).toBool());
    EXPECT_TRUE(page->table()->item(1, 2)->data(Qt::UserRole).toBool());
    // A price that is too high is still shown in full.
    EXPECT_EQ(page->table()->item(3, 3)->text(), "10000.00");

    click(find<QPushButton>(page, QStringLiteral("transferButton")));
    ASSERT_TRUE(testutil::waitUntil([&] { return !toasts.isEmpty(); }, 5000));
    EXPECT_TRUE(toasts.last().startsWith(text("str_spsccg"))) << toasts.last().toStdString();
    // The goods left out are named in table order, joined by a comma.
    EXPECT_TRUE(toasts.last().contains(QStringLiteral("Long code, Gold"))) << toasts.last().toStdString();
    ASSERT_EQ(scale.records().size(), 2);
    // Pears follows Apples directly in the log, as Long code between them is skipped; its code 7
    // is padded to four digits.
    EXPECT_EQ(scale.records()[1].plu, "0007");
    EXPECT_EQ(scale.records()[1].name, "Pears");

    // A scale that never answers: leaving the page closes the connection at once.
    scale.setFault(FakeScale::Fault::Silent, 0);
    // A minute instead of the fixture's 400 ms, so the connection closing below is due to leaving
    // the page and not to a reply timing out.
    EsBalanceLinkSettings::current().replyTimeoutMs = 60000;
    click(find<QPushButton>(page, QStringLiteral("transferButton")));
    // Two records came from the first transfer. The third is the first goods of this one, which
    // then waits for an answer.
    ASSERT_TRUE(testutil::waitUntil([&] { return scale.records().size() == 3; }));
    // Confirms the transfer is still under way, or the wait after the pop would prove nothing.
    EXPECT_EQ(scale.openConnections(), 1);
    nav.pop();
    EXPECT_TRUE(testutil::waitUntil([&] { return scale.openConnections() == 0; }));
}

} // namespace
