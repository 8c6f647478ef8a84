#pragma once
// The style sheet of a filled push button, in the theme's colours.
#include "widgets/Theme.h"

namespace Theme {

// Filled with colour, its text white, no border, corners of radiusPx.
inline QString filledButtonSheet(QRgb colour, int radiusPx, int fontPx)
{
    return QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: %2px; "
                          "font-size: %3px; }")
        .arg(css(colour))
        .arg(radiusPx)
        .arg(fontPx);
}

} // namespace Theme
