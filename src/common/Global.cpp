/*
 * Gives typed access to single login preferences and wipes them at logout. The getters read the
 * preferences anew at each call and keep no copy, so a change shows at the next read. An absent
 * value is left to the caller as an empty optional.
 */
#include "common/Global.h"

#include "http/HttpManager.h"
#include "utils/SpUtil.h"

std::optional<qint64> Global::getUserId()
{
    return SpUtil::getInt(PrefKeys::userId);
}

std::optional<QString> Global::getUserName()
{
    return SpUtil::getString(PrefKeys::userName);
}

std::optional<QString> Global::getUserPhone()
{
    return SpUtil::getString(PrefKeys::userPhone);
}

std::optional<QString> Global::getUserHeaderImageUrl()
{
    return SpUtil::getString(PrefKeys::userHeaderImageUrl);
}

std::optional<QString> Global::getUserRoleName()
{
    return SpUtil::getString(PrefKeys::userRoleName);
}

std::optional<qint64> Global::getHqId()
{
    return SpUtil::getInt(PrefKeys::hqId);
}

std::optional<qint64> Global::getShopId()
{
    return SpUtil::getInt(PrefKeys::shopId);
}

std::optional<QString> Global::getShopName()
{
    return SpUtil::getString(PrefKeys::shopName);
}

std::optional<QString> Global::getDeviceId()
{
    return SpUtil::getString(PrefKeys::deviceId);
}

// An absent id and an empty one both give "". For example, the id "A1" becomes "QTE=".
QString Global::getDeviceIdWithBase64Encode()
{
    const QString id = getDeviceId().value_or(QString());
    if (id.isEmpty())
        return {};
    return QString::fromLatin1(id.toUtf8().toBase64());
}

// Ids and the chain and admin flags are set to none, but texts are set to "", so readers must be
// ready for an empty name as well as an absent one.
void Global::cleanUserCacheData()
{
    SpUtil::putInt(PrefKeys::userId, std::nullopt);
    for (PrefKey key : {PrefKeys::userName, PrefKeys::userPhone, PrefKeys::userHeaderImageUrl, PrefKeys::accessToken})
        SpUtil::putString(key, QString());
    SpUtil::putInt(PrefKeys::hqId, std::nullopt);
    SpUtil::putInt(PrefKeys::shopId, std::nullopt);
    for (PrefKey key : {PrefKeys::shopName, PrefKeys::shopShortName, PrefKeys::shopLogoUrl})
        SpUtil::putString(key, QString());
    SpUtil::putBool(PrefKeys::isChain, std::nullopt);
    SpUtil::putBool(PrefKeys::isAdmin, std::nullopt);
    SpUtil::putString(PrefKeys::userRoleName, QString());
    SpUtil::putBool(PrefKeys::isLogin, false);
    // Receiving take-out order messages is switched off with the login, so it has to be turned on
    // again afterwards.
    SpUtil::putBool(PrefKeys::enableReceiveTakeOutOrderMessage, false);
    // The old token must not ride on the next requests.
    HttpManager::instance().clearAuthorization();
}
