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

QFont fittedWrappedFont(QFont font, double designFontSize, const QString& text, QSize room)
{
    const auto fits = [&](const QFont& f) {
        const QFontMetrics fm(f);
        const QRect need = fm.boundingRect(QRect(QPoint(), QSize(room.width(), 100000)), Qt::TextWordWrap, text);
        // A word wider than the box is not broken: it shows as a line wider than the box.
        return need.width() <= room.width() && need.height() <= room.height();
    };
    int pixels = std::max(1, int(SizeAdapter::textSize(designFontSize)));
    font.setPixelSize(pixels);
    while (pixels > kSmallestCaptionPixels && !fits(font))
        font.setPixelSize(--pixels);
    return font;
}
