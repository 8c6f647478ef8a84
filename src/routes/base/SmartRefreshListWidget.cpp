/*
 * Wraps a list in a scroll area with a collapsible header above it and a footer at its end, and
 * turns drags, touches and wheel turns into refresh and load calls. An event filter on the
 * viewport and the widgets inside it feeds pressAt(), moveTo(), release() and wheel(), which keep
 * the current pull in _pullDown and _pullUp. A pull that is long enough goes to startRefresh() or
 * startLoad(), which set the controller's state before running the callback. Controller changes
 * come back through a listener to refreshView(), which draws header and footer from the
 * controller's state, the pull and the linger flag.
 */
#include "routes/base/SmartRefreshListWidget.h"

#include "languagepack/Messages.h"
#include "widgets/CommonText.h"
#include "widgets/CustomActivityIndicator.h"
#include "widgets/LoadingIndicator.h"
#include "widgets/SizeAdapter.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {
const QColor kTextColor(0xFFA0A0A0);
constexpr double kDragStart = 8; // logical pixels before a press becomes a drag
constexpr int kHeaderLingerMs = 1000; // a finished refresh stays visible this long

CommonTextLabel* stateLabel(QWidget* parent)
{
    CommonTextOptions options;
    options.maxLines = 1;
    options.textAlign = Qt::AlignCenter;
    auto* label = CommonText::of(QString(), 16, kTextColor, options, parent);
    return label;
}
} // namespace

SmartRefreshListWidget::SmartRefreshListWidget(RefreshControllerPtr controller, std::function<void()> onLoad,
                                               std::function<void()> onRefresh, QWidget* listView,
                                               const SmartRefreshListOptions& options, QWidget* parent)
    : QWidget(parent)
    , _controller(std::move(controller))
    , _onLoad(std::move(onLoad))
    , _onRefresh(std::move(onRefresh))
    , _listView(listView)
    , _options(options)
{
    // Without a controller from the caller the list makes its own, so the rest of the class can
    // use _controller unchecked.
    if (!_controller)
        _controller = std::make_shared<RefreshController>();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(buildHeader());

    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    if (_listView)
        contentLayout->addWidget(_listView);
    // The stretch takes the spare height of a short list, which keeps the rows at the top and the
    // footer at the bottom of the view.
    contentLayout->addStretch(1);
    contentLayout->addWidget(buildFooter(content));
    _scroll->setWidget(content);
    column->addWidget(_scroll, 1);

    // Ends the time a finished refresh stays on screen; refreshView() starts it.
    _headerLinger = new QTimer(this);
    _headerLinger->setSingleShot(true);
    _headerLinger->setInterval(kHeaderLingerMs);
    connect(_headerLinger, &QTimer::timeout, this, [this] {
        _lingering = false;
        refreshView();
    });
    // A wheel has no release, so a pull made with it is dropped 300 ms after the last turn that
    // added to it. During a press the pull belongs to the drag and is left alone.
    _wheelSettle = new QTimer(this);
    _wheelSettle->setSingleShot(true);
    _wheelSettle->setInterval(300);
    connect(_wheelSettle, &QTimer::timeout, this, [this] {
        if (_pressed)
            return;
        _pullDown = 0;
        refreshView();
    });

    _scroll->viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    // The walk needs the whole content tree, so it comes after setWidget().
    watch(_scroll->viewport());
    _footerSlot->installEventFilter(this);

    // Both callbacks capture this, so the destructor has to take them back from the controller.
    _listenerId = _controller->addListener([this] { refreshView(); });
    // A refresh asked for through the controller only runs the callback here; unlike
    // startRefresh() it does not set the controller's state.
    _controller->setRefreshRequestedHandler([this] {
        if (_onRefresh)
            _onRefresh();
    });
    connect(&Messages::instance(), &Messages::localeChanged, this, &SmartRefreshListWidget::refreshView);
    refreshView();
}

