/*
 * Follows a scroll area's horizontal bar and turns its value and range into two cached facts, the
 * bound position and the maximum extent, each announced by a signal only when it changes. Wheel
 * turns and arrow taps do not touch those facts: they set the bar's value, and the bar's own
 * signals come back through onScrolled, so every way of scrolling takes one path. The arrow pair
 * redraws from the cached facts on either signal. init has to run before any of this works, as it
 * makes the connections.
 */
#include "routes/cashier/restaurant/ListViewBoundCheckService.h"

#include "utils/MLog.h"
#include "widgets/SizeAdapter.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

const QString kListViewBoundCheckServicePlace = QStringLiteral("ListViewBoundCheckService");

// One arrow box; dim: a darker box with a grey arrow, else a lighter box with a white one.
// A tap moves the list a page its way.
class BoundArrowBox : public QWidget {
public:
    // The tap handler is a plain callback, so this local class needs no signals of its own and no
    // Q_OBJECT.
    BoundArrowBox(bool forward, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , _forward(forward)
        , _onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        SizeAdapter::bindFixedSize(this, 40, 64);
    }
    void setDim(bool dim)
    {
        setProperty("dim", dim);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The dim state lives in the widget's dynamic property alone; before setDim is first
        // called the property is unset and reads as false, the bright look.
        const bool dim = property("dim").toBool();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(dim ? 0xFF2B2F3A : 0xFF4A5160));
        p.drawRoundedRect(rect(), 4, 4);
        QPen pen(QColor(dim ? 0xFF6B6F78 : 0xFFFFFFFF));
        pen.setWidthF(qMax(2.0, width() / 14.0));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        // The arrow is an open two-stroke chevron scaled from the width. At 40 by 64 the forward
        // one runs (15,22), (25,32), (15,42); the back one mirrors x around the centre. The brush
        // still has the box colour, so the area the path encloses is filled without showing.
        const double cx = width() / 2.0;
        const double cy = height() / 2.0;
        const double dx = width() / 8.0;
        const double dy = width() / 4.0;
        QPainterPath arrow;
        arrow.moveTo(_forward ? cx - dx : cx + dx, cy - dy);
        arrow.lineTo(_forward ? cx + dx : cx - dx, cy);
        arrow.lineTo(_forward ? cx - dx : cx + dx, cy + dy);
        p.drawPath(arrow);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Letting go outside the box cancels the tap. A dim box still calls its handler; the bar
        // is then already at that limit and its value stays put.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap)
            _onTap();
    }

private:
    bool _forward;
    std::function<void()> _onTap;
};

} // namespace

ListViewBoundCheckService::ListViewBoundCheckService(QAbstractScrollArea* scrollController, QObject* parent)
    : QObject(parent)
    , _scrollController(scrollController)
{
}

void ListViewBoundCheckService::init()
{
    if (_scrollController) {
        // A mouse wheel turns the bar sideways: it has nothing to scroll up and down.
        _scrollController->viewport()->installEventFilter(this);
        QScrollBar* bar = _scrollController->horizontalScrollBar();
        connect(bar, &QScrollBar::valueChanged, this, &ListViewBoundCheckService::onScrolled);
        // A list that shrinks under its offset moves it too; the extent follows the range.
        connect(bar, &QScrollBar::rangeChanged, this, [this](int, int max) {
            // The extent is stored before the position is worked out again. The second step is
            // needed because the range can change while the value does not: a list at its end, 300
            // of 300, that grows to 500 is now in between.
            setMaxScrollExtent(max);
            if (_scrollController)
                onScrolled(_scrollController->horizontalScrollBar()->value());
        });
    }
    setBoundPosition(-1);
}

bool ListViewBoundCheckService::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !_scrollController || watched != _scrollController->viewport())
        return QObject::eventFilter(watched, event);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const QPoint delta = wheel->angleDelta();
    // The stronger axis wins, so a touchpad's sideways move works as well as a wheel.
    const int steps = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    QScrollBar* bar = _scrollController->horizontalScrollBar();
    // One notch (120) moves about a third of the bar.
    bar->setValue(bar->value() - steps * std::max(1, bar->pageStep() / 3) / 120);
    // The event is consumed here, so the scroll area does not handle the same turn again.
    return true;
}

void ListViewBoundCheckService::step(int direction)
{
    if (!_scrollController)
        return;
    QScrollBar* bar = _scrollController->horizontalScrollBar();
    bar->setValue(bar->value() + direction * std::max(1, bar->pageStep()));
}

void ListViewBoundCheckService::onScrolled(int offset)
{
    if (!_scrollController)
        return;
    const int max = _scrollController->horizontalScrollBar()->maximum();
    // The start is tested first, so a list that cannot scroll (offset 0, maximum 0) counts as
    // standing at its start, not its end.
    if (offset <= 0)
        setBoundPosition(-1);
    else if (offset >= max)
        setBoundPosition(1);
    else
        setBoundPosition(0);
}

void ListViewBoundCheckService::updateMaxScrollExtent()
{
    QPointer<ListViewBoundCheckService> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->_scrollController)
            return;
        if (QWidget* content = self->_scrollController->viewport())
            content->updateGeometry();
        const double extent = self->_scrollController->horizontalScrollBar()->maximum();
        MLog::d(kListViewBoundCheckServicePlace, QStringLiteral("updateMaxScrollExtent 》》》maxScrollExtent = "),
                QString::number(extent));
        self->setMaxScrollExtent(extent);
    });
}

void ListViewBoundCheckService::setBoundPosition(int position)
{
    if (_boundPosition == position)
        return;
    _boundPosition = position;
    emit boundPositionChanged(position);
}

void ListViewBoundCheckService::setMaxScrollExtent(double extent)
{
    // qFuzzyCompare is no use against zero, a common extent here, hence the 1.0 added to both
    // sides.
    if (qFuzzyCompare(_maxScrollExtent + 1.0, extent + 1.0))
        return;
    _maxScrollExtent = extent;
    emit maxScrollExtentChanged(extent);
}

QWidget* ListViewBoundCheckService::buildArrowWidget(bool listEmpty, QWidget* parent)
{
    auto* pair = new QWidget(parent);
    pair->setObjectName(QStringLiteral("boundArrows"));
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    SizeAdapter::bind(row, [row] { row->setSpacing(SizeAdapter::w(8)); });
    QPointer<ListViewBoundCheckService> self(this);
    auto* back = new BoundArrowBox(
        false,
        [self] {
            if (self)
                self->step(-1);
        },
        pair);
    back->setObjectName(QStringLiteral("boundArrowLeft"));
    auto* forward = new BoundArrowBox(
        true,
        [self] {
            if (self)
                self->step(1);
        },
        pair);
    forward->setObjectName(QStringLiteral("boundArrowRight"));
    row->addWidget(back);
    row->addWidget(forward);
    // This captures a plain this, yet runs only while both objects live: it is called once below,
    // then through connections that end with the service or with pair, their context. listEmpty is
    // frozen at the value given when the pair was built.
    const auto redraw = [this, pair, back, forward, listEmpty] {
        pair->setVisible(!listEmpty && _maxScrollExtent != 0.0);
        // The arrow that can still move the list is the bright one.
        back->setDim(_boundPosition == -1);
        forward->setDim(_boundPosition == 1);
    };
    redraw();
    connect(this, &ListViewBoundCheckService::boundPositionChanged, pair, redraw);
    connect(this, &ListViewBoundCheckService::maxScrollExtentChanged, pair, redraw);
    return pair;
}

#include "moc_ListViewBoundCheckService.cpp"
