// DaHua hot keys: the two slot lines, the slots that never shift, and the page's upload to
// FakeScale with its pauses.
#include "EsBalanceFixture.h"
#include "routes/setting/es_balance/DaHuaPluHandler.h"
#include "routes/setting/es_balance/DaHuaUploadHotKeyPage.h"
#include "routes/base/OverlaySlot.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Checks how hot keys become the two slot lines a DaHua scale receives, first on the handler alone
// and then through the upload page. The plain test builds keys with this helper, which leaves the
// name unset when none is given, and compares whole lines. The page tests feed a stubbed key list
// to the page, press its upload button and read back both the toast and the slots FakeScale
// recorded. The two helpers of the page fixture run in that order: the page must have its answer
// before the upload is pressed.
WeightGoodsHotkeyModel hotKeyOf(std::optional<qint64> key, std::optional<QString> plu, const QString& name = {})
{
    WeightGoodsHotkeyModel k;
    k.hotKey = key;
    k.plu = std::move(plu);
    if (!name.isEmpty())
        k.name = name;
    return k;
}

TEST(DaHuaHotKeyLines, SlotsFillTwoLinesOf36And35)
{
    std::vector<std::optional<QString>> keySlots;
    for (const auto& k :
         {hotKeyOf(1, QStringLiteral("1")), hotKeyOf(2, QStringLiteral("22")), hotKeyOf(3, QStringLiteral("333")),
          hotKeyOf(4, QStringLiteral("4444")), hotKeyOf(5, std::nullopt)})
        keySlots.push_back(DaHuaPluHandler::hotKeySlot(k));
    // The five keys are padded with 66 empty slots up to 71, the 36 of the first line plus the 35
    // of the second.
    keySlots.resize(71);
    const QStringList lines = DaHuaPluHandler::getHotKeyMessage(keySlots);
    ASSERT_EQ(lines.size(), 2);
    // Each slot takes four digits, padded on the left: PLU 22 becomes 0022. The fifth key has no
    // PLU, so its key number 5 stands in as 0005, and the other 31 slots are 0000.
    EXPECT_EQ(lines[0],
              QStringLiteral("!0L00A00010022033344440005") + QStringLiteral("0000").repeated(31)
                  + QStringLiteral("B\n"));
    // 6 characters of header, 36 slots of 4 digits, then B and the newline: 6 + 144 + 2 = 152. The
    // second line has one slot less, hence 148.
    EXPECT_EQ(lines[0].size(), 152);
    EXPECT_EQ(lines[1], QStringLiteral("!0L01A") + QStringLiteral("0000").repeated(35) + QStringLiteral("B\n"));
    EXPECT_EQ(lines[1].size(), 148);

    // Slots that would not fit four digits go as 0000.
    EXPECT_EQ(DaHuaPluHandler::hotKeySlot(hotKeyOf(12, std::nullopt)), QStringLiteral("0012"));
    EXPECT_FALSE(DaHuaPluHandler::hotKeySlot(hotKeyOf(1, QStringLiteral("12345"))));
    // Without a PLU the key number is used, but its limit is tighter than the PLU's: 12 passes
    // while 100 yields no slot, although it has only three digits.
    EXPECT_FALSE(DaHuaPluHandler::hotKeySlot(hotKeyOf(100, std::nullopt)));
    EXPECT_FALSE(DaHuaPluHandler::hotKeySlot(hotKeyOf(std::nullopt, std::nullopt)));
}

class DaHuaHotKeyPage : public EsBalanceTest {
protected:
    // Opens the page on a stubbed key list and returns once the table shows one row for each key,
    // so a test can read cells or upload at once.
    DaHuaUploadHotKeyPage* openPage(const Json& keys)
    {
        const QString list = QStringLiteral("CommShopPlucode/list/%1").arg(kShopId);
        ok("GET", list, keys);
        // The number of earlier requests is kept because a test may open the page twice; only a
        // request beyond it belongs to this page.
        const int asked = count(list);
        EsBalanceConfiguration config;
        config.brand = EsBalanceBrand::daHua;
        config.ipAddress = QStringLiteral("127.0.0.1");
        auto* page = openInPane(new DaHuaUploadHotKeyPage(config));
        // An empty table is no sign of the answer: the page has it once its overlay is gone.
        EXPECT_TRUE(testutil::waitUntil([&] {
            return count(list) > asked && !OverlaySlot::of(page)->isBlocking()
                && page->table()->rowCount() == int(keys.size());
        }));
        return page;
    }
    // Presses upload and returns the newest toast, or an empty string if there is none. Counting
    // the toasts beforehand keeps one from an earlier upload from ending the wait.
    QString upload(DaHuaUploadHotKeyPage* page)
    {
        const qsizetype before = toasts.size();
        click(find<QPushButton>(page, QStringLiteral("uploadButton")));
        EXPECT_TRUE(testutil::waitUntil([&] { return toasts.size() > before; }, 20000));
        return toasts.isEmpty() ? QString() : toasts.last();
    }
};

