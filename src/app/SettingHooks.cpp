#include "app/SettingHooks.h"

#include "routes/setting/SettingPage.h"

void installSettingHooks()
{
    SettingPage::install();
}
