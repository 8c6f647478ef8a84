#pragma once
// Ties the shift hand-over to the parts of the program it cannot see from its own folder:
// the user centre in the home shell, the hand-over ticket printer, the cash drawer, the
// hand-over amount dialog, the carts and the back-office web site. Safe to call again.
void installHandOverHooks();