// With a header from the caller, _headerLabel and _headerSpinner stay null and refreshView() only
// sets the slot's height, so that header has to show its own state.
QWidget* SmartRefreshListWidget::buildHeader()
{
    // Header: collapsed until the user pulls or a refresh runs.
    _headerSlot = new QWidget(this);
    auto* headerLayout = new QVBoxLayout(_headerSlot);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    if (_options.header) {
        headerLayout->addWidget(_options.header);
    } else {
        _defaultHeader = new QWidget(_headerSlot);
        auto* row = new QHBoxLayout(_defaultHeader);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        _headerSpinner = LoadingIndicator::buildRefreshHeaderLoading(false, _defaultHeader);
        row->addWidget(_headerSpinner, 0, Qt::AlignVCenter);
        auto* gap = new QWidget(_defaultHeader);
        SizeAdapter::bindFixedWidth(gap, 10);
        row->addWidget(gap);
        _headerLabel = stateLabel(_defaultHeader);
        row->addWidget(_headerLabel, 0, Qt::AlignVCenter);
        row->addStretch(1);
        _defaultHeader->setFixedHeight(kHeaderHeight);
        headerLayout->addWidget(_defaultHeader, 0, Qt::AlignBottom);
    }
    _headerSlot->setFixedHeight(0);
    return _headerSlot;
}

// The slot is 60 high, the same distance a pull-up needs to load, and the default box of 55 is
// centred in it. With a footer from the caller, _footerLabel and _footerSpinner stay null and
// refreshView() leaves the footer alone.
QWidget* SmartRefreshListWidget::buildFooter(QWidget* content)
{
    // Footer: always shown at the end of the list.
    _footerSlot = new QWidget(content);
    _footerSlot->setObjectName(QStringLiteral("footer"));
    _footerSlot->setFixedHeight(kFooterHeight);
    auto* footerLayout = new QVBoxLayout(_footerSlot);
    footerLayout->setContentsMargins(0, 0, 0, 0);
    if (_options.footer) {
        footerLayout->addWidget(_options.footer);
    } else {
        auto* box = new QWidget(_footerSlot);
        box->setFixedHeight(kFooterBoxHeight);
        auto* boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        _footerSpinner = LoadingIndicator::buildRefreshHeaderLoading(false, box);
        boxLayout->addWidget(_footerSpinner, 0, Qt::AlignCenter);
        _footerLabel = stateLabel(box);
        boxLayout->addWidget(_footerLabel, 1);
        footerLayout->addWidget(box, 0, Qt::AlignVCenter);
    }
    return _footerSlot;
}

// The controller is shared and can outlive this widget, so its listener and handler must not stay
// behind with a dangling this.
SmartRefreshListWidget::~SmartRefreshListWidget()
{
    _controller->removeListener(_listenerId);
    _controller->setRefreshRequestedHandler({});
}

void SmartRefreshListWidget::watch(QObject* object)
{
    // Items may take presses themselves (tappable rows), so the drag is watched on every
    // widget inside the list, including ones added later.
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        if (child->isWidgetType())
            watch(child);
    }
}

// Returning true keeps an event from the widget it was meant for. Presses pass through so that
// rows can react to them, while moves and the release are held back once a drag has begun. The
// footer's retry is tested first because release() clears _dragging, and a drag ending on the
// footer would then look like a click.
bool SmartRefreshListWidget::eventFilter(QObject* watched, QEvent* event)
{
    // A failed page is tried again by a click on the footer.
    if (watched == _footerSlot && event->type() == QEvent::MouseButtonRelease && !_dragging
        && _controller->footerState() == RefreshFooterState::Failed)
        startLoad();
    switch (event->type()) {
    // A new child is walked with its whole subtree, and from then on it reports its own new
    // children here, so rows filled in later are covered too.
    case QEvent::ChildAdded: {
        auto* ce = static_cast<QChildEvent*>(event);
        if (ce->child()->isWidgetType())
            watch(ce->child());
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(event);
        // A press that a row ignores travels up through its parents, which are watched as well.
        // Taking it only while nothing is pressed keeps the first arrival as the start of the
        // drag.
        if (me->button() == Qt::LeftButton && !_pressed)
            pressAt(me->globalPosition().y());
        return false;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (!_pressed || !(me->buttons() & Qt::LeftButton))
            return false;
        moveTo(me->globalPosition().y());
        return _dragging;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton || !_pressed)
            return false;
        const bool wasDragging = _dragging;
        release();
        // A drag is not a tap on the item under the finger.
        return wasDragging;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto* te = static_cast<QTouchEvent*>(event);
        if (te->points().isEmpty())
            return false;
        // The drag follows the first touch point; more fingers do not add to the pull.
        const double y = te->points().first().globalPosition().y();
        if (event->type() == QEvent::TouchBegin)
            pressAt(y);
        else if (event->type() == QEvent::TouchUpdate)
            moveTo(y);
        else
            release();
        // An accepted touch is not sent again by Qt as mouse events, which would bring the same
        // gesture here twice.
        event->accept();
        return true;
    }
    case QEvent::Wheel: {
        // The wheel reaches the viewport once, whatever item is under it.
        if (watched != _scroll->viewport())
            return false;
        auto* we = static_cast<QWheelEvent*>(event);
        wheel(we->angleDelta().y());
        return false;
    }
    default: return false;
    }
}

