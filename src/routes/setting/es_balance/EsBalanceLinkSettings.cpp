/*
 * Holds one shared, changeable table, built on the first call.
 */
#include "routes/setting/es_balance/EsBalanceLinkSettings.h"

EsBalanceLinkSettings& EsBalanceLinkSettings::current()
{
    static EsBalanceLinkSettings settings;
    return settings;
}
