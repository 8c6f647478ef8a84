#include "GoldenRecords.h"

#include "models/setting/AppVersionInfo.h"
#include "models/setting/CommConfigBean.h"
#include "models/setting/CommonMoreSelectBean.h"
#include "models/setting/ReceiveOrderConfigModel.h"
#include "models/setting/TasteBean.h"
#include "models/setting/WeightGoodsHotkeyModel.h"

#include <gtest/gtest.h>

TEST(SettingRecords, GoldenFixtureReadsAndWritesBack)
{
    const Json fixture = golden::loadFixture("setting_records.json");
    golden::roundTrip<WeightGoodsHotkeyModel>(fixture, "WeightGoodsHotkeyModel");
    golden::roundTrip<ReceiveOrderConfigModel>(fixture, "ReceiveOrderConfigModel");
    golden::roundTrip<CommonMoreSelectBean>(fixture, "CommonMoreSelectBean");
    golden::roundTrip<TasteBean>(fixture, "TasteBean");
    golden::roundTrip<CommConfigBean>(fixture, "CommConfigBean");
    golden::roundTrip<AppVersionInfo>(fixture, "AppVersionInfo");
    EXPECT_EQ(toJson(AppVersionInfo{}).size(), 20u);
}

TEST(SettingRecords, WholeNumberFieldsTakeAnyNumberCutToItsIntegerPart)
{
    struct Case {
        const char* json;
        bool reads;
        std::optional<qint64> id;
    };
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
        ASSERT_EQ(taste.has_value(), c.reads) << c.json;
        if (taste) {
            EXPECT_EQ(taste->id, c.id) << c.json;
        }
    }
    auto hotkey = fromJson<WeightGoodsHotkeyModel>(Json{{"hotKey", 3.0}, {"price", "12.50"}});
    ASSERT_TRUE(hotkey);
    EXPECT_EQ(rk::dump(toJson(*hotkey)["hotKey"]), "3"); // written back as an integer
    EXPECT_FALSE(fromJson<WeightGoodsHotkeyModel>(Json{{"price", 12.5}}));
}

TEST(SettingRecords, MultiChoiceRowIsMadeFromItsFourValues)
{
    const CommonMoreSelectBean row = CommonMoreSelectBean::create(2, QStringLiteral("Sale"),
                                                                  QStringLiteral("offlineOrderCount"), true);
    EXPECT_EQ(rk::dump(toJson(row)), R"({"index":2,"name":"Sale","key":"offlineOrderCount","status":true})");
}

TEST(SettingRecords, ReleaseIsNewOnlyForAGreaterDecimalBuildNumber)
{
    struct Case {
        std::optional<QString> versionNo;
        bool isNew;
    };
    const Case cases[] = {
        {QStringLiteral("120"), true},  {QStringLiteral("100"), false}, {QStringLiteral("99"), false},
        {QStringLiteral("1.2.0"), false}, {QStringLiteral("abc"), false}, {QStringLiteral(""), false},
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
    auto config = fromJson<CommConfigBean>(Json::object());
    ASSERT_TRUE(config);
    EXPECT_FALSE(config->currencyId.has_value());
    EXPECT_TRUE(toJson(*config)["currencyId"].is_null());
}