// Stores where the finger and the scroll bar are at the start. Nothing scrolls yet, as this may
// still be a tap.
void SmartRefreshListWidget::pressAt(double globalY)
{
    _pressed = true;
    _dragging = false;
    _pressY = globalY;
    _pressScroll = _scroll->verticalScrollBar()->value();
    _pullDown = 0;
    _pullUp = 0;
}

void SmartRefreshListWidget::moveTo(double globalY)
{
    if (!_pressed)
        return;
    const double dy = globalY - _pressY;
    if (!_dragging && std::abs(dy) < kDragStart)
        return;
    if (!_dragging) {
        // Told once per drag and before the bar moves, so that a ScrollAnchor lets go of its row
        // instead of scrolling against the hand.
        _dragging = true;
        emit draggedByHand();
    }
    QScrollBar* bar = _scroll->verticalScrollBar();
    // The position is worked out from the start of the press, not from the last move, so a
    // repeated move adds nothing and moving back shrinks the pull. With the bar at 30 and a
    // minimum of 0, dragging down 150 gives 30 - 150 = -120: the bar stops at 0 and _pullDown
    // becomes 60, just enough to refresh.
    const double desired = _pressScroll - dy;
    // Past either end the list stops and the pull grows, at half the finger's speed.
    _pullDown = desired < bar->minimum() ? (bar->minimum() - desired) / 2 : 0;
    _pullUp = desired > bar->maximum() ? (desired - bar->maximum()) / 2 : 0;
    bar->setValue(int(std::clamp(desired, double(bar->minimum()), double(bar->maximum()))));
    refreshView();
}

// The pulls are judged first and cleared before anything starts, because starting can reach
// refreshView() through the controller's listener, and it must not find the old pull.
void SmartRefreshListWidget::release()
{
    const bool refresh = _pullDown >= kHeaderHeight;
    const bool load = _pullUp >= kFooterHeight;
    _pressed = false;
    _dragging = false;
    _pullDown = 0;
    _pullUp = 0;
    if (refresh)
        startRefresh();
    else if (load)
        startLoad();
    // Closes the header again after a pull that was too short.
    refreshView();
}

// The direction decides which end counts, so a list too short to scroll can both refresh and load.
void SmartRefreshListWidget::wheel(int deltaY)
{
    QScrollBar* bar = _scroll->verticalScrollBar();
    if (deltaY > 0 && bar->value() <= bar->minimum()) {
        // A common wheel step of 120 adds 30, so two steps at the top reach the 60 needed,
        // provided the second comes before the settle timer runs out.
        _pullDown += deltaY / 4.0;
        if (_pullDown >= kHeaderHeight) {
            _pullDown = 0;
            startRefresh();
        }
        _wheelSettle->start();
        refreshView();
    } else if (deltaY < 0 && bar->value() >= bar->maximum()) {
        _pullDown = 0;
        // The bottom needs no pull: one step loads. Further steps during the load are turned away
        // by startLoad().
        startLoad();
    } else {
        // Any other turn of the wheel drops a half-made pull, so it cannot add up with a later
        // one.
        _pullDown = 0;
    }
}

// Does nothing while a refresh runs, so the callback is not called again for it. The controller is
// told first; a callback that finishes at once then reports its result after the start, not before
// it.
void SmartRefreshListWidget::startRefresh()
{
    if (_controller->headerState() == RefreshHeaderState::Refreshing)
        return;
    _controller->startRefresh();
    if (_onRefresh)
        _onRefresh();
}

