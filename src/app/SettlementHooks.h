#pragma once
// Ties the settlement page to the retail cart's Settle and Returns tiles. Safe to call again.
void installSettlementHooks();
