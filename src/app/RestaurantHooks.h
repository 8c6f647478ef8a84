#pragma once
// Ties the table pages together: the table map's join, change and merge buttons push the
// table operations page on navigator 7004, and the table cart's change, merge and join
// buttons open the table selection page. Safe to call again.
void installRestaurantHooks();
