/*
 * Keeps the list of configured scales in one preference string. Every change reads the stored
 * string, has EsBalanceConfiguration work out the new one and writes that back whole. When no new
 * string results, nothing is written and the caller gets false.
 */
#include "routes/setting/es_balance/EsBalanceConfigurationHandler.h"

#include "languagepack/Messages.h"
#include "utils/Clock.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"

std::vector<EsBalanceConfiguration> EsBalanceConfigurationHandler::queryConfigurations()
{
    std::vector<EsBalanceConfiguration> list
        = EsBalanceConfiguration::readStored(SpUtil::getString(PrefKeys::esBalanceConfigrations));
    // Sorts only the returned list; the stored order stays as it is.
    EsBalanceConfiguration::sortNewestFirst(list);
    return list;
}

bool EsBalanceConfigurationHandler::saveConfiguration(EsBalanceConfiguration& configuration)
{
    const std::optional<QString> stored = SpUtil::getString(PrefKeys::esBalanceConfigrations);
    const std::optional<QString> next = EsBalanceConfiguration::save(stored, configuration, Clock::now());
    if (!next)
        return false;
    SpUtil::putString(PrefKeys::esBalanceConfigrations, *next);
    return true;
}

bool EsBalanceConfigurationHandler::deleteConfiguration(qint64 id)
{
    const std::optional<QString> stored = SpUtil::getString(PrefKeys::esBalanceConfigrations);
    // With no configurations stored there is nothing to delete, which counts as success and writes
    // nothing.
    if (EsBalanceConfiguration::readStored(stored).empty())
        return true;
    const std::optional<QString> next = EsBalanceConfiguration::remove(stored, id);
    if (!next)
        return false;
    SpUtil::putString(PrefKeys::esBalanceConfigrations, *next);
    return true;
}

QString formatBrandName(const std::optional<EsBalanceBrand>& brand)
{
    // No brand gives an empty text; any brand other than daHua gets the DingJian name.
    if (!brand)
        return {};
    return Messages::text(*brand == EsBalanceBrand::daHua ? QStringLiteral("str_dahua")
                                                          : QStringLiteral("str_dinjian"));
}