TEST_F(DaHuaHotKeyPage, EightyKeysSendSeventyOneSlotsAndNameWhatDoesNotFit)
{
    Json keys = Json::array();
    for (int i = 1; i <= 80; ++i) {
        Json k{{"hotKey", i}, {"name", "Goods " + std::to_string(i)}, {"plu", std::to_string(1000 + i)}};
        // Three rows differ from the plain pattern of PLU 1000 + i: row 3 has key number 12 and no
        // PLU, row 4 a five-digit PLU, and row 5 no name.
        if (i == 3) {
            k.erase("plu");
            k["hotKey"] = 12;
        }
        if (i == 4)
            k["plu"] = "12345";
        if (i == 5)
            k.erase("name");
        keys.push_back(k);
    }
    auto* page = openPage(keys);
    const auto query = stub.requests(QStringLiteral("CommShopPlucode/list/%1").arg(kShopId))[0].query;
    // The page asks for 71 keys, yet the stub answers with 80 and the table shows them all, so the
    // limit has to hold again at upload.
    EXPECT_EQ(query.queryItemValue("size"), "71");
    // Row 3 has no PLU: the table shows its row number, the upload its key number.
    EXPECT_EQ(page->table()->item(2, 1)->text(), "0003");
    // A key without a name shows this placeholder text in its name cell.
    EXPECT_EQ(page->table()->item(4, 2)->text(), text("str_tianjiashangpin"));

    // Pauses short enough for a test but long enough to measure: one before the first line and one
    // for each of the two lines, at least 600 ms in all.
    EsBalanceLinkSettings::current().daHuaStartPauseMs = 300;
    EsBalanceLinkSettings::current().daHuaHotKeyPauseMs = 150;
    QElapsedTimer clock;
    clock.start();
    const QString toast = upload(page);
    EXPECT_GE(clock.elapsed(), 300 + 150 + 150);
    EXPECT_TRUE(toast.startsWith(text("str_rjsccg"))) << toast.toStdString();
    // The upload still counts as a success when a PLU does not fit; the toast names the goods left
    // out.
    EXPECT_TRUE(toast.contains(QStringLiteral("Goods 4"))) << toast.toStdString();
    const QList<QStringList> lines = scale.hotKeyLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size() + lines[1].size(), 71);
    // Slots keep their places: the PLU 12345 of row 4 turns into 0000 instead of moving 1005
    // forward, and row 3 sends its key number as 0012.
    EXPECT_EQ(lines[0].mid(0, 5), QStringList({"1001", "1002", "0012", "0000", "1005"}));
    // Slot 71 holds PLU 1000 + 71, so keys 72 to 80 were dropped.
    EXPECT_EQ(lines[1].last(), "1071");
    EXPECT_TRUE(scale.malformed().isEmpty());
}

TEST_F(DaHuaHotKeyPage, AnEmptyListIsRefusedAndAFailureSaysWhatWasAccepted)
{
    auto* empty = openPage(Json::array());
    EXPECT_EQ(upload(empty), text("str_sprjlbbnwk"));
    EXPECT_EQ(scale.daHuaConnections(), 0);

    // The scale acknowledges one line and then falls silent. Even a single key makes two lines, so
    // the toast reports 1 of 2.
    scale.setFault(FakeScale::Fault::Silent, 1);
    auto* page = openPage(Json::array({{{"hotKey", 1}, {"plu", "1"}, {"name", "A"}}}));
    const QString toast = upload(page);
    EXPECT_TRUE(toast.startsWith(text("str_ljcsqjcdzcipsfzq"))) << toast.toStdString();
    EXPECT_TRUE(toast.contains(QStringLiteral("1 of 2"))) << toast.toStdString();
}

} // namespace
