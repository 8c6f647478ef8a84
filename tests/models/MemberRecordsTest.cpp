/*
 * Checks the member records: reading, writing back, the form used for logs, and the small
 * calculations on balances, birthdays and point expiry. Reads go through fromJson, which refuses a
 * wrong kind of value and can name its key in a ReadError, and toJson writes unset fields as null.
 * Each test is independent of the others; the first also needs the member fixture file on disk.
 */
#include "GoldenRecords.h"

#include "models/member/MemberArchivesListBean.h"
#include "models/member/MemberInfoAttrBean.h"
#include "models/member/MemberInfoAttrShowInfoBean.h"
#include "models/member/MemberInfoBean.h"
#include "models/member/MemberInfoStatisticsInfoBean.h"
#include "models/member/MemberLevelBean.h"
#include "models/member/MembeRegisterParam.h"
#include "models/member/ModifyMemberInfoParam.h"
#include "models/member/ShopMemberGrowthSettingModel.h"

#include <gtest/gtest.h>

TEST(MemberRecords, GoldenFixtureReadsAndWritesBack)
{
    const Json fixture = golden::loadFixture("member_records.json");
    auto member = golden::roundTrip<MemberInfoBean>(fixture, "MemberInfoBean");
    ASSERT_TRUE(member);
    // Both checks must stop the test on failure, since properties is dereferenced right after
    // them.
    ASSERT_TRUE(member->properties);
    EXPECT_EQ(member->properties->size(), 1u);
    golden::roundTrip<MemberCustomAttr>(fixture, "MemberCustomAttr");
    golden::roundTrip<MemberArchivesListBean>(fixture, "MemberArchivesListBean");
    golden::roundTrip<MemberInfoStatisticsInfoBean>(fixture, "MemberInfoStatisticsInfoBean");
    golden::roundTrip<MemberInfoAttrBean>(fixture, "MemberInfoAttrBean");
    golden::roundTrip<MemberInfoAttrShowInfoBean>(fixture, "MemberInfoAttrShowInfoBean");
    golden::roundTrip<MemberLevelBean>(fixture, "MemberLevelBean");
    golden::roundTrip<ShopMemberGrowthSettingModel>(fixture, "ShopMemberGrowthSettingModel");
    golden::roundTrip<MemberGrowthConditionDTOsBean>(fixture, "MemberGrowthConditionDTOsBean");
    golden::roundTrip<MembeRegisterParam>(fixture, "MembeRegisterParam");
    golden::roundTrip<ModifyMemberInfoParam>(fixture, "ModifyMemberInfoParam");
}

// Each count catches a key that was added or lost, and the loop catches a field that gained a
// default. A new default would otherwise be sent to the server without anyone setting it.
TEST(MemberRecords, EmptyRecordsWriteEveryKeyAsNull)
{
    struct Case {
        const char* name;
        Json written;
        std::size_t keys;
    };
    const Case cases[] = {
        {"MemberInfoBean", toJson(MemberInfoBean{}), 34},
        {"MemberCustomAttr", toJson(MemberCustomAttr{}), 5},
        {"MemberArchivesListBean", toJson(MemberArchivesListBean{}), 9},
        {"MemberInfoStatisticsInfoBean", toJson(MemberInfoStatisticsInfoBean{}), 4},
        {"MemberInfoAttrBean", toJson(MemberInfoAttrBean{}), 6},
        {"MemberInfoAttrShowInfoBean", toJson(MemberInfoAttrShowInfoBean{}), 4},
        {"MemberLevelBean", toJson(MemberLevelBean{}), 5},
        {"ShopMemberGrowthSettingModel", toJson(ShopMemberGrowthSettingModel{}), 6},
        {"MemberGrowthConditionDTOsBean", toJson(MemberGrowthConditionDTOsBean{}), 3},
        {"MembeRegisterParam", toJson(MembeRegisterParam{}), 20},
        {"ModifyMemberInfoParam", toJson(ModifyMemberInfoParam{}), 24},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.written.size(), c.keys) << c.name;
        for (auto it = c.written.begin(); it != c.written.end(); ++it)
            EXPECT_TRUE(it->is_null()) << c.name << "." << it.key();
    }
}

// This field accepts text as well as numbers: "12.5" reads as 12.5, while "abc" reads as null
// without failing the row. A boolean fails it. Whatever form came in, the value is written back as
// a number.
TEST(MemberRecords, ListRowGivenBalanceTakesNumbersAndNumericText)
{
    struct Case {
        const char* json;
        bool reads;
        std::optional<double> givenBalance;
    };
    const Case cases[] = {
        {R"({"givenBalance": 12.5})", true, 12.5},         {R"({"givenBalance": 12})", true, 12.0},
        {R"({"givenBalance": "12.5"})", true, 12.5},       {R"({"givenBalance": "abc"})", true, std::nullopt},
        {R"({"givenBalance": null})", true, std::nullopt}, {R"({"givenBalance": true})", false, std::nullopt},
    };
    for (const auto& c : cases) {
        auto row = fromJson<MemberArchivesListBean>(*rk::parse(std::string(c.json)));
        ASSERT_EQ(row.has_value(), c.reads) << c.json;
        if (row) {
            EXPECT_EQ(row->givenBalance, c.givenBalance) << c.json;
        }
    }
    MemberArchivesListBean row;
    row.givenBalance = 12.5;
    EXPECT_EQ(rk::dump(toJson(row)["givenBalance"]), "12.5"); // written as a number
}

