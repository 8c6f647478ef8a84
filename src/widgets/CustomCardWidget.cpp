/*
 * Paints a card over its own soft shadow and turns a left press and release inside the box into a
 * tap. The pressed flag links the mouse handlers with painting, where it darkens the card.
 */
#include "widgets/CustomCardWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

CustomCardWidget::CustomCardWidget(QWidget* child, QWidget* parent) : CustomSimpleCardWidget(child, parent) { }

void CustomCardWidget::setOnTap(std::function<void()> onTap)
{
    _onTap = std::move(onTap);
    setCursor(_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CustomCardWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = scaledRadius();
    const QRectF box = boxRect();
    // Soft shadow drawn into whatever margin the card has.
    p.setPen(Qt::NoPen);
    // The faint layers overlap, so the shadow is darkest near the box and fades out 12 pixels
    // away. A smaller margin crops it at the widget's edge.
    for (int i = 6; i >= 1; --i) {
        const double grow = i * 2.0;
        p.setBrush(QColor(0, 0, 0, 3));
        p.drawRoundedRect(box.adjusted(-grow, -grow, grow, grow), r + grow, r + grow);
    }
    QPainterPath path;
    path.addRoundedRect(box, r, r);
    p.fillPath(path, color());
    if (_pressed && _onTap)
        p.fillPath(path, QColor(0, 0, 0, 20));
}

void CustomCardWidget::mousePressEvent(QMouseEvent* event)
{
    // Presses in the margin, or without a handler, go on to the base class.
    if (_onTap && event->button() == Qt::LeftButton && boxRect().contains(event->position())) {
        _pressed = true;
        update();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CustomCardWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (_pressed) {
        _pressed = false;
        update();
        // Releasing outside the box cancels the tap. No member is touched after the call.
        if (boxRect().contains(event->position()) && _onTap) {
            auto tap = _onTap; // the tap may delete this card
            tap();
        }
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

#include "moc_CustomCardWidget.cpp"
