/*
 * Turns a left press followed by a release inside the box into one call of the tap function. The
 * press sets _pressed, which paintEvent() shows as a dark tint, and the release clears it before
 * calling. The setters only store values and ask for a repaint.
 */
#include "routes/base/TapArea.h"

#include <QMouseEvent>
#include <QPainter>

TapArea::TapArea(std::function<void()> onTap, QWidget* parent) : QWidget(parent), _onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
}

void TapArea::setFill(const QColor& color)
{
    _fill = color;
    update();
}

void TapArea::setRightBorder(const QColor& color, int width)
{
    _rightColor = color;
    _rightWidth = width;
    update();
}

void TapArea::setBottomBorder(const QColor& color, int width)
{
    _bottomColor = color;
    _bottomWidth = width;
    update();
}

// The tint goes over the fill but under the border lines, so these keep their colour during a
// press.
void TapArea::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (_fill.alpha() > 0)
        p.fillRect(rect(), _fill);
    if (_pressed)
        p.fillRect(rect(), QColor(0, 0, 0, 16));
    if (_rightWidth > 0)
        p.fillRect(QRect(width() - _rightWidth, 0, _rightWidth, height()), _rightColor);
    if (_bottomWidth > 0)
        p.fillRect(QRect(0, height() - _bottomWidth, width(), _bottomWidth), _bottomColor);
}

void TapArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        _pressed = true;
        update();
    }
    event->accept();
}

void TapArea::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A release without a press taken here is no tap.
    if (!_pressed)
        return;
    _pressed = false;
    update();
    if (rect().contains(event->position().toPoint()) && _onTap) {
        // Nothing after the call may touch a member.
        auto tap = _onTap; // the tap may close the route holding this area
        tap();
    }
}

#include "moc_TapArea.cpp"
