/*
 * Hides the contents of items that the viewport cuts at its left or right side and shows them
 * again once the item fits. Scroll bar signals and events of the viewport and the content widget
 * lead to later(), which gathers them into one apply() on the next turn of the event loop.
 */
#include "widgets/WholeItemStrip.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

namespace {

// Marks the parts hidden here, so that parts hidden by other code are not shown by mistake.
const char* const kHiddenAtEdge = "hiddenAtStripEdge";

// A child of the strip, so it is deleted with it; the content widget may go earlier, hence the
// guarded pointers.
class EdgeWatch : public QObject {
public:
    EdgeWatch(QAbstractScrollArea* strip, QWidget* items) : QObject(strip), _strip(strip), _items(items)
    {
        strip->viewport()->installEventFilter(this);
        items->installEventFilter(this);
        connect(strip->horizontalScrollBar(), &QScrollBar::valueChanged, this, &EdgeWatch::later);
        connect(strip->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &EdgeWatch::later);
        later();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::LayoutRequest:
        case QEvent::ChildAdded:
        case QEvent::Show: later(); break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Many changes come at once while the strip is laid out: the items are looked at once after.
    void later()
    {
        if (_pending)
            return;
        _pending = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before apply(), so that changes caused by the hiding can ask for another
            // pass.
            _pending = false;
            apply();
        });
    }

    void apply()
    {
        if (!_strip || !_items)
            return;
        const QWidget* view = _strip->viewport();
        for (QObject* child : _items->children()) {
            auto* item = qobject_cast<QWidget*>(child);
            if (!item || item->isWindow() || !item->isVisibleTo(_items))
                continue;
            const int left = item->mapTo(view, QPoint(0, 0)).x();
            // In a view 300 wide, an item at 250 with width 80 ends at 330 and counts as cut.
            const bool whole = left >= 0 && left + item->width() <= view->width();
            for (QObject* part : item->children()) {
                auto* w = qobject_cast<QWidget*>(part);
                if (!w)
                    continue;
                if (!whole && w->isVisibleTo(item)) {
                    // The hidden part keeps its room in the layout; otherwise the item could
                    // shrink, seem whole and show its part again.
                    QSizePolicy policy = w->sizePolicy();
                    policy.setRetainSizeWhenHidden(true);
                    w->setSizePolicy(policy);
                    w->setProperty(kHiddenAtEdge, true);
                    w->hide();
                } else if (whole && w->property(kHiddenAtEdge).toBool()) {
                    w->setProperty(kHiddenAtEdge, QVariant());
                    w->show();
                }
            }
        }
    }

    QPointer<QAbstractScrollArea> _strip;
    QPointer<QWidget> _items;
    bool _pending = false;
};

} // namespace

void wholeitemstrip::keepItemsWhole(QAbstractScrollArea* strip, QWidget* items)
{
    if (strip && items)
        new EdgeWatch(strip, items);
}
