#pragma once
// The call-number tab of the home shell, and the kitchen display and take-meal screen of the
// management tiles.
void installCallNumberHooks();
