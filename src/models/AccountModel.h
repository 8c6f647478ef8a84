#pragma once
// Account records: the login user, the account profile and its change body, shop invitations,
// the shops of the account, the terminal's bound shop, shopping guides and sign-bill customers.
#include "models/RecordKit.h"

// The user as the login answers it ("userInfo" -> "user").
struct LoginModel {
    std::optional<qint64> userId;
    std::optional<QString> name;
    std::optional<QString> headImageUrl;
    std::optional<QString> userName;
    std::optional<QString> token;
    std::optional<qint64> serverId;
    std::optional<QString> roleName;
    std::optional<QString> phonenumber;

    template <class V>
    void fields(V& v)
    {
        v("userId", userId);
        v("name", name);
        v("headImageUrl", headImageUrl);
        v("userName", userName);
        v("token", token, rk::masked);
        v("serverId", serverId);
        v("roleName", roleName);
        v("phonenumber", phonenumber, rk::masked);
    }
};

// The account profile.
struct AccountInfoModel {
    std::optional<qint64> id;
    std::optional<QString> username; // the login name, which is the phone number
    std::optional<QString> name;
    std::optional<QString> headImageUrl;
    std::optional<qint64> sex; // 1 male, 2 female; also sent as text by some servers
    std::optional<QString> birthday;

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("username", username, rk::masked);
        v("name", name);
        v("headImageUrl", headImageUrl);
        v("sex", sex, rk::readWith(rk::integerOrNumericText));
        v("birthday", birthday);
    }
};

// Body that changes the account profile (written only).
struct ModifyAccountInfoParam {
    std::optional<QString> username;
    std::optional<QString> name;
    std::optional<QString> headImageUrl;
    std::optional<qint64> sex;
    std::optional<QString> birthday;
    std::optional<qint64> shopId;

    template <class V>
    void fields(V& v)
    {
        v("username", username, rk::masked);
        v("name", name);
        v("headImageUrl", headImageUrl);
        v("sex", sex);
        v("birthday", birthday);
        v("shopId", shopId);
    }

    // A body carrying the profile's values; the page then replaces the one it changes.
    static ModifyAccountInfoParam fromProfile(const AccountInfoModel& profile);
};

// An invitation of the account to join a shop as an employee.
struct InvitationInfoModel {
    std::optional<qint64> id;
    std::optional<qint64> userId;
    std::optional<qint64> shopId;
    std::optional<QString> shopName;
    std::optional<QString> shortName;
    std::optional<QString> empName;
    std::optional<QString> logo;
    std::optional<qint64> roleId;
    std::optional<QString> roleName;
    std::optional<qint64> status;
    std::optional<double> maxDiscountPrice;
    std::optional<qint64> inviterId;
    std::optional<qint64> sex;
    std::optional<QString> birthday;
    std::optional<double> basePay;
    std::optional<QString> userName;
    std::optional<QString> name;
    std::optional<qint64> type;
    std::optional<double> maxDiscount;
    std::optional<qint64> loginBoss;
    std::optional<QString> jobNumber;
    std::optional<bool> isBoss;
    std::optional<qint64> shopType;
    std::optional<double> buyingPrice;
    std::optional<double> allocationPrice;
    std::optional<QString> remarks;
    std::optional<qint64> createId;
    std::optional<QString> createName;
    std::optional<QString> createTime;
    std::optional<qint64> updateId;
    std::optional<QString> updateName;
    std::optional<QString> updateTime;
    std::optional<bool> isDelete;

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("userId", userId);
        v("shopId", shopId);
        v("shopName", shopName);
        v("shortName", shortName);
        v("empName", empName);
        v("logo", logo);
        v("roleId", roleId);
        v("roleName", roleName);
        v("status", status);
        v("maxDiscountPrice", maxDiscountPrice);
        v("inviterId", inviterId);
        v("sex", sex);
        v("birthday", birthday);
        v("basePay", basePay);
        v("userName", userName, rk::masked);
        v("name", name);
        v("type", type);
        v("maxDiscount", maxDiscount);
        v("loginBoss", loginBoss);
        v("jobNumber", jobNumber);
        v("isBoss", isBoss);
        v("shopType", shopType);
        v("buyingPrice", buyingPrice);
        v("allocationPrice", allocationPrice);
        v("remarks", remarks);
        v("createId", createId);
        v("createName", createName);
        v("createTime", createTime);
        v("updateId", updateId);
        v("updateName", updateName);
        v("updateTime", updateTime);
        v("isDelete", isDelete);
    }
};

