#include "models/member/MembeRegisterParam.h"

std::optional<QString> MembeRegisterParam::birthDayText(const std::optional<QDate>& date)
{
    if (!date || !date->isValid())
        return std::nullopt;
    return date->toString(QStringLiteral("yyyy-MM-dd"));
}
