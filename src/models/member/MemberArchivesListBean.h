#pragma once
// A row of the member list ("EsMember/list").
#include "models/RecordKit.h"

struct MemberArchivesListBean {
    std::optional<QString> name;
    std::optional<QString> phone;
    std::optional<QString> nfcCardNo;
    std::optional<QString> gender;
    std::optional<QString> birthDay;
    // Whole points here, unlike the member record.
    std::optional<qint64> point;
    std::optional<double> balance;
    // The server sometimes sends this as text; a text that is no number reads as null.
    std::optional<double> givenBalance;
    std::optional<qint64> status;

    template <class V>
    void fields(V& v)
    {
        v("name", name);
        v("phone", phone, rk::masked);
        v("nfcCardNo", nfcCardNo, rk::masked);
        v("gender", gender);
        v("birthDay", birthDay);
        v("point", point);
        v("balance", balance);
        v("givenBalance", givenBalance, rk::readWith(rk::decimalOrNumericText));
        v("status", status);
    }
};
