#pragma once
// Ties the shop configuration to the parts of the program its own folder cannot see: the
// ticket template service, the petty-cash dialog, the cash drawer and the parked orders
// deleted at token expiry. Call once at start-up; calling again changes nothing.
void installConfigurationHooks();
