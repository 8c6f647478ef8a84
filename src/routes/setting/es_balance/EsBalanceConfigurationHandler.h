#pragma once
// The configured scales under the preference "esBalanceConfigrations", newest save first.
#include "models/setting/EsBalanceConfiguration.h"

#include <vector>

class EsBalanceConfigurationHandler {
public:
    static std::vector<EsBalanceConfiguration> queryConfigurations();
    // Gives a new scale its id and stamps the save time, then replaces the entry of that id.
    // Stored entries that cannot be read are kept; false, with nothing written, when the stored
    // list itself cannot be read.
    static bool saveConfiguration(EsBalanceConfiguration& configuration);
    static bool deleteConfiguration(qint64 id);
};

// "Dahua" or "Top tier"; empty for no brand.
QString formatBrandName(const std::optional<EsBalanceBrand>& brand);
