#include "models/member/MembeRegisterParam.h"

#include "models/RecordKitCode.h"

std::optional<QString> MembeRegisterParam::birthDayText(const std::optional<QDate>& date)
{
    if (!date || !date->isValid())
        return std::nullopt;
    return date->toString(QStringLiteral("yyyy-MM-dd"));
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(MembeRegisterParam);
