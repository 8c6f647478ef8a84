/*
 * Holds one supplier record as optional values, with fields() pairing each JSON key with its
 * member for the record kit. Codes are kept as plain integers and are not checked or translated
 * here, so an unknown code passes through unchanged.
 */
#pragma once
// A supplier of the shop ("CommShopSupplier/list"). The codes are the server's.
#include "models/RecordKit.h"

struct SupplierBean {
    std::optional<qint64> id;
    std::optional<QString> supplierName;
    std::optional<QString> supplierContacts;
    // Text, so leading zeros and a plus sign survive.
    std::optional<QString> supplierTel;
    std::optional<qint64> managementType;
    std::optional<qint64> businessStatus;
    std::optional<qint64> accountStatus;
    std::optional<qint64> settlementType;
    std::optional<qint64> settlementTime;
    std::optional<qint64> shareType;
    std::optional<double> minimumGuarantee;
    std::optional<bool> selectStatus;
    std::optional<qint64> salesmanId;
    // A whole number, unlike minimumGuarantee, which is a double.
    std::optional<qint64> appointmentPrice;
    std::optional<qint64> deliveryCycle;
    std::optional<QString> bankAccount;
    std::optional<QString> accountBank;
    std::optional<QString> registrationNumber;
    std::optional<QString> businessLicense;
    // Differs from the next member only by its suffix: this one is an id, the other a yes/no flag.
    std::optional<qint64> authorizeSupplierId;
    std::optional<bool> authorizeSupplier;
    std::optional<QString> supplierAddress;
    std::optional<QString> supplierRemark;
    // An integer here, unlike the boolean of the goods records.
    std::optional<qint64> isDeleted;
    std::optional<qint64> createDate;
    std::optional<QString> reason;

    // A key and its member must be changed together with care: several pairs have the same type,
    // such as bankAccount and accountBank, so swapping them would still compile and silently
    // exchange the values.
    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("supplierName", supplierName);
        v("supplierContacts", supplierContacts);
        v("supplierTel", supplierTel);
        v("managementType", managementType);
        v("businessStatus", businessStatus);
        v("accountStatus", accountStatus);
        v("settlementType", settlementType);
        v("settlementTime", settlementTime);
        v("shareType", shareType);
        v("minimumGuarantee", minimumGuarantee);
        v("selectStatus", selectStatus);
        v("salesmanId", salesmanId);
        v("appointmentPrice", appointmentPrice);
        v("deliveryCycle", deliveryCycle);
        v("bankAccount", bankAccount);
        v("accountBank", accountBank);
        v("registrationNumber", registrationNumber);
        v("businessLicense", businessLicense);
        v("authorizeSupplierId", authorizeSupplierId);
        v("authorizeSupplier", authorizeSupplier);
        v("supplierAddress", supplierAddress);
        v("supplierRemark", supplierRemark);
        v("isDeleted", isDeleted);
        v("createDate", createDate);
        v("reason", reason);
    }
};
