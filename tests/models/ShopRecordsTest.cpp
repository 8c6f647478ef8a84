/*
 * Shop and page records are read from server-style JSON, and the answers they derive from their
 * flags are checked. List helpers differ in what they forgive: some turn a missing list into an
 * empty one, but an entry of the wrong kind makes the result absent. A page is decoded in two
 * steps, first the page with its entries as raw JSON and then the entries as a chosen record type,
 * so a bad entry only shows in the second step.
 */
#include "RecordGolden.h"
#include "support/JsonBuilders.h"

#include "models/PageModel.h"
#include "models/ShopModel.h"

namespace {

using testutil::j;

TEST(ShopRecords, FixtureReadsAndWritesBack)
{
    // Each pair ties an entry of the fixture to the check for its type.
    golden::runFixture("shop_records.json",
                       {
                           {"ShopInfoBean", golden::roundTrip<ShopInfoBean>()},
                           {"HandOverInfoModel", golden::roundTrip<HandOverInfoModel>()},
                           {"MobilePayConfigurationBean", golden::roundTrip<MobilePayConfigurationBean>()},
                           {"NumberPlateStatusBean", golden::roundTrip<NumberPlateStatusBean>()},
                           {"ButtonConfig", golden::roundTrip<ButtonConfig>()},
                       });
}

TEST(ShopRecords, MobilePayUsability)
{
    struct Case {
        const char* json;
        bool mobile;
        bool card;
    };
    // Mobile payment is usable when mobilePaymentFlag is true, or when shopCodeFlag is 1 and at
    // least one of the two code images has a non-empty address. In the second case the flag is
    // false, but the shop code with "a.png" is enough. Card payment depends on shopCardFlag alone:
    // 1 and 2 offer it, 3 or a missing flag doesn't.
    const Case cases[] = {
        {R"({"mobilePaymentFlag": true})", true, false},
        {R"({"mobilePaymentFlag": false, "shopCodeFlag": 1, "alipayQRCodeUrl": "a.png"})", true, false},
        {R"({"shopCodeFlag": 1, "wechatQRCodeUrl": "w.png", "shopCardFlag": 1})", true, true},
        {R"({"mobilePaymentFlag": false, "shopCodeFlag": 0, "alipayQRCodeUrl": "a.png"})", false, false},
        {R"({"shopCodeFlag": 1, "wechatQRCodeUrl": "", "alipayQRCodeUrl": null})", false, false},
        {R"({"shopCardFlag": 2})", false, true},
        {R"({"shopCardFlag": 3})", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto config = fromJson<MobilePayConfigurationBean>(j(c.json));
        ASSERT_TRUE(config);
        EXPECT_EQ(MobilePayConfigurationBean::isMobilePayUsable(config), c.mobile);
        EXPECT_EQ(MobilePayConfigurationBean::isCardPayOffered(config), c.card);
    }
    // A configuration that was never loaded counts as offering neither way of paying.
    EXPECT_FALSE(MobilePayConfigurationBean::isMobilePayUsable(std::nullopt));
    EXPECT_FALSE(MobilePayConfigurationBean::isCardPayOffered(std::nullopt));
}

TEST(ShopRecords, SwitchesAndPlates)
{
    // Plates are enabled in both, so numberPlateType alone decides: 0 shows the manual button, 1
    // leaves the plate to the server.
    auto manual = fromJson<NumberPlateStatusBean>(j(R"({"enableNumberPlate": true, "numberPlateType": 0})"));
    auto server = fromJson<NumberPlateStatusBean>(j(R"({"enableNumberPlate": true, "numberPlateType": 1})"));
    EXPECT_TRUE(manual->showsManualPlateButton());
    EXPECT_FALSE(server->showsManualPlateButton());
    EXPECT_TRUE(server->serverGeneratesPlate());

    auto buttons = ButtonConfig::listFrom(j(R"([{"mark": 1, "status": 1}, {"mark": 2, "status": 2}])"));
    ASSERT_TRUE(buttons);
    EXPECT_TRUE((*buttons)[0].isOn());
    // Status 2 is off; a non-zero status isn't enough.
    EXPECT_FALSE((*buttons)[1].isOn());
    // An object or null in place of the list gives an empty list, while a list holding an entry
    // that can't be read gives no list at all.
    EXPECT_TRUE(ButtonConfig::listFrom(j(R"({"mark": 1})"))->empty());
    EXPECT_TRUE(ButtonConfig::listFrom(Json())->empty());
    EXPECT_FALSE(ButtonConfig::listFrom(j(R"([{"mark": "1"}])")));

    // A whole number is accepted for a decimal field, but 1 is not accepted for a true/false
    // field.
    EXPECT_EQ(fromJson<ShopInfoBean>(j(R"({"longitude": 114})"))->longitude, 114.0);
    EXPECT_FALSE(fromJson<ShopInfoBean>(j(R"({"is_commodity_permission": 1})")));
}

TEST(ShopRecords, WriteOnlyBodies)
{
    CreateShopParam shop;
    shop.name = QStringLiteral("Tea house");
    const Json out = toJson(shop);
    EXPECT_EQ(out.size(), 19u);
    EXPECT_TRUE(out["headquartersModifyPrice"].is_null());

    ShopInfoAttrBean row;
    // textValue is the one field that starts as text instead of null.
    EXPECT_EQ(toJson(row).dump(),
              R"({"key":null,"name":null,"showName":null,"submitType":null,"textType":null,"textValue":""})");
}

TEST(PageRecords, ReadsServerKeysAndWritesItsOwn)
{
    auto page = PageModel::fromJson(j(R"({"totalSizes": 2, "totalPages": 1, "content": [{}, {}]})"));
    ASSERT_TRUE(page);
    // The names differ by direction: totalSizes, totalPages and content are read, while total,
    // pages and data are written. Feeding the written form back in would therefore not fill these
    // fields.
    EXPECT_EQ(toJson(*page).dump(), R"({"total":2,"pages":1,"data":[{},{}]})");

    auto empty = PageModel::fromJson(j(R"({"totalSizes": 0, "totalPages": 0, "content": []})"));
    EXPECT_FALSE(empty->hasItems());
    auto partial = PageModel::fromJson(j(R"({"totalSizes": 3})"));
    ASSERT_TRUE(partial);
    EXPECT_FALSE(partial->totalPages);
    EXPECT_FALSE(partial->content);
    EXPECT_FALSE(partial->hasItems());
    // content is absent here, yet items() still gives a list, so callers can loop over it without
    // a check.
    EXPECT_TRUE(partial->items<ButtonConfig>()->empty());
    // A page built in code starts with an empty list, unlike a page read without the key.
    EXPECT_TRUE(PageModel{}.content && PageModel{}.content->empty());

    for (const char* bad : {R"({"content": {}})", R"({"totalSizes": 1.0})", "[]"})
        EXPECT_FALSE(PageModel::fromJson(j(bad))) << bad;
}

TEST(PageRecords, ItemsAreDecodedWithTheirOwnRecord)
{
    auto page = PageModel::fromJson(j(R"({"content": [{"mark": 1}, {"mark": 2}]})"));
    auto items = page->items<ButtonConfig>();
    ASSERT_TRUE(items);
    EXPECT_EQ((*items)[1].mark, 2);

    ReadError err;
    auto bad = PageModel::fromJson(j(R"({"content": [{"mark": 1}, 5, {"mark": 2}]})"));
    // The page itself reads although its second entry is 5, because the entries are still raw JSON
    // at this point.
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->items<ButtonConfig>(&err));
    EXPECT_EQ(err.key, "content[1]");
    auto badKey = PageModel::fromJson(j(R"({"content": [{"mark": 1.5}]})"));
    EXPECT_FALSE(badKey->items<ButtonConfig>(&err));
    // The same error object is used again, so the new path has replaced "content[1]".
    EXPECT_EQ(err.key, "content[0].mark");
}

} // namespace
