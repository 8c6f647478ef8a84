/*
 * Turns an asset name into pixels: resolve finds the resource path, render draws the SVG or raster
 * once for a size, fit, pixel ratio and tint, and paint puts that layer on the painter. pixmap
 * goes through paint too, so both share the rendered layers. The path and layer caches are
 * thread_local: each thread fills its own, and no lock is needed.
 */
#include "widgets/AssetImage.h"

#include <QCache>
#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <QSvgRenderer>

// Kept outside the unnamed namespace because Q_INIT_RESOURCE declares the resource's init
// function, which must be found in the global namespace.
static void korvaneInitImageResources()
{
    Q_INIT_RESOURCE(korvane_images);
}

namespace {

// A picture drawn at one pixel size and tint. Tiles and icons repaint the same few pictures
// at the same sizes, so each is parsed and rendered once rather than on every paint.
struct Rendered {
    QImage layer;
    // The picture's own size, kept so that paint can place a cached layer without loading the file
    // again.
    QSizeF natural;
};

QString renderKey(const QString& path, const QSizeF& target, ImageFit fit, qreal dpr, std::optional<QColor> tint)
{
    // Holds every input that changes the pixels; without a tint the last field stays empty, which
    // no tint's number can equal.
    return QStringLiteral("%1|%2x%3|%4|%5|%6")
        .arg(path)
        .arg(target.width())
        .arg(target.height())
        .arg(int(fit))
        .arg(dpr)
        .arg(tint ? QString::number(tint->rgba64()) : QString());
}

// Loads only the one of svg and raster that fits the suffix. The other stays empty, and render
// later tells them apart by svg.isValid().
QSizeF naturalSize(const QString& path, QSvgRenderer& svg, QImage& raster)
{
    if (path.endsWith(QLatin1String(".svg"))) {
        svg.load(path);
        return svg.defaultSize();
    }
    raster.load(path);
    return raster.size();
}

// The picture at the size a fit gives it in a target of this size.
Rendered render(const QString& path, const QSizeF& targetSize, ImageFit fit, qreal dpr, std::optional<QColor> tint)
{
    Rendered out;
    QSvgRenderer svg;
    QImage raster;
    out.natural = naturalSize(path, svg, raster);
    const QSizeF size = AssetImage::fitted(out.natural, QRectF(QPointF(), targetSize), fit).size();
    // Draw into an image first so a tint colours only the picture.
    const QSize px = (size * dpr).toSize().expandedTo(QSize(1, 1));
    // Sized in device pixels: 40 x 30 at a ratio of 1.5 gives 60 x 45. The lower bound of 1 x 1
    // keeps the image from being null, which a painter could not draw on.
    QImage layer(px, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.setRenderHint(QPainter::SmoothPixmapTransform);
        if (svg.isValid())
            svg.render(&lp, QRectF(QPointF(), QSizeF(px)));
        else
            lp.drawImage(QRectF(QPointF(), QSizeF(px)), raster);
        if (tint) {
            // SourceIn keeps the alpha already drawn and takes the colour from the tint, so clear
            // pixels stay clear.
            lp.setCompositionMode(QPainter::CompositionMode_SourceIn);
            lp.fillRect(QRectF(QPointF(), QSizeF(px)), *tint);
        }
    }
    // Set only after drawing, since the painter above works in raw pixels and would otherwise
    // scale by the ratio a second time.
    layer.setDevicePixelRatio(dpr);
    out.layer = std::move(layer);
    return out;
}

QString resolveUncached(const QString& assetPath)
{
    const QFileInfo info(assetPath);
    // A bare "a.png" has the path "." and is looked up as ":/images/a.svg".
    QString dir = info.path();
    if (dir == QLatin1String("."))
        dir = QStringLiteral("images");
    const QString svg = QStringLiteral(":/%1/%2.svg").arg(dir, info.completeBaseName());
    if (QFile::exists(svg))
        return svg;
    const QString raster = QStringLiteral(":/") + assetPath;
    if (QFile::exists(raster))
        return raster;
    return {};
}

} // namespace

