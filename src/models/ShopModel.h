/*
 * Plain records carry shop data between JSON and the program, and every field is optional so that
 * null stays distinct from 0, false or empty text. Each record's fields() passes its JSON keys and
 * members to a visitor by reference, so one list serves whatever the visitor does, and a member
 * left out of that list takes no part in it. The small predicates on the payment, number-plate and
 * switch records turn nullable values into plain yes or no answers, with null counting as no.
 * Static overloads do the same where the payment record itself may be null.
 */
#pragma once
// Shop records: the shop's detail, the create-shop body and its form rows, the shift hand-over
// statistics, the mobile-payment settings, the number-plate switch and the cashier switches.
#include "models/RecordKit.h"

// The shop's detail.
struct ShopInfoBean {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> shortName;
    std::optional<QString> contacts;
    std::optional<QString> contactsTel;
    std::optional<QString> address;
    std::optional<QString> logoUrl;
    std::optional<QString> city;
    std::optional<QString> province;
    std::optional<QString> area;
    std::optional<QString> invitationCode;
    std::optional<double> longitude;
    std::optional<double> latitude;
    std::optional<bool> isCommodityPermission;

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("name", name);
        // The keys of this record join words with underscores, while the other records here use
        // camel case. A key has to stay as the JSON spells it, so renaming "short_name" to match
        // its member would lose the value.
        v("short_name", shortName);
        v("contacts", contacts);
        // The phone number carries rk::masked as a third argument, as the phone fields of
        // CreateShopParam do; a new field holding a phone number needs the same mark.
        v("contacts_tel", contactsTel, rk::masked);
        v("address", address);
        v("logo_url", logoUrl);
        v("city", city);
        v("province", province);
        v("area", area);
        v("invitation_code", invitationCode);
        v("longitude", longitude);
        v("latitude", latitude);
        v("is_commodity_permission", isCommodityPermission);
    }
};

// Body that creates a shop (written only).
struct CreateShopParam {
    // Members start null, so the caller sets whatever the body is to carry. Which values must be
    // filled is told by submitType of the form rows, not by this record.
    std::optional<QString> name;
    std::optional<QString> shortName;
    std::optional<QString> address;
    std::optional<QString> province;
    std::optional<QString> city;
    std::optional<QString> area;
    std::optional<double> longitude;
    std::optional<double> latitude;
    std::optional<QString> username; // the user's phone number
    std::optional<QString> logoUrl;
    std::optional<QString> contacts;
    std::optional<QString> contactsTel;
    std::optional<qint64> shopType;
    std::optional<qint64> transferPriceType;
    // These four switches have three states: a new record holds null, which is not false, so a
    // choice of "no" has to be set explicitly.
    std::optional<bool> headquartersModifyPrice;
    std::optional<bool> useHeadquartersUnifiedPrice;
    std::optional<bool> useHeadquartersSupplier;
    std::optional<bool> useHeadquartersCustomer;
    std::optional<QString> softwareVersion;

    template <class V>
    void fields(V& v)
    {
        v("name", name);
        v("shortName", shortName);
        v("address", address);
        v("province", province);
        v("city", city);
        v("area", area);
        v("longitude", longitude);
        v("latitude", latitude);
        // Masked like contactsTel, because the value is a phone number although its key does not
        // say so.
        v("username", username, rk::masked);
        v("logoUrl", logoUrl);
        v("contacts", contacts);
        v("contactsTel", contactsTel, rk::masked);
        v("shopType", shopType);
        v("transferPriceType", transferPriceType);
        v("headquartersModifyPrice", headquartersModifyPrice);
        v("useHeadquartersUnifiedPrice", useHeadquartersUnifiedPrice);
        v("useHeadquartersSupplier", useHeadquartersSupplier);
        v("useHeadquartersCustomer", useHeadquartersCustomer);
        v("softwareVersion", softwareVersion);
    }
};

