/*
 * These tests check the settings records against a JSON fixture and then try the rules particular
 * to single records: whole numbers cut from decimals, brands read by name, and build numbers
 * compared as decimals. The stored scales get the most attention. Their list lives in one JSON
 * text that save and remove take in and return changed, so each call has to be given the result of
 * the one before. When that text can't be understood as a list they return nothing, which tells
 * the caller to keep what it has.
 */
#include "GoldenRecords.h"

#include "models/setting/AppVersionInfo.h"
#include "models/setting/CommConfigBean.h"
#include "models/setting/CommonMoreSelectBean.h"
#include "models/setting/EsBalanceConfiguration.h"
#include "models/setting/ReceiveOrderConfigModel.h"
#include "models/setting/TasteBean.h"
#include "models/setting/WeightGoodsHotkeyModel.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(SettingRecords, GoldenFixtureReadsAndWritesBack)
{
    const Json fixture = golden::loadFixture("setting_records.json");
    // The text names the fixture entry to read as this type.
    golden::roundTrip<WeightGoodsHotkeyModel>(fixture, "WeightGoodsHotkeyModel");
    golden::roundTrip<ReceiveOrderConfigModel>(fixture, "ReceiveOrderConfigModel");
    golden::roundTrip<CommonMoreSelectBean>(fixture, "CommonMoreSelectBean");
    golden::roundTrip<TasteBean>(fixture, "TasteBean");
    golden::roundTrip<CommConfigBean>(fixture, "CommConfigBean");
    golden::roundTrip<AppVersionInfo>(fixture, "AppVersionInfo");
    // An empty record still writes all its keys, so a field added or removed shows up in this
    // count.
    EXPECT_EQ(toJson(AppVersionInfo{}).size(), 20u);
}

TEST(SettingRecords, WholeNumberFieldsTakeAnyNumberCutToItsIntegerPart)
{
    struct Case {
        const char* json;
        bool reads;
        std::optional<qint64> id;
    };
    // The cut is towards zero: 7.9 gives 7 and -3.5 gives -3, not -4. A number beyond the range of
    // qint64, such as 1e30, fails the record instead of wrapping, and numeric text is not
    // converted.
    const Case cases[] = {
        {R"({"id": 7})", true, 7},
        {R"({"id": 7.0})", true, 7},
        {R"({"id": 7.9})", true, 7},
        {R"({"id": -3.5})", true, -3},
        {R"({})", true, std::nullopt},
        {R"({"id": null})", true, std::nullopt},
        {R"({"id": "7"})", false, std::nullopt},
        {R"({"id": true})", false, std::nullopt},
        {R"({"id": 1e30})", false, std::nullopt},
    };
    for (const auto& c : cases) {
        auto taste = fromJson<TasteBean>(*rk::parse(std::string(c.json)));
        // The assertion ends the whole test at the first mismatch, so later cases don't run.
        ASSERT_EQ(taste.has_value(), c.reads) << c.json;
        if (taste) {
            EXPECT_EQ(taste->id, c.id) << c.json;
        }
    }
    auto hotkey = fromJson<WeightGoodsHotkeyModel>(Json{{"hotKey", 3.0}, {"price", "12.50"}});
    ASSERT_TRUE(hotkey);
    EXPECT_EQ(rk::dump(toJson(*hotkey)["hotKey"]), "3"); // written back as an integer
    // The price of this record is text, so a JSON number is refused even though "12.50" reads.
    EXPECT_FALSE(fromJson<WeightGoodsHotkeyModel>(Json{{"price", 12.5}}));
}

TEST(SettingRecords, MultiChoiceRowIsMadeFromItsFourValues)
{
    const CommonMoreSelectBean row
        = CommonMoreSelectBean::create(2, QStringLiteral("Sale"), QStringLiteral("offlineOrderCount"), true);
    EXPECT_EQ(rk::dump(toJson(row)), R"({"index":2,"name":"Sale","key":"offlineOrderCount","status":true})");
}

