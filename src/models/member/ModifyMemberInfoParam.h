/*
 * Carries the edited values of an existing member, each bound to its JSON key by fields(). It
 * largely repeats the registration body but adds the member's id, card number, status and disable
 * flag. All values start as null, so the caller has to fill in what the request should carry.
 */
#pragma once
// Body of PATCH "EsMember/modify" (written only). Custom properties go under "propertyList"
// here, not "properties" as when registering.
#include "models/RecordKit.h"
#include "models/member/MemberCustomAttr.h"

struct ModifyMemberInfoParam {
    std::optional<qint64> id;
    std::optional<QString> hqId;
    // Text here, as in the registration body, while MemberInfoBean holds the shop id as an
    // integer; a value taken from there must be converted first.
    std::optional<QString> shopId;
    std::optional<QString> cardNo;
    std::optional<QString> phone;
    std::optional<QString> name;
    std::optional<QString> address;
    // yyyy-MM-dd, as for registering (MembeRegisterParam::birthDayText).
    std::optional<QString> birthDay;
    std::optional<QString> email;
    std::optional<QString> educationBackground;
    std::optional<QString> habit;
    std::optional<QString> idcard;
    std::optional<QString> income;
    std::optional<QString> industry;
    std::optional<QString> imageUrl;
    std::optional<QString> feature;
    std::optional<bool> disable;
    // Same element type as MemberInfoBean::properties, so that list can be assigned as it is; only
    // the key differs.
    std::optional<std::vector<MemberCustomAttr>> propertyList;
    std::optional<QString> nfcCardNo;
    std::optional<qint64> levelId;
    std::optional<qint64> status;
    std::optional<QString> integralTime;
    std::optional<QString> sex;
    std::optional<QString> password;

    // The same five kinds of value are marked rk::masked as in MemberInfoBean, so a change to the
    // marks in one belongs in the other too.
    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("hqId", hqId);
        v("shopId", shopId);
        v("cardNo", cardNo, rk::masked);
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
        v("disable", disable);
        v("propertyList", propertyList);
        v("nfcCardNo", nfcCardNo, rk::masked);
        v("levelId", levelId);
        v("status", status);
        v("integralTime", integralTime);
        v("sex", sex);
        v("password", password, rk::masked);
    }
};
