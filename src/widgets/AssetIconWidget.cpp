/*
 * Paints a bundled picture over the whole widget, or calls the fallback drawing when AssetImage
 * finds none. The choice is made at each paint, so setAsset only swaps the members and asks for a
 * repaint.
 */
#include "widgets/AssetIconWidget.h"

#include "widgets/AssetImage.h"
#include "widgets/SizeAdapter.h"

#include <QPainter>

AssetIconWidget::AssetIconWidget(const QString& assetPath, double designSize, std::optional<QColor> tint,
                                 Fallback fallback, QWidget* parent)
    : QWidget(parent)
    , _asset(assetPath)
    , _size(designSize)
    , _tint(tint)
    , _fallback(std::move(fallback))
{
    // Clicks pass through to the widget underneath, such as a tappable parent.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    SizeAdapter::bind(this, [this] { setFixedSize(SizeAdapter::w(_size), SizeAdapter::w(_size)); });
}

void AssetIconWidget::setAsset(const QString& assetPath, Fallback fallback)
{
    _asset = assetPath;
    // Replaced along with the picture: leaving the argument out clears the earlier fallback.
    _fallback = std::move(fallback);
    update();
}

void AssetIconWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    if (AssetImage::exists(_asset)) {
        AssetImage::paint(&p, _asset, box, ImageFit::Fill, _tint);
        return;
    }
    // The tint is not handed over; the fallback picks its own colours.
    if (_fallback)
        _fallback(p, box);
}

#include "moc_AssetIconWidget.cpp"
