#include "common/Global.h"

#include "http/HttpManager.h"
#include "utils/SpUtil.h"

std::optional<qint64> Global::getUserId()
{
    return SpUtil::getInt("userId");
}

std::optional<QString> Global::getUserName()
{
    return SpUtil::getString("userName");
}

std::optional<QString> Global::getUserPhone()
{
    return SpUtil::getString("userPhone");
}

std::optional<QString> Global::getUserHeaderImageUrl()
{
    return SpUtil::getString("userHeaderImageUrl");
}

std::optional<QString> Global::getUserRoleName()
{
    return SpUtil::getString("userRoleName");
}

std::optional<qint64> Global::getHqId()
{
    return SpUtil::getInt("hqId");
}

std::optional<qint64> Global::getShopId()
{
    return SpUtil::getInt("shopId");
}

std::optional<QString> Global::getShopName()
{
    return SpUtil::getString("shopName");
}

std::optional<QString> Global::getDeviceId()
{
    return SpUtil::getString("deviceId");
}

QString Global::getDeviceIdWithBase64Encode()
{
    const QString id = getDeviceId().value_or(QString());
    if (id.isEmpty())
        return {};
    return QString::fromLatin1(id.toUtf8().toBase64());
}

void Global::cleanUserCacheData()
{
    SpUtil::putInt("userId", std::nullopt);
    for (const char* key : {"userName", "userPhone", "userHeaderImageUrl", "accessToken"})
        SpUtil::putString(key, QString());
    SpUtil::putInt("hqId", std::nullopt);
    SpUtil::putInt("shopId", std::nullopt);
    for (const char* key : {"shopName", "shopShortName", "shopLogoUrl"})
        SpUtil::putString(key, QString());
    SpUtil::putBool("isChain", std::nullopt);
    SpUtil::putBool("isAdmin", std::nullopt);
    SpUtil::putString("userRoleName", QString());
    SpUtil::putBool("isLogin", false);
    SpUtil::putBool("enableReceiveTakeOutOrderMessage", false);
    // The old token must not ride on the next requests.
    HttpManager::instance().clearAuthorization();
}
