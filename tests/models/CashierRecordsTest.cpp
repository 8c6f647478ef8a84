/*
 * Checks how the cashier's records are read from JSON, written back and logged: taxes, goods,
 * practices, parked orders and the bodies sent for an order. Whole records go both ways through
 * the fixture test, while the others fix single rules such as number kinds, the count of written
 * keys, error positions and small calculations. Logging and writing are kept apart: a log hides a
 * customer's phone, but the JSON of an order body still holds it. The tests share no state.
 */
#include "RecordGolden.h"
#include "support/JsonBuilders.h"

#include "models/AddCommodityParam.h"
#include "models/CashierModel.h"
#include "models/PaySuccessDialogParams.h"
#include "models/TasteDto.h"
#include "models/order/SettleMakeOrderParam.h"

namespace {

using testutil::j;

TEST(CashierRecords, FixtureReadsAndWritesBack)
{
    golden::runFixture("cashier_records.json",
                       {
                           {"TaxBean", golden::roundTrip<TaxBean>()},
                           {"PracticeBean", golden::roundTrip<PracticeBean>()},
                           {"PracticeInfo", golden::roundTrip<PracticeInfo>()},
                           {"AssociatedBean", golden::roundTrip<AssociatedBean>()},
                           {"AssociatedGoodsBean", golden::roundTrip<AssociatedGoodsBean>()},
                           {"SpecGroup", golden::roundTrip<SpecGroup>()},
                           {"Spec", golden::roundTrip<Spec>()},
                           {"MediaResource", golden::roundTrip<MediaResource>()},
                           {"CombinedCommodityDetailModel", golden::roundTrip<CombinedCommodityDetailModel>()},
                           {"QueryShopGoodsInventoryBean", golden::roundTrip<QueryShopGoodsInventoryBean>()},
                           {"TaxesConfigInfoBean", golden::roundTrip<TaxesConfigInfoBean>()},
                           {"CardPayBankModel", golden::roundTrip<CardPayBankModel>()},
                       });
}

TEST(CashierRecords, TaxKeepsIntegerAndDecimalKinds)
{
    // The two fields differ in kind: commodityRate is an integer and refuses 1.0, while rate is a
    // decimal that takes 6 and writes it as 6.0.
    auto tax = fromJson<TaxBean>(j(R"({"commodityRate": 1, "rate": 6})"));
    ASSERT_TRUE(tax);
    const Json out = toJson(*tax);
    EXPECT_TRUE(out["commodityRate"].is_number_integer());
    EXPECT_TRUE(out["rate"].is_number_float());
    EXPECT_EQ(out["rate"].dump(), "6.0");
    EXPECT_FALSE(fromJson<TaxBean>(j(R"({"commodityRate": 1.0})")));
}

TEST(CashierRecords, EmptyMapGivesAllNullsAndWritesEveryKey)
{
    auto inv = fromJson<QueryShopGoodsInventoryBean>(Json::object());
    ASSERT_TRUE(inv);
    const Json out = toJson(*inv);
    // Nothing was given, yet all 31 keys are written with null. The counts here and below fail
    // when a field is added or lost, so they have to be changed along with the records.
    EXPECT_EQ(out.size(), 31u);
    for (const auto& [k, v] : out.items())
        EXPECT_TRUE(v.is_null()) << k;
    EXPECT_EQ(toJson(AddCommodityParam{}).size(), 46u);
    EXPECT_EQ(toJson(HangOrderGoodsInfo{}).size(), 33u);
    EXPECT_EQ(toJson(QueryCallNumberOrdersParam{}).size(), 11u);
}

TEST(CashierRecords, SpecGroupWithNonObjectValueFails)
{
    ReadError err;
    // One bad entry fails the whole group, and the error names the place, index included, instead
    // of just the list.
    EXPECT_FALSE(fromJson<SpecGroup>(j(R"({"id": 1, "list": ["big"]})"), &err));
    EXPECT_EQ(err.key, "list[0]");
}

TEST(CashierRecords, PracticesTextKeepsOnlyTheChosenValue)
{
    // Four groups for four situations: two values checked, none checked, an empty value list and
    // no value list at all.
    auto groups = listFromJson<PracticeBean>(j(R"([
        {"id": 1, "wayId": 1, "wayName": "heat", "valueList": [
            {"valueId": 1, "name": "mild", "isCheck": false}, {"valueId": 2, "name": "hot", "isCheck": true},
            {"valueId": 3, "name": "extra", "isCheck": true}]},
        {"id": 2, "wayId": 2, "wayName": "ice", "valueList": [{"valueId": 4, "name": "none", "isCheck": false}]},
        {"id": 3, "wayId": 3, "wayName": "empty", "valueList": []},
        {"id": 4, "wayId": 4, "wayName": "missing"}])"));
    ASSERT_TRUE(groups);
    auto text = practicesToText(groups);
    ASSERT_TRUE(text);
    auto back = practicesFromText(*text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u); // groups without values are left out
    // Both hot and extra are checked, but the text keeps one value for a group, the first one
    // checked.
    ASSERT_EQ((*back)[0].valueList->size(), 1u);
    EXPECT_EQ(*(*back)[0].valueList->front().name, QStringLiteral("hot"));
    EXPECT_TRUE((*back)[1].valueList->empty()); // nothing chosen: empty value list

    EXPECT_FALSE(practicesToText(std::nullopt));
    // A list whose groups have no values gives no text at all, the same as a missing list.
    EXPECT_FALSE(practicesToText(std::vector<PracticeBean>{PracticeBean{}}));
    // Text that cannot be parsed gives no value instead of an exception.
    EXPECT_FALSE(practicesFromText(QStringLiteral("not json")));
}

TEST(CashierRecords, HelperRules)
{
    // Without a duration in the record the display time falls back to 5 seconds.
    EXPECT_EQ(fromJson<MediaResource>(j("{}"))->showSeconds(), 5.0);
    EXPECT_TRUE(fromJson<MediaResource>(j(R"({"resouceType": 1})"))->isVideo());
    EXPECT_FALSE(fromJson<MediaResource>(j(R"({"resouceType": 0})"))->isVideo());

    auto tax = fromJson<TaxesConfigInfoBean>(j(R"({"rateType": 2, "rate": 6})"));
    ASSERT_TRUE(tax);
    EXPECT_TRUE(tax->isOrderTax());
    // The rate is a percentage: 6 on 100.0 makes 6.0.
    EXPECT_DOUBLE_EQ(tax->taxOn(100.0), 6.0);
    // 19.99 * 6 / 100 = 1.1994: the tax is not rounded here, so a caller that needs cents has to
    // round it.
    EXPECT_DOUBLE_EQ(tax->taxOn(19.99), 1.1994);

    MobilePaySuccessDialogParam mobile{10.0, 0.0, 10.0, std::nullopt};
    // The missing balance is written as null and the key stays in the body.
    EXPECT_TRUE(toJson(mobile)["balance"].is_null());
}

TEST(CashierRecords, ParkedOrderLogMasksThePhone)
{
    HangOrderInfo order;
    order.memberPhone = QStringLiteral("13800138000");
    order.detail = std::vector<HangOrderGoodsInfo>{HangOrderGoodsInfo{}};
    EXPECT_FALSE(toLogString(order).contains(QStringLiteral("13800138000")));
    // Goods inside a parked order are written in full as well, with the same 33 keys as a line on
    // its own.
    EXPECT_EQ(toJson(order)["detail"][0].size(), 33u);
}

TEST(CashierRecords, ARechargeBodysLogHidesThePhoneItsLineIsNamedAfter)
{
    // The first line's name is the customer's phone, so hiding the phone field alone would still
    // leak the number through the line. The second line shows that an ordinary name stays readable
    // in the log.
    OrderGoodsInfoBean line;
    line.name = QStringLiteral("13900139000");
    OrderGoodsInfoBean other;
    other.name = QStringLiteral("Latte");
    SettleMakeOrderParam body;
    body.customerPhone = QStringLiteral("13900139000");
    body.detailList = std::vector<OrderGoodsInfoBean>{line, other};
    const QString log = toLogString(body);
    EXPECT_FALSE(log.contains(QStringLiteral("13900139000"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Latte"))) << log.toStdString();
    // Written for the server, it stays whole.
    EXPECT_EQ(toJson(body)["detailList"][0]["name"], "13900139000");
}

TEST(TasteDto, ReadsTheTasteList)
{
    auto dto = fromJson<TasteDto>(j(R"({"list": [{"id": 1, "propertyName": "less salt"}]})"));
    ASSERT_TRUE(dto);
    EXPECT_EQ(*dto->list->front().propertyName, QStringLiteral("less salt"));
    // Asks for the first key written, which must be the same name the list was read from.
    EXPECT_EQ(toJson(*dto).begin().key(), "list");
    // An object in place of the array fails the read; it is not taken as an empty list.
    EXPECT_FALSE(fromJson<TasteDto>(j(R"({"list": {}})")));
}

} // namespace
