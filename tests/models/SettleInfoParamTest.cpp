/*
 * A settlement record is written to JSON and to the log, and read back by its enum names. The
 * checks cover the number of keys, a field that stays out of the JSON, and codes that must not
 * appear in the log.
 */
#include "models/SettleInfoParam.h"

#include <gtest/gtest.h>

namespace {

TEST(SettleInfoParam, WritesEnumsByNameAndMasksCodesInTheLog)
{
    SettleInfoParam p;
    p.industryMode = IndustryMode::retail;
    p.orderType = OrderType::memberRecharge;
    // One default line, enough to count the keys that each goods entry writes.
    p.goodsBeans = std::vector<GoodsBean>(1);
    p.memberRechargeInfo = MemberRechargeInfoBean{5, QStringLiteral("13800138000"), 100.0, 0.0};
    p.mobilePayCode = QStringLiteral("134567890123456789");
    p.originalPayWay = 2;
    const Json out = toJson(p);
    ASSERT_EQ(out.size(), 23u);
    EXPECT_EQ(out.begin().key(), "industryMode");
    EXPECT_EQ(out["industryMode"], "retail");
    EXPECT_EQ(out["orderType"], "memberRecharge");
    EXPECT_TRUE(out["purchaseMemberInfo"].is_null());
    EXPECT_EQ(out["goodsBeans"][0].size(), 80u);
    // The field was set to 2 above, so its absence shows that it is never written, not that it was
    // empty.
    EXPECT_FALSE(out.contains("originalPayWay"));
    EXPECT_FALSE(p.isRefund());

    const QString log = toLogString(p);
    EXPECT_FALSE(log.contains(QStringLiteral("134567890123456789")));
    // This value sits inside the nested recharge record, so masking has to reach below the top
    // level.
    EXPECT_FALSE(log.contains(QStringLiteral("13800138000")));

    for (auto t : {OrderType::refundByGoods, OrderType::refundByOrder}) {
        p.orderType = t;
        EXPECT_TRUE(p.isRefund());
    }
}

TEST(SettleInfoParam, EnumNamesReadBackAndUnknownNamesFail)
{
    auto back
        = fromJson<SettleInfoParam>(Json::parse(R"({"industryMode": "restaurant", "orderType": "refundByOrder"})"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->industryMode, IndustryMode::restaurant);
    EXPECT_EQ(back->orderType, OrderType::refundByOrder);
    ReadError err;
    // Part of a valid name such as "refundByOrder" is not enough.
    EXPECT_FALSE(fromJson<SettleInfoParam>(Json::parse(R"({"orderType": "refund"})"), &err));
    EXPECT_EQ(err.key, "orderType");
}

} // namespace