// One row of the create-shop form (written only).
struct ShopInfoAttrBean {
    // Spelled exactly as in CreateShopParam::fields(), for example "shortName" and not the
    // "short_name" of ShopInfoBean.
    std::optional<QString> key; // the CreateShopParam key the row fills
    std::optional<QString> name;
    std::optional<QString> showName;
    std::optional<qint64> submitType; // 1: must be filled
    std::optional<qint64> textType; // 1 text, 2 list choice, 3 several, 4 switch, 5 image
    // The one member of the row with an initial value: a new row already holds a string here,
    // while its other members start null.
    std::optional<QString> textValue = QString(QLatin1String(""));

    template <class V>
    void fields(V& v)
    {
        v("key", key);
        v("name", name);
        v("showName", showName);
        v("submitType", submitType);
        v("textType", textType);
        v("textValue", textValue);
    }
};

// Statistics of the current shift.
struct HandOverInfoModel {
    // Counts are qint64 and money is double. A figure that was never filled is null and not 0, so
    // code that adds figures up has to decide what null means, for example with value_or(0).
    std::optional<qint64> id;
    std::optional<qint64> shopId;
    std::optional<qint64> convenientOrderCount;
    std::optional<qint64> orderCount;
    std::optional<qint64> creditCount;
    std::optional<qint64> userId;
    std::optional<qint64> offlineOrderCount;
    std::optional<qint64> onlineOrderCount;
    std::optional<double> orderTotalAmount;
    std::optional<double> orderPaidAmount;
    std::optional<double> salesPreferential;
    // Both shift times are kept as text, so working out the length of a shift needs them parsed
    // first.
    std::optional<QString> signinTime;
    std::optional<QString> signOutTime;
    std::optional<double> cashPayAmount;
    std::optional<double> mobilePayAmount;
    std::optional<double> balancePayAmount;
    std::optional<double> creditPayAmount;
    std::optional<qint64> refundCount;
    std::optional<double> refundAmount;
    std::optional<qint64> rechargeCount;
    std::optional<double> rechargeTotalAmount;
    std::optional<double> rechargeAmount;
    std::optional<double> rechargeCaseAmount;
    std::optional<double> rechargePhoneAmount;
    std::optional<double> givenBalance;
    std::optional<double> officialAmount;
    std::optional<double> phoneWechatpayAmount;
    std::optional<double> phoneAlipayAmount;
    std::optional<double> personalAmount;
    std::optional<double> pettyCash;
    std::optional<double> cardPayAmount;
    std::optional<double> facePayAmount;
    std::optional<double> faceAlipayAmount;
    std::optional<double> saleTimesAmount;
    std::optional<qint64> timesCardCount;
    std::optional<double> timesPreAmount;
    std::optional<double> timesPayAmount;
    std::optional<double> onceCardDiscount;
    std::optional<double> handoverAmount;

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("shopId", shopId);
        v("convenientOrderCount", convenientOrderCount);
        v("orderCount", orderCount);
        v("creditCount", creditCount);
        v("userId", userId);
        v("offlineOrderCount", offlineOrderCount);
        v("onlineOrderCount", onlineOrderCount);
        v("orderTotalAmount", orderTotalAmount);
        v("orderPaidAmount", orderPaidAmount);
        v("salesPreferential", salesPreferential);
        // This key has a small "i" after "sign", while the next one has a capital "O". JSON keys
        // are compared letter by letter, so evening out the two spellings would lose a value.
        v("signinTime", signinTime);
        v("signOutTime", signOutTime);
        v("cashPayAmount", cashPayAmount);
        v("mobilePayAmount", mobilePayAmount);
        v("balancePayAmount", balancePayAmount);
        v("creditPayAmount", creditPayAmount);
        v("refundCount", refundCount);
        v("refundAmount", refundAmount);
        v("rechargeCount", rechargeCount);
        v("rechargeTotalAmount", rechargeTotalAmount);
        v("rechargeAmount", rechargeAmount);
        v("rechargeCaseAmount", rechargeCaseAmount);
        v("rechargePhoneAmount", rechargePhoneAmount);
        v("givenBalance", givenBalance);
        v("officialAmount", officialAmount);
        v("phoneWechatpayAmount", phoneWechatpayAmount);
        v("phoneAlipayAmount", phoneAlipayAmount);
        v("personalAmount", personalAmount);
        v("pettyCash", pettyCash);
        v("cardPayAmount", cardPayAmount);
        v("facePayAmount", facePayAmount);
        v("faceAlipayAmount", faceAlipayAmount);
        v("saleTimesAmount", saleTimesAmount);
        v("timesCardCount", timesCardCount);
        v("timesPreAmount", timesPreAmount);
        v("timesPayAmount", timesPayAmount);
        v("onceCardDiscount", onceCardDiscount);
        v("handoverAmount", handoverAmount);
    }
};