// The list row wants an integer and checks the kind of number, not its value, so even 12.0 is
// refused. The member record takes the same key as a real number and keeps 10.5.
TEST(MemberRecords, PointsAreWholeInTheListButRealOnTheMember)
{
    const Json j = {{"point", 10.5}};
    EXPECT_FALSE(fromJson<MemberArchivesListBean>(j));
    EXPECT_FALSE(fromJson<MemberArchivesListBean>(Json{{"point", 12.0}}));
    auto member = fromJson<MemberInfoBean>(j);
    ASSERT_TRUE(member);
    EXPECT_DOUBLE_EQ(*member->point, 10.5);
}

// A fault in one nested attribute fails the whole member, and the key gives the path to it with
// the list index. The last call shows that the error argument can be left out, and that 1 does not
// pass for true.
TEST(MemberRecords, WrongKindAnywhereFailsTheMember)
{
    ReadError err;
    EXPECT_FALSE(fromJson<MemberInfoBean>(Json{{"id", "7"}}, &err));
    EXPECT_EQ(err.key, "id");
    EXPECT_FALSE(fromJson<MemberInfoBean>(Json{{"properties", {{{"memberId", 1.5}}}}}, &err));
    EXPECT_EQ(err.key, "properties[0].memberId");
    EXPECT_FALSE(fromJson<MemberInfoBean>(Json{{"verified", 1}}));
}

// Null and an empty list are kept apart: an absent list must not come back as an empty array when
// the record is written, neither for the member nor for the growth setting.
TEST(MemberRecords, AbsentPropertiesStayNullAndAreWrittenAsNull)
{
    auto member = fromJson<MemberInfoBean>(Json{{"id", 3}});
    ASSERT_TRUE(member);
    EXPECT_FALSE(member->properties.has_value());
    const Json written = toJson(*member);
    ASSERT_TRUE(written.contains("properties"));
    EXPECT_TRUE(written["properties"].is_null());

    auto setting = fromJson<ShopMemberGrowthSettingModel>(Json{{"bonusTime", 2}});
    ASSERT_TRUE(setting);
    EXPECT_FALSE(setting->memberGrowthConditionDTOs.has_value());
    EXPECT_TRUE(toJson(*setting)["memberGrowthConditionDTOs"].is_null());
}

TEST(MemberRecords, AvailableBalanceAddsBothBalancesExactly)
{
    MemberInfoBean m;
    EXPECT_DOUBLE_EQ(m.availableBalance(), 0.0);
    m.balance = 0.1;
    m.giveBalance = 0.2;
    EXPECT_EQ(m.availableBalance(), 0.3);
}

// The two bodies carry the same kind of attribute list under different keys, properties when
// registering and propertyList when modifying, so they cannot be swapped. The birthday is
// zero-padded text, 1990-03-05, and no date gives no text.
TEST(MemberRecords, RegistrationAndModificationBodies)
{
    MembeRegisterParam reg;
    reg.birthDay = MembeRegisterParam::birthDayText(QDate(1990, 3, 5));
    MemberCustomAttr attr;
    attr.name = QStringLiteral("hobby");
    attr.value = QStringLiteral("[\"tea\"]");
    reg.properties = std::vector<MemberCustomAttr>{attr};
    const Json r = toJson(reg);
    EXPECT_EQ(r["birthDay"], "1990-03-05");
    EXPECT_TRUE(r["properties"].is_array());
    EXPECT_FALSE(r.contains("propertyList"));
    EXPECT_FALSE(MembeRegisterParam::birthDayText(std::nullopt));

    ModifyMemberInfoParam mod;
    mod.propertyList = std::vector<MemberCustomAttr>{attr};
    const Json m = toJson(mod);
    EXPECT_EQ(m["propertyList"][0]["name"], "hobby");
    EXPECT_FALSE(m.contains("properties"));
}

// The name stays readable in the log while phone and password are hidden. Masking must not touch
// the record or its JSON, or the masked text would be sent as the password.
TEST(MemberRecords, LogFormMasksPhoneAndPassword)
{
    MemberInfoBean m;
    m.phone = QStringLiteral("13800138000");
    m.password = QStringLiteral("secret99");
    m.name = QStringLiteral("Lee");
    const QString log = toLogString(m);
    EXPECT_FALSE(log.contains(QStringLiteral("13800138000")));
    EXPECT_FALSE(log.contains(QStringLiteral("secret99")));
    EXPECT_TRUE(log.contains(QStringLiteral("Lee")));
    EXPECT_EQ(toJson(m)["password"], "secret99"); // the body itself is unchanged
}

// Null or 0 bonus years mean the far end date 9999-12-31. From 29 February 2024, one year lands on
// 1 March 2025 because that year has no 29 February; QDate::addYears would give 28 February
// instead. Four years reach the next leap year, so the day stays the 29th.
TEST(MemberRecords, PointExpiryDefaultsFromBonusYears)
{
    ShopMemberGrowthSettingModel s;
    const QDate today(2024, 2, 29);
    EXPECT_EQ(s.defaultPointExpiry(today), "9999-12-31");
    s.bonusTime = 0;
    EXPECT_EQ(s.defaultPointExpiry(today), "9999-12-31");
    s.bonusTime = 1;
    EXPECT_EQ(s.defaultPointExpiry(today), "2025-03-01");
    s.bonusTime = 4;
    EXPECT_EQ(s.defaultPointExpiry(today), "2028-02-29");
}
