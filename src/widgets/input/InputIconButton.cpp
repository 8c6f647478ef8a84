/*
 * Draws a vector icon button and reports a tap when the left button is pressed and released over
 * it. Both mouse handlers share the pressed flag, which also makes paintEvent() put a translucent
 * disc behind the icon. Icon measurements are fractions of the scaled icon size, centred in the
 * button.
 */
#include "widgets/input/InputIconButton.h"

#include "widgets/SizeAdapter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

InputIconButton::InputIconButton(Icon icon, double designIconSize, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , _icon(icon)
    , _iconSize(designIconSize)
    , _onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was, so the user can go on typing in the text
    // field.
    setFocusPolicy(Qt::NoFocus);
}

void InputIconButton::setIcon(Icon icon)
{
    _icon = icon;
    update();
}

void InputIconButton::setSide(int side)
{
    setFixedSize(side, side);
}

void InputIconButton::mousePressEvent(QMouseEvent* event)
{
    _pressed = event->button() == Qt::LeftButton;
    update();
    event->accept();
}

void InputIconButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release here even when the pointer has left the button, so the position is
    // checked: dragging off cancels the tap.
    const bool tap = _pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    _pressed = false;
    update();
    event->accept();
    // Runs last, so no member is touched after a callback that deletes the button.
    if (tap && _onTap)
        _onTap();
}

void InputIconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (_pressed) {
        QPainterPath bg;
        bg.addEllipse(QRectF(rect()));
        p.fillPath(bg, QColor(0, 0, 0, 0x1F));
    }
    const double size = SizeAdapter::width(_iconSize);
    const QRectF box(QPointF(width() / 2.0 - size / 2, height() / 2.0 - size / 2), QSizeF(size, size));
    const QColor color(0xFFC0C0C0);
    switch (_icon) {
    case Icon::Clear: {
        const QRectF circle = box.adjusted(size * 0.08, size * 0.08, -size * 0.08, -size * 0.08);
        QPainterPath disc;
        disc.addEllipse(circle);
        p.fillPath(disc, color);
        p.setPen(QPen(Qt::white, std::max(1.5, size * 0.09), Qt::SolidLine, Qt::RoundCap));
        const double d = circle.width() * 0.2;
        const QPointF c = circle.center();
        p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
        p.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
        break;
    }
    case Icon::Eye:
    case Icon::EyeOff: {
        p.setPen(QPen(color, std::max(1.5, size * 0.08), Qt::SolidLine, Qt::RoundCap));
        const QRectF eye = box.adjusted(size * 0.06, size * 0.25, -size * 0.06, -size * 0.25);
        QPainterPath outline;
        outline.moveTo(eye.left(), eye.center().y());
        // The curve rises only halfway to its control point: with size 24 the eye spans 6 to 18
        // down the box, the control point sits at 0 and the lid peaks at 6.
        outline.quadTo(eye.center().x(), eye.top() - eye.height() * 0.5, eye.right(), eye.center().y());
        outline.quadTo(eye.center().x(), eye.bottom() + eye.height() * 0.5, eye.left(), eye.center().y());
        p.drawPath(outline);
        // Set after the outline is drawn, or the whole eye would be filled and not just the pupil.
        p.setBrush(color);
        p.drawEllipse(eye.center(), size * 0.12, size * 0.12);
        if (_icon == Icon::EyeOff)
            p.drawLine(box.topLeft() + QPointF(size * 0.15, size * 0.15),
                       box.bottomRight() - QPointF(size * 0.15, size * 0.15));
        break;
    }
    }
}

#include "moc_InputIconButton.cpp"
