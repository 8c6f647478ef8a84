/*
 * Encodes a text once, when it changes, into a bitmap of one pixel per module, and scales that
 * bitmap at each paint. A resize therefore needs no new encoding. A text that cannot be encoded
 * leaves a null image, and nothing is painted.
 */
#include "routes/subscreen/widget/QrCodeView.h"

#include <QPainter>

#include <qrencode.h>

#include <algorithm>

QrCodeView::QrCodeView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("qrCode"));
}

QImage QrCodeView::encode(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library choose the smallest size that holds the text.
    QRcode* code = QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M);
    if (!code)
        return {};
    QImage image(code->width, code->width, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    // Only the lowest bit of each byte tells dark from light; the others are the library's own
    // flags.
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            image.setPixel(x, y, (code->data[y * code->width + x] & 1) ? 1 : 0);
    QRcode_free(code);
    return image;
}

void QrCodeView::setText(const QString& text)
{
    if (text == _text)
        return;
    _text = text;
    _modules = encode(text);
    update();
}

void QrCodeView::paintEvent(QPaintEvent*)
{
    if (_modules.isNull())
        return;
    QPainter p(this);
    const int side = std::min(width(), height());
    const QRect square((width() - side) / 2, (height() - side) / 2, side, side);
    p.fillRect(square, Qt::white);
    // Four modules of quiet zone on each side; whole pixels per module keep the edges sharp.
    const int cells = _modules.width() + 8;
    // A 25-module code in a 300-pixel square has 33 cells, so 9 pixels per module: 225 drawn,
    // starting 37 in.
    const int module = std::max(1, side / cells);
    const int drawn = module * _modules.width();
    const QRect target(square.x() + (side - drawn) / 2, square.y() + (side - drawn) / 2, drawn, drawn);
    p.drawImage(target, _modules);
}

#include "moc_QrCodeView.cpp"
