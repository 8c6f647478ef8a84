/*
 * Shows one thing at a time over a window: a toast that times out or a loading box that stays
 * until dismissed. Both go through clear(), which drops the former content, then present(), which
 * stores the new widgets and has place() fit them to the window. The slot is a child of its window
 * and is created on first use by of(). Its event filter keeps the overlay sized, raised and
 * clipped, and during loading, when it also sits on the application, it swallows input sent to
 * widgets inside that window.
 */
#include "routes/base/OverlaySlot.h"

#include "widgets/CommonText.h"
#include "widgets/CustomActivityIndicator.h"
#include "widgets/SizeAdapter.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A guarded pointer: it turns null when the window is destroyed, and current() then passes over
// it.
QPointer<QWidget> g_primaryWindow;

// A dark box with rounded corners.
class DarkBox : public QWidget {
public:
    DarkBox(double radius, QWidget* parent) : QWidget(parent), _radius(radius) { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), _radius, _radius);
        // Alpha 204 of 255 is 80 percent black.
        p.fillPath(path, QColor(0, 0, 0, 204));
    }

private:
    double _radius;
};

} // namespace

OverlaySlot::OverlaySlot(QWidget* window) : QObject(window), _window(window), _toastTimer(new QTimer(this))
{
    // of() finds an existing slot by this name, so the two strings must stay the same.
    setObjectName(QStringLiteral("korvaneOverlaySlot"));
    _toastTimer->setSingleShot(true);
    connect(_toastTimer, &QTimer::timeout, this, [this] {
        if (_content == Content::Toast)
            dismiss();
    });
    window->installEventFilter(this);
}

OverlaySlot* OverlaySlot::of(QWidget* context)
{
    if (!context)
        return current();
    QWidget* window = context->window();
    // Direct children only, so the slot of a dialog window parented to this one is not taken for
    // its own.
    if (auto* slot = window->findChild<OverlaySlot*>(QStringLiteral("korvaneOverlaySlot"), Qt::FindDirectChildrenOnly))
        return slot;
    return new OverlaySlot(window);
}

void OverlaySlot::setPrimaryWindow(QWidget* window)
{
    g_primaryWindow = window;
}

OverlaySlot* OverlaySlot::current()
{
    if (QWidget* active = QApplication::activeWindow())
        return of(active);
    if (g_primaryWindow)
        return of(g_primaryWindow);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !(w->windowFlags() & Qt::Popup) && w->windowType() != Qt::ToolTip)
            return of(w);
    }
    return nullptr;
}

QString OverlaySlot::text() const
{
    return _content == Content::None ? QString() : _text;
}

// Emits nothing; the callers emit contentChanged once the new state stands, so replacing a toast
// by loading gives one signal, not two. It also stops the timer, or an old toast's timeout could
// cut the next one short.
void OverlaySlot::clear()
{
    _toastTimer->stop();
    if (_overlay) {
        _overlay->hide();
        // A child going away repaints its parent under its whole rectangle, shown or not; the
        // overlay covers the window, so it leaves with none (a scan shows and drops one).
        _overlay->setGeometry(QRect());
        _overlay->deleteLater();
    }
    _overlay = nullptr;
    _box = nullptr;
    _toastArea = nullptr;
    _text.clear();
    if (_filtering) {
        qApp->removeEventFilter(this);
        _filtering = false;
    }
    _content = Content::None;
}

void OverlaySlot::showToast(const QString& text, int durationMs, QWidget* area, ToastRow placement)
{
    if (!_window)
        return;
    clear();
    // An area in another window cannot be mapped into this one, so it is dropped and the toast
    // goes to the top row.
    _toastArea = area && area->window() == _window ? area : nullptr;
    _toastRow = _toastArea ? placement : ToastRow::Top;
    auto* overlay = new QWidget(_window);
    overlay->setObjectName(QStringLiteral("overlaySlotLayer"));
    // Taps pass through a toast to the page beneath.
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(overlay);
    column->setContentsMargins(0, SizeAdapter::h(80), 0, 0);
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    column->addStretch(1);
    auto* box = new DarkBox(SizeAdapter::width(8), overlay);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(SizeAdapter::w(24), SizeAdapter::w(14), SizeAdapter::w(24), SizeAdapter::w(14));
    CommonTextOptions options;
    options.maxLines = 3;
    options.textAlign = Qt::AlignCenter;
    auto* label = CommonText::of(text, 20, Qt::white, options, box);
    // A window 1920 wide allows 1280; an area narrows that to its own width less the scaled 96,
    // and the lower bound of 1 keeps the limit positive in a very narrow area.
    int widest = _window->width() * 2 / 3;
    if (_toastArea)
        widest = std::min(widest, _toastArea->width() - SizeAdapter::w(96));
    label->setMaximumWidth(std::max(widest, 1));
    boxLayout->addWidget(label);
    present(overlay, row, box, text, Content::Toast);
    _toastTimer->start(durationMs);
    emit contentChanged(_content);
}

