#pragma once
// Emptiness and equality of texts, phone masking, input patterns, Base64 and MD5.
#include <QString>

#include <optional>

class StringUtil {
public:
    static bool isEmpty(const std::optional<QString>& text);
    static bool isNotEmpty(const std::optional<QString>& text);
    // Character for character, case counts; two nulls are equal.
    static bool isEqual(const std::optional<QString>& a, const std::optional<QString>& b);

    // 11 characters -> "138****5678"; other lengths unchanged.
    static QString formatPhoneNumber(const QString& phone);
    // Masked at any length, for what is stored or listed: 11 characters as formatPhoneNumber,
    // 10 or more its first 3 and last 4 ("012****4567"), 7 to 9 its first 2 and last 2, a
    // shorter one only its last 2 (none under 4).
    static QString maskPhone(const QString& phone);
    // text with every number of 4 or more digits (a phone number) masked by maskPhone; one
    // masked already stays.
    static QString maskPhonesIn(const QString& text);

    static QString base64EncodeStr(const QString& text);
    static QString string2Md5Bit32(const QString& text);
    static QString string2Md5Bit24(const QString& text);

    // Each answers whether the whole text matches.
    static bool matcherOnlyDigital(const QString& text);
    static bool matcherMobileNumber(const QString& text);
    static bool matcherMobilePayCode(const QString& text);
    static bool isValidIPAddress(const QString& text);
};
