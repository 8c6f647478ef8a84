/*
 * Checks how account, shop and staff records are read from JSON, written back and put into logs.
 * The fixture test sends whole records both ways, and the others pin down single rules: which
 * kinds of value a field takes, which key names are written, and what a log hides. A value of the
 * wrong kind makes the read of the whole record fail, whereas a missing key leaves null. The tests
 * share no state, as each builds its records from JSON text or in code.
 */
#include "RecordGolden.h"
#include "support/JsonBuilders.h"

#include "models/AccountModel.h"
#include "models/EmployeeInfoModel.h"

namespace {

using testutil::j;

TEST(AccountRecords, FixtureReadsAndWritesBack)
{
    // Pairs the record names with the round trip of their type; a new record type needs its own
    // entry here to be covered.
    golden::runFixture("account_records.json",
                       {
                           {"LoginModel", golden::roundTrip<LoginModel>()},
                           {"AccountInfoModel", golden::roundTrip<AccountInfoModel>()},
                           {"InvitationInfoModel", golden::roundTrip<InvitationInfoModel>()},
                           {"ShopInfoModel", golden::roundTrip<ShopInfoModel>()},
                           {"BindedShopInfoModel", golden::roundTrip<BindedShopInfoModel>()},
                           {"ShopSaleManBean", golden::roundTrip<ShopSaleManBean>()},
                           {"SignBillPersonBean", golden::roundTrip<SignBillPersonBean>()},
                           {"EmployeeInfoModel", golden::roundTrip<EmployeeInfoModel>()},
                       });
}

// Text that is no integer is read as null and the record survives, but a boolean or the decimal
// 2.0 fails the whole record.
TEST(AccountRecords, SexTakesAnIntegerOrIntegerText)
{
    struct Case {
        const char* json;
        bool ok;
        std::optional<qint64> sex;
    };
    const Case cases[] = {
        {R"({"sex": 2})", true, 2},
        {R"({"sex": "2"})", true, 2},
        {R"({"sex": "abc"})", true, std::nullopt},
        {R"({"sex": ""})", true, std::nullopt},
        {R"({"sex": null})", true, std::nullopt},
        {R"({})", true, std::nullopt},
        {R"({"sex": true})", false, std::nullopt},
        {R"({"sex": 2.0})", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto a = fromJson<AccountInfoModel>(j(c.json));
        ASSERT_EQ(a.has_value(), c.ok);
        if (a) {
            EXPECT_EQ(a->sex, c.sex);
        }
    }
    // Reading text does not mean writing text: "1" comes back out as the integer 1.
    EXPECT_TRUE(toJson(*fromJson<AccountInfoModel>(j(R"({"sex": "1"})")))["sex"].is_number_integer());
}

TEST(AccountRecords, ShopIdsAreWrittenInSnakeCaseAndSurviveACopy)
{
    auto shop = fromJson<ShopInfoModel>(j(R"({"hqId": 7, "shopId": 9, "id": 9})"));
    ASSERT_TRUE(shop);
    const Json out = toJson(*shop);
    // Three keys were read but 27 are written, since unset fields are written too. A field added
    // to the record changes this number.
    EXPECT_EQ(out.size(), 27u);
    EXPECT_EQ(out["hq_id"], 7);
    EXPECT_EQ(out["shop_id"], 9);
    EXPECT_FALSE(out.contains("hqId"));
    EXPECT_FALSE(out.contains("shopId"));
    // The stored text is read back with both ids.
    ShopInfoModel copy = copyOf(*shop);
    EXPECT_EQ(copy.hqId, 7);
    EXPECT_EQ(copy.shopId, 9);
    // The camel-case key wins when both are present.
    EXPECT_EQ(fromJson<ShopInfoModel>(j(R"({"shopId": 1, "shop_id": 2})"))->shopId, 1);
    // Unlike sex above, a shop id does not take a number written as text.
    EXPECT_FALSE(fromJson<ShopInfoModel>(j(R"({"shop_id": "2"})")));

    auto noShopId = fromJson<ShopInfoModel>(j(R"({"id": 12})"));
    // Without a shop id the record's own id, 12, stands in for it.
    EXPECT_EQ(noShopId->effectiveShopId(), 12);
    EXPECT_EQ(fromJson<ShopInfoModel>(j(R"({"max_discount": 90})"))->maxDiscount, 90.0);
    // Here isBoss is a number and a boolean fails the read; in the employee record below it is a
    // boolean.
    EXPECT_FALSE(fromJson<ShopInfoModel>(j(R"({"isBoss": true})")));
    EXPECT_TRUE(fromJson<ShopInfoModel>(j(R"({"isBoss": 1})"))->isAdmin());
}

TEST(AccountRecords, GuideSelection)
{
    // Guide 1 has no flags, 2 is selected, and 3 is selected but disabled. Two are marked, and the
    // selection has to give 2.
    auto guides = listFromJson<ShopSaleManBean>(
        j(R"([{"id": 1}, {"id": 2, "isSelect": true}, {"id": 3, "isSelect": true, "enableStatus": false}])"));
    ASSERT_TRUE(guides);
    EXPECT_FALSE((*guides)[0].isSelect.has_value()); // absent key: null, not false
    EXPECT_EQ(ShopSaleManBean{}.isSelect, false);
    EXPECT_EQ(ShopSaleManBean::getSelected(guides)->id, 2);
    EXPECT_TRUE((*guides)[0].isListed());
    EXPECT_FALSE((*guides)[2].isListed());
    ShopSaleManBean::cancelAllSelectStatus(guides);
    // Cancelling writes false everywhere, also into guide 1, where the flag was null.
    for (const auto& g : *guides)
        EXPECT_EQ(g.isSelect, false);
    EXPECT_EQ(ShopSaleManBean::getSelected(guides), nullptr);
    // Both helpers must take a missing list: one answers null, the other does nothing.
    std::optional<std::vector<ShopSaleManBean>> none;
    EXPECT_EQ(ShopSaleManBean::getSelected(none), nullptr);
    ShopSaleManBean::cancelAllSelectStatus(none);
    EXPECT_FALSE(fromJson<SignBillPersonBean>(Json::object())->isSelect);
}

TEST(AccountRecords, LogStringsHideSecrets)
{
    auto login = fromJson<LoginModel>(j(R"({"userId": 1, "token": "tok-123", "phonenumber": "13800138000"})"));
    ASSERT_TRUE(login);
    const QString log = toLogString(*login);
    EXPECT_FALSE(log.contains(QStringLiteral("tok-123")));
    EXPECT_FALSE(log.contains(QStringLiteral("13800138000")));
    EXPECT_EQ(toJson(*login)["token"], "tok-123"); // the stored form keeps them

    // The phone has to be hidden in a list of records too, not just in a single one.
    std::vector<SignBillPersonBean> people(1);
    people[0].phone = QStringLiteral("13900139000");
    EXPECT_FALSE(toLogString(people).contains(QStringLiteral("13900139000")));
}

TEST(AccountRecords, EmployeeTextForm)
{
    auto e
        = fromJson<EmployeeInfoModel>(j(R"({"id": 1, "maxDiscount": 8, "createTime": "2024-01-01", "isBoss": false})"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->maxDiscount, 8.0);
    // Compares the whole text, so order and format count: unset fields appear as null, and the
    // integer 8 is printed as 8.0 because the field is a decimal.
    EXPECT_EQ(e->toString(),
              QStringLiteral("EmployeeInfoModel{id: 1, userId: null, inviterId: null, shopId: null, type: null, "
                             "maxDiscount: 8.0, maxDiscountPrice: null, createTime: 2024-01-01, basePay: null, "
                             "status: null, loginBoss: null, isBoss: false}"));
}

TEST(AccountRecords, ProfileChangeBodyAlwaysCarriesANullShop)
{
    auto profile = fromJson<AccountInfoModel>(j(R"({"username": "13800138000", "name": "Li", "sex": 1})"));
    // The name is changed after the copy from the profile, so Wang replaces Li while the user name
    // and sex stay.
    auto body = ModifyAccountInfoParam::fromProfile(*profile);
    body.name = QStringLiteral("Wang");
    // Comparing the dumped text also fixes the order of the keys and shows that unset fields are
    // sent as null instead of being left out.
    EXPECT_EQ(toJson(body).dump(),
              R"({"username":"13800138000","name":"Wang","headImageUrl":null,"sex":1,"birthday":null,"shopId":null})");
    EXPECT_TRUE(listFromJson<InvitationInfoModel>(Json::array())->empty());
}

} // namespace