void OverlaySlot::present(QWidget* overlay, QHBoxLayout* row, QWidget* box, const QString& text, Content content)
{
    row->addStretch(1);
    row->addWidget(box);
    row->addStretch(1);
    // These fields are set before place(), which reads them and returns early without an overlay.
    _overlay = overlay;
    _box = box;
    box->installEventFilter(this);
    _text = text;
    _content = content;
    place();
    overlay->show();
    overlay->raise();
}

void OverlaySlot::showLoading(const QString& text)
{
    if (!_window)
        return;
    clear();
    auto* overlay = new QWidget(_window);
    auto* outer = new QVBoxLayout(overlay);
    outer->addStretch(1);
    auto* row = new QHBoxLayout;
    outer->addLayout(row);
    outer->addStretch(1);
    auto* box = new DarkBox(SizeAdapter::width(10), overlay);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(SizeAdapter::w(30), SizeAdapter::w(24), SizeAdapter::w(30), SizeAdapter::w(20));
    boxLayout->setSpacing(SizeAdapter::w(12));
    auto* spinner = new CustomActivityIndicator(SizeAdapter::width(35) / 2, true, box);
    boxLayout->addWidget(spinner, 0, Qt::AlignHCenter);
    CommonTextOptions options;
    options.textAlign = Qt::AlignCenter;
    auto* label = CommonText::of(text, 15, Qt::white, options, box);
    boxLayout->addWidget(label, 0, Qt::AlignHCenter);
    present(overlay, row, box, text, Content::Loading);
    // Input is held back by the filter; the focus stays where it was for afterwards.
    qApp->installEventFilter(this);
    // Tells clear() to take the filter off the application again. It sits there because a filter
    // on the window alone does not see events sent to its children.
    _filtering = true;
    emit contentChanged(_content);
}

// Ends a toast as well as loading; with nothing shown it emits no signal.
void OverlaySlot::dismiss()
{
    if (_content == Content::None)
        return;
    clear();
    emit contentChanged(_content);
}

void OverlaySlot::dismissLoading()
{
    if (_content == Content::Loading)
        dismiss();
}

// Runs when content is presented and again on each window resize, so it works out the geometry
// afresh from the current sizes.
void OverlaySlot::place()
{
    if (!_overlay || !_window)
        return;
    _overlay->setGeometry(_window->rect());
    if (_toastArea && _overlay->layout()) {
        // The box's row spans the area only.
        const QRect area(_toastArea->mapTo(_window.data(), QPoint(0, 0)), _toastArea->size());
        const QMargins m = _overlay->layout()->contentsMargins();
        int top = m.top();
        if (_toastRow == ToastRow::Lower && _box) {
            // The box's bottom a little above the area's bottom, never above the area's middle.
            const int bottom = area.bottom() - SizeAdapter::h(40);
            // For an area from 0 to 999 and a scaled gap of 40, the box's bottom aims at 959; a
            // box 100 high starts at 859, while one 600 high would start at 359 and is held at the
            // middle, 500.
            top = std::max(area.top() + area.height() / 2, bottom - _box->sizeHint().height());
        }
        // QRect::right() is left + width - 1, hence the extra 1: in a window 1920 wide, an area at
        // 576 with width 560 has right 1135 and leaves a margin of 784.
        _overlay->layout()->setContentsMargins(area.left(), top, std::max(0, _window->width() - area.right() - 1),
                                               m.bottom());
    }
    // The overlay covers the window but draws only its box: clipped to the box, showing and
    // hiding it repaints the box's area, not the whole window beneath.
    if (_box && _overlay->layout()) {
        // Layouts normally settle later; forcing it now gives the box its real geometry before the
        // mask is cut from it.
        _overlay->layout()->activate();
        _overlay->setMask(QRegion(_box->geometry()));
    }
}

bool OverlaySlot::belongsToWindow(QObject* object) const
{
    // A shortcut event goes to the QShortcut object, not to a widget, so its parent decides which
    // window it belongs to.
    if (auto* shortcut = qobject_cast<QShortcut*>(object))
        object = shortcut->parent();
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && _window && widget->window() == _window;
}

bool OverlaySlot::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _box && _overlay && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        // Laid out again once shown (fonts polished): the clip follows the box.
        _overlay->setMask(QRegion(_box->geometry()));
        return false;
    }
    if (watched == _window) {
        // A child added later would lie above the overlay. Raising waits for the next event loop
        // turn, as ChildAdded arrives while the child may still be under construction, and is
        // dropped if the overlay is gone by then.
        if (event->type() == QEvent::Resize)
            place();
        else if (event->type() == QEvent::ChildAdded && _overlay)
            QTimer::singleShot(0, _overlay, [o = _overlay] {
                if (o)
                    o->raise();
            });
        return false;
    }
    // A toast never holds input back.
    if (_content != Content::Loading)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
        // The overlay blocks every input of its window, its own widgets included.
        if (belongsToWindow(watched))
            return true;
        // Input for other windows goes through, so loading in one window leaves the rest usable.
        break;
    default: break;
    }
    return false;
}

#include "moc_OverlaySlot.cpp"
