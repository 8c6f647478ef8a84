#pragma once
// Ties the settlement page to the retail cart's Settle and Returns tiles and installs the
// payment handlers. Safe to call again.
void installSettlementHooks();
