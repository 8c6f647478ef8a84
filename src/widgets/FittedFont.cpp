#include "widgets/FittedFont.h"

#include "widgets/SizeAdapter.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

// Below this a caption is no longer read: it is left wider than its key.
constexpr int kSmallestCaptionPixels = 6;

} // namespace

QFont fittedFont(QFont font, double designFontSize, const QString& text, int width)
{
    int pixels = std::max(1, int(SizeAdapter::textSize(designFontSize)));
    font.setPixelSize(pixels);
    while (pixels > kSmallestCaptionPixels && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(--pixels);
    return font;
}
