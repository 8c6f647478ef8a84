/*
 * Keeps the currency symbol in a function-local static, so the preference is read once.
 */
#include "common/Constant.h"

#include "utils/SpUtil.h"

#include <optional>

namespace {
// None means not read yet; after a reset the next rmb_sysbol() reads again.
std::optional<QString>& symbol()
{
    static std::optional<QString> s;
    return s;
}
} // namespace

QString Constant::rmb_sysbol()
{
    if (!symbol()) {
        const QString unit = SpUtil::getString(PrefKeys::appSettingCurrencyUnit).value_or(QString());
        symbol() = unit.isEmpty() ? QStringLiteral("¥") : unit;
    }
    return *symbol();
}

void Constant::resetForTests()
{
    symbol().reset();
}
