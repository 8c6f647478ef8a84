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

    static QString base64EncodeStr(const QString& text);
    static QString string2Md5Bit32(const QString& text);
    static QString string2Md5Bit24(const QString& text);

    // Each answers whether the whole text matches.
    static bool matcherOnlyDigital(const QString& text);
    static bool matcherMobileNumber(const QString& text);
    static bool matcherMobilePayCode(const QString& text);
    static bool isValidIPAddress(const QString& text);
};
