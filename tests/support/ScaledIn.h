#pragma once
// Whether a dialog has finished growing in: no widget under root draws through its scale-in
// effect any more (the effect comes off when the animation ends).
#include "routes/base/dialog/ScaleInEffect.h"

#include <QWidget>

namespace testutil {

inline bool scaledIn(const QWidget* root)
{
    if (!root || qobject_cast<ScaleInEffect*>(root->graphicsEffect()))
        return false;
    for (const QWidget* w : root->findChildren<QWidget*>())
        if (qobject_cast<ScaleInEffect*>(w->graphicsEffect()))
            return false;
    return true;
}

} // namespace testutil