TEST(SettingRecords, ReleaseIsNewOnlyForAGreaterDecimalBuildNumber)
{
    struct Case {
        std::optional<QString> versionNo;
        bool isNew;
    };
    // The release is compared with 100: 120 is newer, while the equal 100 is not. Text that is no
    // plain whole number, such as "1.2.0", counts as not newer, and so does a missing version.
    const Case cases[] = {
        {QStringLiteral("120"), true},  {QStringLiteral("100"), false},
        {QStringLiteral("99"), false},  {QStringLiteral("1.2.0"), false},
        {QStringLiteral("abc"), false}, {QStringLiteral(""), false},
        {std::nullopt, false},
    };
    for (const auto& c : cases) {
        AppVersionInfo release;
        release.versionNo = c.versionNo;
        EXPECT_EQ(release.isNewerThan(100), c.isNew) << c.versionNo.value_or(QStringLiteral("(null)")).toStdString();
    }
}

TEST(SettingRecords, MissingCurrencyStaysNull)
{
    // An empty object, not a default Json, which would be null and fail as no object.
    auto config = fromJson<CommConfigBean>(Json::object());
    ASSERT_TRUE(config);
    EXPECT_FALSE(config->currencyId.has_value());
    EXPECT_TRUE(toJson(*config)["currencyId"].is_null());
}

TEST(SettingRecords, ScaleConfigurationReadsBrandsByName)
{
    struct Case {
        const char* json;
        bool reads;
        std::optional<EsBalanceBrand> brand;
    };
    // Names match by exact case, and an enum's number is not accepted in place of its name. A
    // missing brand is allowed, but an unknown one fails the record.
    const Case cases[] = {
        {R"({"brand":"daHua"})", true, EsBalanceBrand::daHua},
        {R"({"brand":"dingJian"})", true, EsBalanceBrand::dingJian},
        {R"({})", true, std::nullopt},
        {R"({"brand":"DaHua"})", false, std::nullopt},
        {R"({"brand":1})", false, std::nullopt},
    };
    for (const auto& c : cases) {
        auto scale = fromJson<EsBalanceConfiguration>(*rk::parse(std::string(c.json)));
        ASSERT_EQ(scale.has_value(), c.reads) << c.json;
        if (scale) {
            EXPECT_EQ(scale->brand, c.brand) << c.json;
        }
    }
    EsBalanceConfiguration s;
    // Takes more than 32 bits, so the exact text below also shows that the id isn't cut.
    s.id = 1710000000000;
    s.brand = EsBalanceBrand::dingJian;
    s.name = QStringLiteral("Front");
    s.ipAddress = QStringLiteral("192.168.1.20");
    s.createOrUpdateTime = QStringLiteral("2024-03-05 14:07:09");
    const std::string text = rk::dump(toJson(s));
    EXPECT_EQ(text,
              R"({"id":1710000000000,"brand":"dingJian","name":"Front","ipAddress":"192.168.1.20",)"
              R"("createOrUpdateTime":"2024-03-05 14:07:09"})");
    EXPECT_EQ(rk::dump(toJson(copyOf(s))), text);
}

