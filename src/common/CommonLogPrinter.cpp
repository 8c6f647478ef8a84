/*
 * Writes the stored login and shop preferences, then the device id raw and in Base64, as "## name
 * = value" lines.
 */
#include "common/CommonLogPrinter.h"

#include "common/Global.h"
#include "utils/MLog.h"
#include "utils/SpUtil.h"

#include <QVariant>

namespace {
// An invalid variant prints as "null", which keeps it apart from an empty text.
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
    for (PrefKey key : {PrefKeys::hqId, PrefKeys::shopId, PrefKeys::shopName, PrefKeys::shopShortName,
                        PrefKeys::isChain, PrefKeys::isAdmin, PrefKeys::userRoleName, PrefKeys::isLogin})
        line(key.text(), textOf(SpUtil::get(key)));
    line("deviceId", Global::getDeviceId().value_or(QStringLiteral("null")));
    // With no device id this value is empty, while the line before shows "null".
    line("deviceIdWithBase64", Global::getDeviceIdWithBase64Encode());
}
