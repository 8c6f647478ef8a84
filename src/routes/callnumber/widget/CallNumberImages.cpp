#include "routes/callnumber/widget/CallNumberImages.h"

#include <QtGlobal>

// Q_INIT_RESOURCE may not stand inside a namespace.
static void korvaneInitCallNumberImages()
{
    Q_INIT_RESOURCE(korvane_callnumber_images);
}

void initCallNumberImages()
{
    korvaneInitCallNumberImages();
}
