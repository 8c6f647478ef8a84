#include "widgets/AssetImage.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

static void korvaneInitImageResources()
{
    Q_INIT_RESOURCE(korvane_images);
}

QString AssetImage::resolve(const QString& assetPath)
{
    static const bool ready = (korvaneInitImageResources(), true);
    Q_UNUSED(ready);
    if (assetPath.isEmpty())
        return {};
    const QFileInfo info(assetPath);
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

QRectF AssetImage::fitted(const QSizeF& natural, const QRectF& target, ImageFit fit)
{
    if (fit == ImageFit::Fill || natural.isEmpty())
        return target;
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
    QSizeF natural;
    QSvgRenderer svg;
    QImage raster;
    if (path.endsWith(QLatin1String(".svg"))) {
        svg.load(path);
        natural = svg.defaultSize();
    } else {
        raster.load(path);
        natural = raster.size();
    }
    const QRectF dest = fitted(natural, target, fit);
    // Draw into an image first so a tint colours only the picture.
    const QSize px = (dest.size() * dpr).toSize().expandedTo(QSize(1, 1));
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
            lp.setCompositionMode(QPainter::CompositionMode_SourceIn);
            lp.fillRect(QRectF(QPointF(), QSizeF(px)), *tint);
        }
    }
    layer.setDevicePixelRatio(dpr);
    painter->save();
    painter->setClipRect(target, Qt::IntersectClip);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(dest, layer);
    painter->restore();
}
