#pragma once
// Pictures of the application bundle, named as "images/<name>.<ext>". Each is drawn from
// the SVG of the same base name in the resources, so it stays crisp at any scale; a raster
// file of the exact name is used when no SVG exists.
#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

enum class ImageFit { Cover, Contain, Fill };

class AssetImage {
public:
    // Resource path behind an asset name, empty when the bundle has no such picture.
    static QString resolve(const QString& assetPath);
    static bool exists(const QString& assetPath) { return !resolve(assetPath).isEmpty(); }
    // The picture rendered at the logical size for the device pixel ratio, optionally tinted.
    static QPixmap pixmap(const QString& assetPath, const QSizeF& logicalSize, qreal devicePixelRatio = 1.0,
                          std::optional<QColor> tint = {});
    // Draws the picture into target with the given fit (clipped to target).
    static void paint(QPainter* painter, const QString& assetPath, const QRectF& target, ImageFit fit = ImageFit::Cover,
                      std::optional<QColor> tint = {});
    // Where an image of the given natural size lands in target for a fit.
    static QRectF fitted(const QSizeF& natural, const QRectF& target, ImageFit fit);
};