// A shop the account may work in. The head-office and shop ids are read from "hqId"/"shopId"
// and written as "hq_id"/"shop_id".
struct ShopInfoModel {
    std::optional<QString> area;
    std::optional<QString> invitationCode;
    std::optional<QString> address;
    std::optional<QString> createTime;
    std::optional<QString> logoUrl;
    std::optional<QString> city;
    std::optional<qint64> inviterId;
    std::optional<QString> empName;
    std::optional<qint64> expireTime;
    std::optional<QString> name;
    std::optional<qint64> countDownTime;
    std::optional<qint64> hqId;
    std::optional<qint64> shopId;
    std::optional<double> maxDiscountPrice;
    std::optional<double> maxDiscount;
    std::optional<QString> contactsTel;
    std::optional<QString> province;
    std::optional<qint64> userId;
    std::optional<qint64> isBoss; // 1: the account administers the shop
    std::optional<QString> userUrl;
    std::optional<QString> shortName;
    std::optional<bool> isChain;
    std::optional<QString> contacts;
    std::optional<QString> roleName;
    std::optional<qint64> storeId;
    std::optional<bool> selectStatus;
    std::optional<qint64> id;

    template <class V>
    void fields(V& v)
    {
        v("area", area);
        v("invitation_code", invitationCode);
        v("address", address);
        v("createTime", createTime);
        v("logoUrl", logoUrl);
        v("city", city);
        v("inviter_id", inviterId);
        v("emp_name", empName);
        v("expire_time", expireTime);
        v("name", name);
        v("countDownTime", countDownTime);
        v(rk::Key{"hqId", "hq_id"}, hqId);
        v(rk::Key{"shopId", "shop_id"}, shopId);
        v("max_discount_price", maxDiscountPrice);
        v("max_discount", maxDiscount);
        v("contactsTel", contactsTel, rk::masked);
        v("province", province);
        v("user_id", userId);
        v("isBoss", isBoss);
        v("user_url", userUrl);
        v("shortName", shortName);
        v("isChain", isChain);
        v("contacts", contacts);
        v("roleName", roleName);
        v("storeId", storeId);
        v("selectStatus", selectStatus);
        v("id", id);
    }

    // The stored "shopInfo" text carries the written keys; reading it back keeps the two ids.
    bool afterRead(const Json& obj, ReadError* err);

    // The shop id, or the record id when the shop id is null.
    std::optional<qint64> effectiveShopId() const { return shopId ? shopId : id; }
    bool isAdmin() const { return isBoss == 1; }
};

// The shop this terminal is bound to.
struct BindedShopInfoModel {
    std::optional<qint64> id;
    std::optional<qint64> shopId;
    std::optional<QString> macNo;
    std::optional<QString> name;

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("shop_id", shopId);
        v("mac_no", macNo);
        v("name", name);
    }
};

// A shopping guide (salesman) of the shop.
struct ShopSaleManBean {
    std::optional<qint64> id;
    std::optional<QString> assistantStaff;
    std::optional<bool> enableStatus;
    std::optional<bool> isSelect = false; // a read record holds null when the key is absent

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("assistantStaff", assistantStaff);
        v("enableStatus", enableStatus);
        v("isSelect", isSelect);
    }

    // Only guides explicitly disabled are left out of the choice.
    bool isListed() const { return enableStatus != false; }

    // The first guide marked selected; null for a null or empty list or when none is.
    static const ShopSaleManBean* getSelected(const std::optional<std::vector<ShopSaleManBean>>& guides);
    static void cancelAllSelectStatus(std::optional<std::vector<ShopSaleManBean>>& guides);
};

// A sign-bill (credit) customer.
struct SignBillPersonBean {
    std::optional<QString> phone;
    std::optional<QString> createTime;
    std::optional<QString> name;
    std::optional<QString> shopName;
    std::optional<qint64> id;
    std::optional<qint64> shopId;
    std::optional<bool> isSelect = false;

    template <class V>
    void fields(V& v)
    {
        v("phone", phone, rk::masked);
        v("createTime", createTime);
        v("name", name);
        v("shopName", shopName);
        v("id", id);
        v("shopId", shopId);
        v("isSelect", isSelect);
    }
};