// The shop's mobile-payment settings.
struct MobilePayConfigurationBean {
    std::optional<qint64> id;
    std::optional<qint64> shopId;
    std::optional<QString> wechatQRCodeUrl;
    std::optional<QString> alipayQRCodeUrl;
    std::optional<bool> mobilePaymentFlag; // the official mobile payment is open
    std::optional<bool> isOtherPayChannel;
    // Only 1 lets the two code URLs count in isMobilePayUsable(); with 0 or null the answer there
    // rests on mobilePaymentFlag alone.
    std::optional<qint64> shopCodeFlag; // 1 own codes, 0 server link, null customer shows a code
    std::optional<qint64> shopCardFlag; // 1 or 2: card payment offered

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("shopId", shopId);
        v("wechatQRCodeUrl", wechatQRCodeUrl);
        v("alipayQRCodeUrl", alipayQRCodeUrl);
        v("mobilePaymentFlag", mobilePaymentFlag);
        v("isOtherPayChannel", isOtherPayChannel);
        v("shopCodeFlag", shopCodeFlag);
        v("shopCardFlag", shopCardFlag);
    }

    // Usable when the official channel is open, or the shop collects with its own codes and
    // has at least one of them.
    bool isMobilePayUsable() const;
    // Comparing an optional with a number gives false when it is null, so no separate check is
    // needed: 1 and 2 give true, 0 and null give false.
    bool isCardPayOffered() const { return shopCardFlag == 1 || shopCardFlag == 2; }

    // Without the record neither is offered.
    static bool isMobilePayUsable(const std::optional<MobilePayConfigurationBean>& config)
    {
        // The && stops at a null config, so the record is dereferenced only when it exists. The
        // inner call has no argument and therefore picks the member function, not this static
        // overload again.
        return config && config->isMobilePayUsable();
    }
    static bool isCardPayOffered(const std::optional<MobilePayConfigurationBean>& config)
    {
        return config && config->isCardPayOffered();
    }
};

// The shop's number-plate switch.
struct NumberPlateStatusBean {
    std::optional<bool> enableNumberPlate;
    std::optional<qint64> numberPlateType; // 0 entered by the cashier, 1 generated by the server

    template <class V>
    void fields(V& v)
    {
        v("enableNumberPlate", enableNumberPlate);
        v("numberPlateType", numberPlateType);
    }

    // A null switch counts as off, which makes both plate predicates below false as well, whatever
    // numberPlateType says.
    bool isEnabled() const { return enableNumberPlate == true; }
    // The retail page shows its number-plate button only for plates entered by hand.
    bool showsManualPlateButton() const { return isEnabled() && numberPlateType == 0; }
    // At most one of this and showsManualPlateButton() is true, since both test the same type.
    // With plates enabled, type 1 gives true here and hides the button, type 0 does the reverse,
    // and a null type makes both false.
    bool serverGeneratesPlate() const { return isEnabled() && numberPlateType == 1; }
};

// One cashier switch of the shop; "mark" says which one.
struct ButtonConfig {
    std::optional<qint64> id;
    // Nothing here indexes switches by mark or stops two of them from sharing one, so finding a
    // switch means searching the vector that listFrom() returns.
    std::optional<qint64> mark;
    std::optional<qint64> status; // 1 on, anything else off
    std::optional<QString> buttonName;

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("mark", mark);
        v("status", status);
        v("buttonName", buttonName);
    }

    // A null status is unequal to 1, so a switch without a status is off.
    bool isOn() const { return status == 1; }

    // The switches of an answer: anything but an array gives none; a bad element fails all.
    static std::optional<std::vector<ButtonConfig>> listFrom(const Json& data, ReadError* err = nullptr);
};
