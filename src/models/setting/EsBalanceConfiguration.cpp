#include "models/setting/EsBalanceConfiguration.h"

#include "models/RecordKitCode.h"
#include <algorithm>

std::vector<EsBalanceConfiguration> EsBalanceConfiguration::readStored(const std::optional<QString>& text,
                                                                       ReadError* err)
{
    if (!text || text->isEmpty())
        return {};
    auto json = rk::parse(*text);
    if (!json) {
        if (err)
            *err = {"(text)", "not JSON"};
        return {};
    }
    return listFromJson<EsBalanceConfiguration>(*json, err).value_or(std::vector<EsBalanceConfiguration>{});
}

QString EsBalanceConfiguration::save(const std::optional<QString>& stored, EsBalanceConfiguration& scale,
                                     const QDateTime& now)
{
    std::vector<EsBalanceConfiguration> scales = readStored(stored);
    if (!scale.id) {
        qint64 id = now.toMSecsSinceEpoch();
        for (const auto& s : scales)
            if (s.id && *s.id >= id)
                id = *s.id + 1;
        scale.id = id;
    }
    scale.createOrUpdateTime = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    std::erase_if(scales, [&](const EsBalanceConfiguration& s) { return s.id == scale.id; });
    scales.push_back(scale);
    return rk::dumpQ(listToJson(scales));
}

QString EsBalanceConfiguration::remove(const std::optional<QString>& stored, qint64 id)
{
    std::vector<EsBalanceConfiguration> scales = readStored(stored);
    std::erase_if(scales, [&](const EsBalanceConfiguration& s) { return s.id == id; });
    return rk::dumpQ(listToJson(scales));
}

void EsBalanceConfiguration::sortNewestFirst(std::vector<EsBalanceConfiguration>& scales)
{
    // The time text sorts like the time itself.
    std::stable_sort(scales.begin(), scales.end(), [](const auto& a, const auto& b) {
        return a.createOrUpdateTime.value_or(QString()) > b.createOrUpdateTime.value_or(QString());
    });
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(EsBalanceConfiguration);
