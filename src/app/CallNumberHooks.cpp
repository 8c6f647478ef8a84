#include "app/CallNumberHooks.h"

#include "routes/callnumber/CallNumberPage.h"

void installCallNumberHooks()
{
    CallNumberPage::install();
}
