/*
 * Runs the installers of nine modules in turn, take-out included, so that one call wires them all;
 * none of them returns a result to check.
 */
#include "app/ProgramHooks.h"

#include "app/CallNumberHooks.h"
#include "app/ConfigurationHooks.h"
#include "app/HandOverHooks.h"
#include "app/MemberHooks.h"
#include "app/OrderHooks.h"
#include "app/RestaurantHooks.h"
#include "app/SettingHooks.h"
#include "app/SettlementHooks.h"
#include "app/TakeOutHooks.h"

void installProgramHooks()
{
    installCallNumberHooks();
    installConfigurationHooks();
    installHandOverHooks();
    installMemberHooks();
    installOrderHooks();
    installRestaurantHooks();
    installSettingHooks();
    installSettlementHooks();
    installTakeOutHooks();
}
