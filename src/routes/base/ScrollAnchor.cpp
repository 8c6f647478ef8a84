#include "routes/base/ScrollAnchor.h"

#include "routes/base/SmartRefreshListWidget.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

ScrollAnchor::ScrollAnchor(SmartRefreshListWidget* list) : QObject(list), _area(list->scrollArea())
{
    QScrollBar* bar = _area->verticalScrollBar();
    // The range changes once the rows have their places (and when the refresh header takes or
    // gives back its room).
    connect(bar, &QScrollBar::rangeChanged, this, &ScrollAnchor::follow);
    // A person's own scrolling ends the hold; the list's own moves of the bar do not.
    connect(bar, &QScrollBar::actionTriggered, this, &ScrollAnchor::release);
    connect(list, &SmartRefreshListWidget::draggedByHand, this, &ScrollAnchor::release);
    _area->installEventFilter(this);
}

std::vector<ScrollAnchor::Seen> ScrollAnchor::rowsInView(const std::vector<QWidget*>& rows) const
{
    std::vector<Seen> seen;
    QWidget* view = _area->viewport();
    if (!view->isVisible())
        return seen;
    for (int i = 0; i < int(rows.size()); ++i) {
        QWidget* row = rows[size_t(i)];
        if (!row->isVisible())
            continue;
        const int top = row->mapTo(view, QPoint(0, 0)).y();
        if (top + row->height() > 0 && top < view->height())
            seen.push_back({i, row->mapTo(row->window(), QPoint(0, 0)).y()});
    }
    return seen;
}

void ScrollAnchor::hold(QWidget* row, int y)
{
    if (_row == row && _y == y)
        return;
    release();
    _row = row;
    _y = y;
    row->installEventFilter(this);
    follow();
}

void ScrollAnchor::release()
{
    if (_row)
        _row->removeEventFilter(this);
    _row.clear();
}

bool ScrollAnchor::atTop() const
{
    const QScrollBar* bar = _area->verticalScrollBar();
    return bar->value() <= bar->minimum();
}

void ScrollAnchor::toTop()
{
    release();
    QScrollBar* bar = _area->verticalScrollBar();
    bar->setValue(bar->minimum());
}

bool ScrollAnchor::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        // The row took its place in the list, or the list's view moved in the window.
        if (_row && (watched == _row || watched == _area))
            follow();
        break;
    default: break;
    }
    return false;
}

void ScrollAnchor::follow()
{
    // A row not yet shown has no place yet: its show or move comes back here.
    if (!_row || _scrolling || !_row->isVisible())
        return;
    const int off = _row->mapTo(_row->window(), QPoint(0, 0)).y() - _y;
    if (off == 0)
        return;
    QScrollBar* bar = _area->verticalScrollBar();
    _scrolling = true;
    bar->setValue(bar->value() + off);
    _scrolling = false;
}

#include "moc_ScrollAnchor.cpp"
