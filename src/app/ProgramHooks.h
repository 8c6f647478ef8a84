#pragma once
// Puts every module of the cashier window into place, as the program starts it: call number,
// configuration, hand-over, members, orders, tables, settings and settlement.
void installProgramHooks();
