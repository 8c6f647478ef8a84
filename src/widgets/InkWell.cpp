/*
 * Turns left-button events into taps and long presses. A press inside the tap area sets _pressed
 * and, with a long-press handler, starts the timer; a release, a move out of the area or the
 * timeout ends it. Handlers are called last, once the state is settled, so they see isPressed() as
 * false.
 */
#include "widgets/InkWell.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

namespace {
// The toolkit's pressed highlight when the owner gives none.
const QColor kDefaultHighlight(0, 0, 0, 0x1F);
} // namespace

InkWell::InkWell(QWidget* parent) : QWidget(parent), _longPressTimer(new QTimer(this))
{
    _longPressTimer->setSingleShot(true);
    _longPressTimer->setInterval(kLongPressMs);
    connect(_longPressTimer, &QTimer::timeout, this, [this] {
        // Clearing _pressed before the handler runs means the release that follows finds no press
        // and makes no tap.
        if (!_pressed || !_onLongPress)
            return;
        _longPressed = true;
        _pressed = false;
        update();
        _onLongPress();
    });
}

void InkWell::setOnTap(std::function<void()> onTap)
{
    _onTap = std::move(onTap);
    // The hand cursor and hover tracking follow the handler: an empty function turns both off
    // again.
    setCursor(_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAttribute(Qt::WA_Hover, bool(_onTap));
}

void InkWell::setOnLongPress(std::function<void()> onLongPress)
{
    _onLongPress = std::move(onLongPress);
}

std::optional<QColor> InkWell::overlayColor() const
{
    // With a long-press handler alone the widget still answers presses but shows no highlight.
    if (!_onTap)
        return std::nullopt;
    if (_pressed)
        return _highlightColor.value_or(kDefaultHighlight);
    // The press colour comes first; hover shows only when a hover colour was given.
    if (_hovered && _hoverColor)
        return _hoverColor;
    return std::nullopt;
}

void InkWell::paintOverlay(QPainter& painter) const
{
    const std::optional<QColor> color = overlayColor();
    if (!color)
        return;
    QPainterPath path;
    const double r = tapRadius();
    path.addRoundedRect(tapRect(), r, r);
    painter.fillPath(path, *color);
}

void InkWell::press(QMouseEvent* event)
{
    // An ignored press goes on to the parent widget, so a well without handlers does not swallow
    // clicks.
    if (event->button() != Qt::LeftButton || !tapRect().contains(event->position()) || (!_onTap && !_onLongPress)) {
        event->ignore();
        return;
    }
    _pressed = true;
    _longPressed = false;
    if (_onLongPress)
        _longPressTimer->start();
    update();
    event->accept();
}

void InkWell::mousePressEvent(QMouseEvent* event)
{
    press(event);
}

// The second click of a quick pair arrives as a double click: it is one more tap.
void InkWell::mouseDoubleClickEvent(QMouseEvent* event)
{
    press(event);
}

void InkWell::mouseMoveEvent(QMouseEvent* event)
{
    // Leaving the area cancels the press for good: moving back in before the release does not
    // bring the tap back.
    if (_pressed && !tapRect().contains(event->position())) {
        _pressed = false;
        _longPressTimer->stop();
        update();
    }
    event->ignore();
}

void InkWell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // This must be read before the next line clears _pressed.
    const bool tap = _pressed && !_longPressed && tapRect().contains(event->position());
    _pressed = false;
    _longPressTimer->stop();
    update();
    event->accept();
    if (tap && _onTap)
        _onTap();
}

void InkWell::enterEvent(QEnterEvent* event)
{
    _hovered = true;
    if (_hoverColor)
        update();
    QWidget::enterEvent(event);
}

void InkWell::leaveEvent(QEvent* event)
{
    _hovered = false;
    if (_hoverColor)
        update();
    QWidget::leaveEvent(event);
}

#include "moc_InkWell.cpp"