QString AssetImage::resolve(const QString& assetPath)
{
    // The static runs its initialiser once, before the first lookup; a miss cached ahead of the
    // registration would stay a miss.
    static const bool ready = (korvaneInitImageResources(), true);
    Q_UNUSED(ready);
    if (assetPath.isEmpty())
        return {};
    // The bundle never changes while the program runs.
    thread_local QHash<QString, QString> resolved;
    if (const auto it = resolved.constFind(assetPath); it != resolved.constEnd())
        return *it;
    QString found = resolveUncached(assetPath);
    // Misses are stored too, as an empty path, so an absent picture costs the file checks once per
    // thread.
    resolved.insert(assetPath, found);
    return found;
}

QRectF AssetImage::fitted(const QSizeF& natural, const QRectF& target, ImageFit fit)
{
    // An empty natural size has no aspect ratio to keep, so it takes the whole target as well.
    if (fit == ImageFit::Fill || natural.isEmpty())
        return target;
    // A 100 x 50 picture in a 60 x 60 target becomes 60 x 30 for Contain and 120 x 60 for Cover,
    // which then sticks out by 30 on the left and right.
    QSizeF size
        = natural.scaled(target.size(), fit == ImageFit::Cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    QRectF r(QPointF(), size);
    r.moveCenter(target.center());
    return r;
}

QPixmap AssetImage::pixmap(const QString& assetPath, const QSizeF& logicalSize, qreal devicePixelRatio,
                           std::optional<QColor> tint)
{
    const QSize px = (logicalSize * devicePixelRatio).toSize();
    if (px.isEmpty())
        return {};
    QImage image(px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        // The image still has a ratio of 1 here, so the target is given in pixels; the ratio set
        // below brings the pixmap back to its logical size.
        paint(&p, assetPath, QRectF(QPointF(), QSizeF(px)), ImageFit::Fill, tint);
    }
    QPixmap pm = QPixmap::fromImage(image);
    pm.setDevicePixelRatio(devicePixelRatio);
    return pm;
}

void AssetImage::paint(QPainter* painter, const QString& assetPath, const QRectF& target, ImageFit fit,
                       std::optional<QColor> tint)
{
    const QString path = resolve(assetPath);
    if (path.isEmpty() || target.isEmpty())
        return;
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    thread_local QCache<QString, Rendered> rendered(16 * 1024); // in KiB
    const QString key = renderKey(path, target.size(), fit, dpr, tint);
    const Rendered* cached = rendered.object(key);
    // A copy rather than the cached pointer, because the cache owns its entries and may delete
    // them on insert. The image data is shared, so copying is cheap.
    const Rendered done = cached ? *cached : render(path, target.size(), fit, dpr, tint);
    if (!cached) {
        // Cost in KiB, at least 1 so that tiny layers count: 200 x 200 pixels at 4 bytes are 156.
        // A layer above the cache's whole limit is not stored and is rendered at each paint.
        const qsizetype kib = std::max<qsizetype>(1, done.layer.sizeInBytes() / 1024);
        if (kib <= rendered.maxCost())
            rendered.insert(key, new Rendered(done), kib);
    }
    const QRectF dest = fitted(done.natural, target, fit);
    const QImage& layer = done.layer;
    painter->save();
    // Cuts off what Cover leaves outside the target while keeping a clip the caller has set.
    painter->setClipRect(target, Qt::IntersectClip);
    // Size in logical units, comparable with dest. Rounding to whole pixels leaves a difference
    // below 1, as with 33 against 33.3.
    const QSizeF own = QSizeF(layer.size()) / layer.devicePixelRatio();
    if (std::abs(own.width() - dest.width()) < 1.0 && std::abs(own.height() - dest.height()) < 1.0
        && painter->transform().isIdentity()) {
        // Rendered for this size: blended as it is, not scaled smoothly again on every paint (a
        // grid of goods tiles paints a picture each).
        painter->drawImage(QPointF(std::round(dest.x()), std::round(dest.y())), layer);
    } else {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(dest, layer);
    }
    painter->restore();
}
