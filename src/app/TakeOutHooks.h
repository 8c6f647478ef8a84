#pragma once
// The takeout tab of the home shell, which owns the new-order worker.
void installTakeOutHooks();