TEST(SettingRecords, StoredScalesAreSavedAndRemovedById)
{
    const QDateTime t1(QDate(2024, 3, 5), QTime(10, 0, 0));
    EsBalanceConfiguration a;
    a.brand = EsBalanceBrand::daHua;
    a.name = QStringLiteral("A");
    EsBalanceConfiguration b;
    b.brand = EsBalanceBrand::dingJian;
    b.name = QStringLiteral("B");
    // save also sets the id of the scale passed in when it has none, which is why a and b carry
    // ids afterwards.
    QString stored = EsBalanceConfiguration::save(std::nullopt, a, t1).value_or(QString());
    stored = EsBalanceConfiguration::save(stored, b, t1).value_or(QString()); // same millisecond
    ASSERT_TRUE(a.id && b.id);
    // Both were saved with the same time, so an id taken from that time alone would clash and one
    // scale would replace the other.
    EXPECT_NE(*a.id, *b.id);

    a.name = QStringLiteral("A2");
    // The scale now has an id, so this save replaces its entry: the list stays at two, the changed
    // scale moves to the end, and its time becomes 10:00:00 plus 60 seconds.
    stored = EsBalanceConfiguration::save(stored, a, t1.addSecs(60)).value_or(QString());
    auto scales = EsBalanceConfiguration::readStored(stored);
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_EQ(scales.back().name, QStringLiteral("A2"));
    EXPECT_EQ(scales.back().createOrUpdateTime, QStringLiteral("2024-03-05 10:01:00"));

    // Storage order had the newest last; the sort puts the scale of 10:01:00 ahead of the one of
    // 10:00:00.
    EsBalanceConfiguration::sortNewestFirst(scales);
    EXPECT_EQ(scales.front().name, QStringLiteral("A2"));

    stored = EsBalanceConfiguration::remove(stored, *b.id).value_or(QString());
    EXPECT_EQ(EsBalanceConfiguration::readStored(stored).size(), 1u);
    EXPECT_TRUE(EsBalanceConfiguration::readStored(std::nullopt).empty());
    EXPECT_TRUE(EsBalanceConfiguration::readStored(QString()).empty());
    ReadError err;
    // An entry with an unknown brand is left out of the result, and the error gives its position
    // in the list.
    EXPECT_TRUE(EsBalanceConfiguration::readStored(QStringLiteral("[{\"brand\":\"x\"}]"), &err).empty());
    EXPECT_EQ(err.key, "[0].brand");
}

TEST(SettingRecords, AStoredScaleThatCannotBeReadIsNeverDropped)
{
    const QDateTime now(QDate(2024, 3, 5), QTime(10, 0, 0));
    const Json good{{"id", 1}, {"brand", "daHua"}, {"name", "A"}, {"ipAddress", "10.0.0.1"}};
    // Valid JSON with a brand that has no enum name, so it can't become a record though it is a
    // proper list entry.
    const Json bad{{"id", 2}, {"brand", "someOtherBrand"}, {"name", "B"}};
    EsBalanceConfiguration added;
    added.brand = EsBalanceBrand::dingJian;
    added.name = QStringLiteral("C");
    struct Case {
        const char* name;
        QString stored;
        bool written; // false: the text is left as it is
    };
    const Case cases[] = {
        {"bad entry first", rk::dumpQ(Json::array({bad, good})), true},
        {"bad entry last", rk::dumpQ(Json::array({good, bad})), true},
        {"not a list", QStringLiteral("{\"id\": 1}"), false},
        {"not JSON", QStringLiteral("[{\"id\": 1,"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy for each case, because save writes the new id into its argument and a later case
        // would otherwise start with it.
        EsBalanceConfiguration scale = added;
        const std::optional<QString> saved = EsBalanceConfiguration::save(c.stored, scale, now);
        const std::optional<QString> removed = EsBalanceConfiguration::remove(c.stored, 1);
        if (!c.written) {
            EXPECT_FALSE(saved);
            EXPECT_FALSE(removed);
            continue;
        }
        ASSERT_TRUE(saved && removed);
        const Json after = *rk::parse(*saved);
        // Two stored entries and the added one. The unreadable entry is compared as whole JSON
        // below, so it must survive with its keys and values unchanged.
        ASSERT_EQ(after.size(), 3u);
        EXPECT_TRUE(std::find(after.begin(), after.end(), bad) != after.end());
        EXPECT_TRUE(std::find(after.begin(), after.end(), good) != after.end());
        EXPECT_EQ(after.back()["name"], "C");
        // Reading skips the bad entry that saving kept, which leaves the good one and C.
        const std::vector<EsBalanceConfiguration> readable = EsBalanceConfiguration::readStored(*saved);
        ASSERT_EQ(readable.size(), 2u);
        // The removal started from the original text, not the saved one, so C is absent and only
        // the unreadable entry remains.
        EXPECT_EQ(*rk::parse(*removed), Json::array({bad}));
    }
}
