#include "common/CommonLogPrinter.h"

#include "common/Global.h"
#include "utils/MLog.h"
#include "utils/SpUtil.h"

#include <QVariant>

namespace {
QString textOf(const QVariant& v)
{
    return v.isValid() ? v.toString() : QStringLiteral("null");
}
} // namespace

void CommonLogPrinter::printCurrentCacheBindShopInfo()
{
    if (!MLog::isEnabled())
        return;
    auto line
        = [](const QString& name, const QString& value) { MLog::line(QStringLiteral("## ") + name + " = " + value); };
    for (const char* key :
         {"hqId", "shopId", "shopName", "shopShortName", "isChain", "isAdmin", "userRoleName", "isLogin"})
        line(QString::fromLatin1(key), textOf(SpUtil::get(key)));
    line("deviceId", Global::getDeviceId().value_or(QStringLiteral("null")));
    line("deviceIdWithBase64", Global::getDeviceIdWithBase64Encode());
}