void SmartRefreshListWidget::startLoad()
{
    // Only Idle and Failed may load: a running load is not doubled, and after NoMoreData the list
    // stops asking. Failed is let through so that a pull or a click can try again.
    const RefreshFooterState footer = _controller->footerState();
    if (footer != RefreshFooterState::Idle && footer != RefreshFooterState::Failed)
        return;
    // A refresh under way also blocks loading, so the next page is not requested while the list is
    // being renewed.
    if (_controller->headerState() == RefreshHeaderState::Refreshing)
        return;
    _controller->startLoad();
    if (_onLoad)
        _onLoad();
}

bool SmartRefreshListWidget::headerShown() const
{
    return _headerSlot->height() > 0 || _headerSlot->minimumHeight() > 0;
}

QString SmartRefreshListWidget::headerText() const
{
    return _headerLabel ? _headerLabel->text() : QString();
}

// isHidden() tells whether the label itself was hidden, so the answer also holds before the window
// is shown, when isVisible() would be false.
QString SmartRefreshListWidget::footerText() const
{
    return _footerLabel && !_footerLabel->isHidden() ? _footerLabel->text() : QString();
}

bool SmartRefreshListWidget::footerSpinnerShown() const
{
    return _footerSpinner && !_footerSpinner->isHidden();
}

// Sets everything from the current state on each call, so it can be called at any time and
// repeated calls do no harm. _lastHeader is there to notice a change of the header state, which is
// what starts or stops the linger.
void SmartRefreshListWidget::refreshView()
{
    const RefreshHeaderState header = _controller->headerState();
    const RefreshFooterState footer = _controller->footerState();

    // A refresh that just ended stays on screen for a moment with its result.
    if (header != _lastHeader) {
        // The linger needs a refresh seen running here. A controller that is already Completed
        // when the list is built goes from Idle to Completed and opens no header.
        if (_lastHeader == RefreshHeaderState::Refreshing
            && (header == RefreshHeaderState::Completed || header == RefreshHeaderState::Failed)) {
            _lingering = true;
            _headerLinger->start();
        } else if (header == RefreshHeaderState::Refreshing) {
            _lingering = false;
            _headerLinger->stop();
        }
        _lastHeader = header;
    }

    int headerHeight = 0;
    QString headerKey;
    bool spinning = false;
    // The order ranks the reasons for an open header: a running refresh, then a pull, then a
    // lingering result. With none of them the height stays 0 and the header closes.
    if (header == RefreshHeaderState::Refreshing) {
        headerHeight = kHeaderHeight;
        headerKey = QStringLiteral("str_zhengzaishuaxin");
        spinning = true;
    } else if (_pullDown > 0) {
        // The header grows with the pull up to twice its height: a pull of 45 opens it 45, one of
        // 150 stops at 120. The text changes at 60, the same limit release() uses.
        headerHeight = int(std::min<double>(_pullDown, kHeaderHeight * 2));
        headerKey
            = _pullDown >= kHeaderHeight ? QStringLiteral("str_shifangshuaxin") : QStringLiteral("str_xialashuaxin");
    } else if (_lingering) {
        headerHeight = kHeaderHeight;
        headerKey = header == RefreshHeaderState::Failed ? QStringLiteral("str_jzsbdjcs")
                                                         : QStringLiteral("str_shuaxinwancheng");
    }
    _headerSlot->setFixedHeight(headerHeight);
    if (_headerLabel) {
        _headerLabel->setText(headerKey.isEmpty() ? QString() : Messages::text(headerKey));
        _headerSpinner->setVisible(spinning);
    }

    if (_footerLabel) {
        QString text;
        bool footerSpin = false;
        switch (footer) {
        case RefreshFooterState::Idle:
            // The text changes at the pull from which release() will load.
            text = Messages::text(_pullUp >= kFooterHeight ? QStringLiteral("str_sfjzgdsj")
                                                           : QStringLiteral("str_sljzgd"));
            break;
        case RefreshFooterState::Loading: footerSpin = true; break;
        case RefreshFooterState::Failed: text = Messages::text(QStringLiteral("str_jzsbdjcs")); break;
        case RefreshFooterState::NoMoreData:
            text = _options.bodyText ? *_options.bodyText : Messages::text(QStringLiteral("str_mygdsjl"));
            break;
        }
        _footerLabel->setText(text);
        // Label and spinner share one row, so exactly one of them shows at a time.
        _footerLabel->setVisible(!footerSpin);
        _footerSpinner->setVisible(footerSpin);
    }
}

#include "moc_SmartRefreshListWidget.cpp"
