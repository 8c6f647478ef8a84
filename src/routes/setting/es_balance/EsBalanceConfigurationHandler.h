#pragma once
// The configured scales under the preference "esBalanceConfigrations", newest save first.
#include "models/setting/EsBalanceConfiguration.h"

#include <vector>

class EsBalanceConfigurationHandler {
public:
    static std::vector<EsBalanceConfiguration> queryConfigurations();
    // Gives a new scale its id and stamps the save time, then replaces the entry of that id.
    static void saveConfiguration(EsBalanceConfiguration& configuration);
    static void deleteConfiguration(qint64 id);
};

// "Dahua" or "Top tier"; empty for no brand.
QString formatBrandName(const std::optional<EsBalanceBrand>& brand);
