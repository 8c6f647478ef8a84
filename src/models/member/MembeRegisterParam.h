#pragma once
// Body of POST "EsMember/register" (written only).
#include "models/RecordKit.h"
#include "models/member/MemberCustomAttr.h"

#include <QDate>

struct MembeRegisterParam {
    // Head-office and shop ids travel as decimal text in this body.
    std::optional<QString> hqId;
    std::optional<QString> shopId;
    std::optional<qint64> levelId;
    std::optional<QString> phone;
    std::optional<QString> name;
    std::optional<QString> address;
    // yyyy-MM-dd; null without a birthday.
    std::optional<QString> birthDay;
    std::optional<QString> email;
    std::optional<QString> educationBackground;
    std::optional<QString> habit;
    std::optional<QString> idcard;
    std::optional<QString> income;
    std::optional<QString> industry;
    std::optional<QString> imageUrl;
    std::optional<QString> feature;
    std::optional<std::vector<MemberCustomAttr>> properties;
    std::optional<QString> nfcCardNo;
    std::optional<QString> integralTime;
    std::optional<QString> password;
    std::optional<QString> sex;

    // The birthday as the body carries it: yyyy-MM-dd, null for no (or an invalid) date.
    static std::optional<QString> birthDayText(const std::optional<QDate>& date);

    template <class V>
    void fields(V& v)
    {
        v("hqId", hqId);
        v("shopId", shopId);
        v("levelId", levelId);
        v("phone", phone, rk::masked);
        v("name", name);
        v("address", address);
        v("birthDay", birthDay);
        v("email", email);
        v("educationBackground", educationBackground);
        v("habit", habit);
        v("idcard", idcard, rk::masked);
        v("income", income);
        v("industry", industry);
        v("imageUrl", imageUrl);
        v("feature", feature);
        v("properties", properties);
        v("nfcCardNo", nfcCardNo, rk::masked);
        v("integralTime", integralTime);
        v("password", password, rk::masked);
        v("sex", sex);
    }
};
