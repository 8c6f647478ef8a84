#pragma once
// Puts the settings module (settings menu, management tiles, printers, switches) into the
// home shell.
void installSettingHooks();
