/*
 * Slides a row's content left by _offset pixels to uncover an action, where 0 means closed. The
 * press records the starting offset, moves change it, and the release either snaps it open or
 * closed or counts as a tap. placeContent() turns the offset into geometry, so it must follow each
 * change of _offset.
 */
#include "widgets/SwipeActionRow.h"

#include "widgets/SizeAdapter.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

SwipeActionRow::SwipeActionRow(int paneDivisor, QWidget* parent)
    : QWidget(parent)
    , _paneDivisor(std::max(1, paneDivisor))
{
}

void SwipeActionRow::setSlidingParts(QWidget* content, QWidget* action)
{
    _content = content;
    _action = action;
    placeContent();
}

int SwipeActionRow::paneWidth() const
{
    // The row's share, or what the action's words need when that is more ("Returning
    // vegetables" on a small screen), up to half the row.
    const int share = width() / _paneDivisor;
    // With a row 600 wide and a divisor of 5 the share is 120; an action asking for 150 gets 150,
    // one asking for 400 gets 300.
    const int words = _action ? std::min(_action->sizeHint().width(), width() / 2) : 0;
    return std::max(share, words);
}

void SwipeActionRow::openPane()
{
    // Read before _offset changes, so opening an open row emits nothing.
    const bool wasOpen = isPaneOpen();
    _offset = paneWidth();
    placeContent();
    if (!wasOpen)
        emit paneOpened();
}

void SwipeActionRow::closePane()
{
    _offset = 0;
    placeContent();
}

void SwipeActionRow::placeContent()
{
    if (!_content || !_action)
        return;
    // The last pixel row is left free for the divider drawn in paintEvent().
    _content->setGeometry(-_offset, 0, width(), height() - 1);
    _action->setGeometry(width() - _offset, 0, paneWidth(), height() - 1);
    _action->setVisible(_offset > 0);
}

void SwipeActionRow::setSwipeEnabled(bool on)
{
    _swipeEnabled = on;
    if (!on && isPaneOpen())
        closePane();
}

void SwipeActionRow::resizeEvent(QResizeEvent*)
{
    // An open pane is refitted to the new width; a closed one stays at 0.
    if (_offset > 0)
        _offset = paneWidth();
    placeContent();
}

void SwipeActionRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor(0xFFEEEEEE));
}

void SwipeActionRow::mousePressEvent(QMouseEvent* event)
{
    _pressed = true;
    _dragging = false;
    _pressPos = event->position().toPoint();
    _pressOffset = _offset;
}

void SwipeActionRow::mouseMoveEvent(QMouseEvent* event)
{
    if (!_pressed || !_swipeEnabled)
        return;
    const int dx = event->position().toPoint().x() - _pressPos.x();
    // Smaller moves still count as a tap. Once dragging starts, the threshold no longer applies,
    // so the content can follow back to its start.
    if (!_dragging && std::abs(dx) < SizeAdapter::w(10))
        return;
    _dragging = true;
    // Moving left makes dx negative and the offset larger: from 0, a dx of -40 gives 40.
    _offset = std::clamp(_pressOffset - dx, 0, paneWidth());
    placeContent();
}

void SwipeActionRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!_pressed)
        return;
    _pressed = false;
    if (_dragging) {
        // For a pane of 120, an offset of 60 snaps open and 59 closes.
        if (_offset * 2 >= paneWidth()) {
            // The drag already slid the action in: tell the list when it was closed at the press.
            const bool wasOpen = _pressOffset > 0;
            _offset = paneWidth();
            placeContent();
            if (!wasOpen)
                emit paneOpened();
        } else {
            closePane();
        }
        // A drag ends here and never reaches tapped() or onTap().
        return;
    }
    if (!rect().contains(event->position().toPoint()))
        return;
    emit tapped();
    if (isPaneOpen()) {
        closePane();
        return;
    }
    onTap();
}

#include "moc_SwipeActionRow.cpp"
