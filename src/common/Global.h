#pragma once
// Reads of the logged-in values kept in the preferences, and the logout wipe.
#include <QString>

#include <optional>

class Global {
public:
    static std::optional<qint64> getUserId();
    static std::optional<QString> getUserName();
    static std::optional<QString> getUserPhone();
    static std::optional<QString> getUserHeaderImageUrl();
    static std::optional<QString> getUserRoleName();
    static std::optional<qint64> getHqId();
    static std::optional<qint64> getShopId();
    static std::optional<QString> getShopName();
    static std::optional<QString> getDeviceId();
    // Standard padded Base64 of the device id's UTF-8 bytes, sent as "macNo"; "" when none.
    static QString getDeviceIdWithBase64Encode();

    // Logout: forgets the user and the shop (device id, base address, language, switches
    // and configurations stay) and drops the access token from the HTTP client.
    static void cleanUserCacheData();
};
