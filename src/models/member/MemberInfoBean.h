/*
 * Carries one member's data between JSON and the program. Nearly all of the struct is optional
 * values, so a field the server left out stays distinct from 0, false or an empty text. fields()
 * is the single list that ties each value to its JSON key, and the kit walks it for both reading
 * and writing. A new member that is not added there is neither read nor written.
 */
#pragma once
// A member of the shop: looked up at the counter, edited by the member form and held as the
// member logged in to the current sale.
#include "models/RecordKit.h"
#include "models/member/MemberCustomAttr.h"

struct MemberInfoBean {
    std::optional<qint64> id;
    std::optional<qint64> shopId;
    std::optional<QString> name;
    std::optional<QString> phone;
    std::optional<QString> cardNo;
    // May hold a fraction, whereas the row type MemberArchivesListBean reads points as whole
    // numbers.
    std::optional<double> point;
    std::optional<double> balance;
    // Gift part of the money, kept apart from balance. With balance 10.5 and this one null,
    // availableBalance() gives 10.5. The member list names the same kind of amount givenBalance.
    std::optional<double> giveBalance;
    std::optional<QString> registDate;
    std::optional<qint64> consumeTimes;
    std::optional<QString> imageUrl;
    // Kept as the text received; nothing here parses or checks it as a date.
    std::optional<QString> birthDay;
    std::optional<QString> email;
    std::optional<QString> address;
    std::optional<QString> feature;
    std::optional<QString> sex;
    std::optional<QString> educationBackground;
    std::optional<QString> habit;
    std::optional<QString> idcard;
    std::optional<QString> income;
    std::optional<QString> industry;
    std::optional<QString> nfcCardNo;
    std::optional<bool> verified;
    std::optional<qint64> isDeleted;
    std::optional<bool> disable;
    std::optional<qint64> emlId;
    std::optional<QString> memberLevelName;
    // Custom field values. Registering sends such a list under this same key, but modifying sends
    // it as "propertyList".
    std::optional<std::vector<MemberCustomAttr>> properties;
    std::optional<qint64> timesCardCount;
    std::optional<qint64> growthValue;
    // 1 normal, 2 reported lost, 3 deactivated, 4 void.
    std::optional<qint64> status;
    std::optional<QString> integralTime;
    std::optional<QString> password;
    std::optional<qint64> countAddBalance;

    // Balance plus gift balance, a missing one counting as 0.
    double availableBalance() const;

    // The key strings are the contract with the server, so a C++ member can be renamed freely as
    // long as its string stays.
    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("shopId", shopId);
        v("name", name);
        // Phone, card number, identity card, NFC card and password are passed with rk::masked;
        // keep that mark when editing these entries.
        v("phone", phone, rk::masked);
        v("cardNo", cardNo, rk::masked);
        v("point", point);
        v("balance", balance);
        v("giveBalance", giveBalance);
        v("registDate", registDate);
        v("consumeTimes", consumeTimes);
        v("imageUrl", imageUrl);
        v("birthDay", birthDay);
        v("email", email);
        v("address", address);
        v("feature", feature);
        v("sex", sex);
        v("educationBackground", educationBackground);
        v("habit", habit);
        v("idcard", idcard, rk::masked);
        v("income", income);
        v("industry", industry);
        v("nfcCardNo", nfcCardNo, rk::masked);
        v("verified", verified);
        v("isDeleted", isDeleted);
        v("disable", disable);
        v("emlId", emlId);
        v("memberLevelName", memberLevelName);
        v("properties", properties);
        v("timesCardCount", timesCardCount);
        v("growthValue", growthValue);
        v("status", status);
        v("integralTime", integralTime);
        v("password", password, rk::masked);
        v("countAddBalance", countAddBalance);
    }
};
