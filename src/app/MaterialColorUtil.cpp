/*
 * Derives ten shades from one primary colour by mixing it towards white or black, and stores them
 * by number for lookup.
 */
#include "app/MaterialColorUtil.h"

#include <cmath>

QColor MaterialColor::shade(int number) const
{
    const auto it = shades.find(number);
    // An unknown number gives an invalid colour.
    return it == shades.end() ? QColor() : it->second;
}

MaterialColor MaterialColorUtil::createMaterialColor()
{
    const QColor primary = QColor::fromRgba(kPrimary);
    MaterialColor swatch;
    swatch.primary = primary;
    std::vector<double> strengths{0.05};
    for (int i = 1; i < 10; ++i)
        strengths.push_back(0.1 * i);
    for (double s : strengths) {
        const double d = 0.5 - s;
        // For a channel of 100, strength 0.05 gives 100 + round(155 * 0.45) = 170 and 0.9 gives
        // 100 - 40 = 60; 0.5 leaves it unchanged.
        auto channel = [d](int c) {
            const int t = d >= 0 ? 255 - c : c;
            return c + int(std::round(t * d)); // std::round: half away from zero
        };
        const QColor shade(channel(primary.red()), channel(primary.green()), channel(primary.blue()));
        swatch.shades[int(std::lround(s * 1000))] = shade;
    }
    return swatch;
}
