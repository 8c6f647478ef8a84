#pragma once
// The orders tab of the home shell.
void installOrderHooks();
