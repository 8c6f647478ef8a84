#pragma once
// Reads the goods tiles as a person sees them: the screen's picture of the whole top-level
// window (what was last put on screen, not painted anew for the grab) and each tile wholly in
// view looked at in that picture. A tile that shows its goods carries the
// dark text of its name and the red of its price; an empty white card carries neither.
#include "routes/common/goods/GoodsItemBuilder.h"
#include "widgets/Theme.h"

#include <QImage>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include <cstdlib>

namespace tileprobe {

inline bool near(QRgb pixel, QRgb colour, int tolerance)
{
    return std::abs(qRed(pixel) - qRed(colour)) <= tolerance && std::abs(qGreen(pixel) - qGreen(colour)) <= tolerance
        && std::abs(qBlue(pixel) - qBlue(colour)) <= tolerance;
}

// The tiles of the window (or of one page in it) wholly in view, not clipped by their scroll area.
inline QList<GoodsItemBuilder*> tilesInView(QWidget* window, QWidget* within = nullptr)
{
    QList<GoodsItemBuilder*> out;
    for (GoodsItemBuilder* tile : (within ? within : window)->findChildren<GoodsItemBuilder*>()) {
        if (tile->isVisible() && !tile->size().isEmpty() && tile->visibleRegion() == QRegion(tile->rect()))
            out << tile;
    }
    return out;
}

// The names of the tiles in view that show no name or no price in the window's own picture.
inline QStringList blankTiles(QWidget* window, QWidget* within = nullptr)
{
    QScreen* screen = window->screen();
    if (!screen)
        return {QStringLiteral("(no screen)")};
    const QImage shot = screen->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const qreal dpr = shot.devicePixelRatio();
    QStringList blank;
    for (GoodsItemBuilder* tile : tilesInView(window, within)) {
        const QRect box(tile->mapTo(window, QPoint(0, 0)) * dpr, tile->size() * dpr);
        int red = 0;
        int dark = 0;
        for (int y = box.top(); y <= box.bottom() && y < shot.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
            for (int x = std::max(0, box.left()); x <= box.right() && x < shot.width(); ++x) {
                red += near(line[x], Theme::alertRed, 40) ? 1 : 0;
                dark += near(line[x], Theme::textDark, 40) ? 1 : 0;
            }
        }
        if (red < 4 || dark < 4)
            blank << tile->goodsBean().name.value_or(QString());
    }
    return blank;
}

} // namespace tileprobe
