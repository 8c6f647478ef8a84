/*
 * Registers factories instead of pages for the two management tiles, so each call of a factory
 * builds a new page and none exists before.
 */
#include "app/CallNumberHooks.h"

#include "routes/callnumber/CallNumberPage.h"
#include "routes/callnumber/kds/KDSPage.h"
#include "routes/callnumber/kds/TakeMealScreenPage.h"
#include "routes/setting/ManagementPage.h"

void installCallNumberHooks()
{
    CallNumberPage::install();
    ManagementPage::setTilePageFactory(ManagementPage::Tile::KitchenDisplay, [] { return new KDSPage; });
    ManagementPage::setTilePageFactory(ManagementPage::Tile::TakeMeal, [] { return new TakeMealScreenPage; });
}
