/*
 * Keeps the latest frame and repaints it over a black ground; clearing leaves the black alone.
 */
#include "routes/subscreen/common/SinkVideoView.h"

#include "widgets/AssetImage.h"

#include <QPainter>

SinkVideoView::SinkVideoView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("advertVideo"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SinkVideoView::setFrame(const QImage& frame)
{
    _frame = frame;
    update();
}

void SinkVideoView::clearFrame()
{
    _frame = QImage();
    update();
}

void SinkVideoView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The opaque-paint attribute stops Qt from erasing first, so the whole rectangle is filled
    // here. A 1920 x 1080 frame in a 405 x 720 widget becomes about 405 x 228.
    p.fillRect(rect(), Qt::black);
    if (_frame.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(AssetImage::fitted(_frame.size(), QRectF(rect()), ImageFit::Contain), _frame);
}

#include "moc_SinkVideoView.cpp"
