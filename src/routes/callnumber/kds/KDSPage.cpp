/*
 * Shows the kitchen's orders as a horizontal row of cards and lets staff mark goods as prepared
 * one at a time. Orders are fetched page by page: a refresh starts again at page 1, a load-more
 * appends the next page, and _isLoading keeps list queries from overlapping. Both are triggered by
 * pulling the row past an end and letting it return, or by the wheel at an end. After a change to
 * _orders, rebuild() discards the cards and layoutCards() creates those near the visible part, so
 * _cards and _orders share their indexes.
 */
#include "routes/callnumber/kds/KDSPage.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "models/PageModel.h"
#include "routes/base/TapArea.h"
#include "routes/base/ToastMan.h"
#include "routes/callnumber/kds/KdsOrderCard.h"
#include "routes/callnumber/kds/KdsTopBarMenusWidget.h"
#include "routes/callnumber/service/CallNumberHandler.h"
#include "routes/callnumber/service/CallNumberRequests.h"
#include "routes/callnumber/widget/FoodPreparedToastDialog.h"
#include "routes/callnumber/widget/TimerWidget.h"
#include "utils/ArithmeticComputor.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QScrollEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kKdsCardGap = 16;
constexpr int kKdsMenuWidth = 150;
constexpr int kKdsScrollBackMs = 300;

} // namespace

KDSPage::KDSPage(QWidget* parent) : CallNumberScreenPage(parent)
{
    setObjectName(QStringLiteral("KDSPage"));
}

KDSPage::~KDSPage() = default;

void KDSPage::initState()
{
    CallNumberScreenPage::initState();
    // The pull distances are scaled to the screen once, here; _scrollListener() and wheelAtEnd()
    // compare against these values.
    _refreshMinOffset = SizeAdapter::width(kRefreshOverscroll);
    _loadMoreMinOffset = SizeAdapter::width(kLoadMoreOverscroll);
}

void KDSPage::onBuildFinish()
{
    CallNumberScreenPage::onBuildFinish();
    // The first load waits until the content is built, so that the scroll row and the menus exist
    // when the answer redraws them.
    _onRefresh();
}

void KDSPage::dispose()
{
    // _scroll is null if the content was never built.
    if (_scroll)
        QScroller::ungrabGesture(_scroll->viewport());
    CallNumberScreenPage::dispose();
}

// Does nothing while a query runs, and then leaves the armed flags as they are. Otherwise it
// clears them, so that the next scroll event at the edge does not start a second refresh.
void KDSPage::_onRefresh()
{
    if (_isLoading)
        return;
    _refreshArmed = false;
    _loadMoreArmed = false;
    _page = 1;
    queryOrderList();
}

void KDSPage::_onLoadMore()
{
    if (_isLoading)
        return; // stays armed
    _refreshArmed = false;
    _loadMoreArmed = false;
    // _page is the next page to fetch, because a successful answer advances it. With three pages
    // in total, it stands at 2 after the first answer and at 4 after the last, where 4 <= 3 fails
    // and no query is sent.
    if (_page <= _totalPage)
        queryOrderList();
}

// Takes a position that may lie outside 0..max and turns a pull and its return into one action.
// With both distances at 100 and max at 1000, -101 arms a refresh but -100 does not, while 1100
// already arms a load-more; arming one disarms the other. The action starts when the position
// comes back to exactly 0 or exactly max.
void KDSPage::_scrollListener(double pixels, double max)
{
    if (pixels < -_refreshMinOffset) {
        _refreshArmed = true;
        _loadMoreArmed = false;
    }
    if (pixels >= max + _loadMoreMinOffset) {
        _refreshArmed = false;
        _loadMoreArmed = true;
    }
    // Moving inside the row past the edge cancels the pull: a step from -20 straight to 5 disarms
    // the refresh without starting it.
    if ((pixels > 0 && _refreshArmed) || (pixels < max && _loadMoreArmed)) {
        _refreshArmed = false;
        _loadMoreArmed = false;
    }
    if (pixels == 0 && _refreshArmed)
        _onRefresh();
    if (pixels == max && _loadMoreArmed)
        _onLoadMore();
}

// The menu changes at once, even during a query. That query cannot be replaced midway, so
// _refreshPending makes onQueryAnswer() drop its answer and endQuery() ask for the new tab.
void KDSPage::onTabChanged(int index)
{
    _tabIndex = index;
    rebuild();
    if (_isLoading)
        _refreshPending = true;
    else
        _onRefresh();
}

void KDSPage::queryOrderList()
{
    if (_isLoading)
        return;
    _isLoading = true;
    // The order kind is fixed when the query is sent and travels with the callback, so the answer
    // is marked by the tab it was asked for.
    const bool preOrder = _tabIndex == callnumberrequests::kPreOrderTab;
    const QueryCallNumberOrdersParam query = callnumberrequests::kitchenQuery(_tabIndex, _page);
    showLoading();
    awaitAnswer(
        callnumberrequests::queryOrders(preOrder, query),
        [this, preOrder](const RequestOutcome& outcome) { onQueryAnswer(outcome, preOrder); },
        QStringLiteral("queryOrderList"));
}

void KDSPage::onQueryAnswer(const RequestOutcome& outcome, bool preOrder)
{
    hideLoading();
    if (_refreshPending) {
        // The answer is for a tab left meanwhile: the new tab is asked for instead.
        endQuery();
        return;
    }
    const std::optional<PageModel> page = outcome.ok ? PageModel::fromJson(outcome.data) : std::nullopt;
    const std::optional<std::vector<CallNumberOrderInfoBean>> items
        = page ? page->items<CallNumberOrderInfoBean>() : std::nullopt;
    // An accepted answer without a readable page or item list gets the general failure toast. In
    // both failure cases _orders and _page stay as they were, so the same page is asked for next
    // time.
    if (!items) {
        if (outcome.ok)
            ToastMan::show(Messages::text(QStringLiteral("str_qingqiushibai")), this);
        else
            showFailure(outcome);
        rebuild();
        endQuery();
        return;
    }
    // A missing total counts as 0, which stops further loading: after page 1, the test 2 <= 0
    // fails.
    _totalPage = int(page->totalPages.value_or(0));
    // Noted before _page is advanced, because the scroll back below needs it too.
    const bool firstPage = _page == 1;
    if (firstPage)
        _orders.clear();
    for (const CallNumberOrderInfoBean& item : *items) {
        auto order = std::make_shared<CallNumberOrderInfoBean>(item);
        // The lines are marked as well as the order, since doPrepare() passes just the line to the
        // request.
        order->isPreOrder = preOrder;
        if (order->detailList)
            for (CallNumberOrderGoodsInfoBean& line : *order->detailList)
                line.isPreOrder = preOrder;
        _orders.push_back(std::move(order));
    }
    ++_page;
    rebuild();
    endQuery();
    if (firstPage && !_orders.empty() && _scroll) {
        // No start value is set, so the animation runs from the current position. Each step
        // changes the scroll bar, which makes layoutCards() create the cards that come into view.
        auto* back = new QPropertyAnimation(_scroll->horizontalScrollBar(), "value", this);
        back->setDuration(kKdsScrollBackMs);
        back->setEasingCurve(QEasingCurve::OutCubic);
        back->setEndValue(0);
        back->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

// Both flags must be cleared before _onRefresh(): with _isLoading still set it would return at
// once, and with _refreshPending still set the new answer would be dropped like the old one.
void KDSPage::endQuery()
{
    _isLoading = false;
    if (_refreshPending) {
        _refreshPending = false;
        _onRefresh();
    }
}

// Reports one unit of a line as prepared and then updates the local bean instead of fetching the
// list again. If a refresh has replaced _orders meanwhile, the held order is no longer in it and
// the erase finds nothing.
void KDSPage::doPrepare(CallNumberOrderGoodsInfoBean* goods, const OrderPtr& order)
{
    if (!goods || !order)
        return;
    showLoading();
    // The order holds the line, so the line lives as long as this request.
    awaitAnswer(
        callnumberrequests::prepareOne(*goods),
        [this, line = goods, holder = order](const RequestOutcome& outcome) {
            hideLoading();
            if (!outcome.ok) {
                showFailure(outcome);
                rebuild();
                return;
            }
            FoodPreparedToastDialog::show(this);
            // An unset count is taken as 0, so the first unit gives 1 and a count of 2 becomes 3.
            // This must precede checkOrderCanTake(), which decides from the updated order whether
            // it leaves the row.
            line->haveCount = ArithmeticComputor::add(line->haveCount.value_or(0.0), 1.0);
            if (CallNumberHandler::checkOrderCanTake(*holder))
                _orders.erase(std::remove(_orders.begin(), _orders.end(), holder), _orders.end());
            rebuild();
        },
        QStringLiteral("doPrepare"));
}

QWidget* KDSPage::buildContentWidget()
{
    QWidget* header = buildHeaderWidget();
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(buildLeftMenuWidget());
    row->addWidget(buildOrdersWidget(), 1);
    return buildScreen(header, row);
}

QWidget* KDSPage::buildHeaderWidget()
{
    auto* header = new QWidget;
    SizeAdapter::bindFixedHeight(header, 96);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, SizeAdapter::w(20), 0);
    row->setSpacing(SizeAdapter::w(16));
    auto* shop = new QLabel(Global::getShopName().value_or(QString()), header);
    shop->setObjectName(QStringLiteral("kdsShopName"));
    shop->setAlignment(Qt::AlignCenter);
    shop->setWordWrap(true);
    shop->setStyleSheet(Theme::textSheet(0xFFFFFFFF, SizeAdapter::w(22)));
    // The same width as the left menu, so the shop name sits above that column.
    SizeAdapter::bindFixedWidth(shop, kKdsMenuWidth);
    row->addWidget(shop);
    _menus = new KdsTopBarMenusWidget(
        _tabIndex, [this](int index) { onTabChanged(index); }, header);
    row->addWidget(_menus, 1);
    row->addWidget(buildClock(TimerWidget::kDefaultTextSize, header));
    auto* exit = new QPushButton(header);
    exit->setObjectName(QStringLiteral("kdsExit"));
    SizeAdapter::bindFixedSize(exit, 150, 56);
    exit->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: 1px solid #FFFFFF; "
                                       "border-radius: %1px; }")
                            .arg(SizeAdapter::w(8)));
    auto* inside = new QHBoxLayout(exit);
    inside->setContentsMargins(SizeAdapter::w(12), 0, SizeAdapter::w(12), 0);
    auto* icon = new AssetIconWidget(QStringLiteral("images/icon_kds_close.png"), 28, std::nullopt, {}, exit);
    // The icon and the label let the mouse through, so that a click on them reaches the button.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(icon);
    auto* label = new QLabel(Messages::text(QStringLiteral("str_call_number_kds_exist")), exit);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(Theme::textSheet(0xFFFFFFFF, SizeAdapter::w(22)));
    inside->addWidget(label, 1, Qt::AlignCenter);
    connect(exit, &QPushButton::clicked, this, &KDSPage::leave);
    row->addWidget(exit);
    return header;
}

QWidget* KDSPage::buildLeftMenuWidget()
{
    auto* menu = new QWidget;
    SizeAdapter::bindFixedWidth(menu, kKdsMenuWidth);
    auto* column = new QVBoxLayout(menu);
    column->setContentsMargins(0, SizeAdapter::w(16), 0, 0);
    // Order mode is the screen's only mode: the item is always highlighted and does nothing.
    auto* item = new TapArea({}, menu);
    item->setObjectName(QStringLiteral("kdsOrderMode"));
    item->setFill(QColor(0xFF5D6CF0));
    SizeAdapter::bindFixedHeight(item, 120);
    auto* inside = new QVBoxLayout(item);
    inside->setContentsMargins(SizeAdapter::w(6), SizeAdapter::w(8), SizeAdapter::w(6), SizeAdapter::w(8));
    inside->setSpacing(SizeAdapter::w(6));
    auto* icon = new AssetIconWidget(QStringLiteral("images/icon_kds_order_mode.png"), 40, std::nullopt, {}, item);
    inside->addWidget(icon, 0, Qt::AlignHCenter);
    auto* label = new QLabel(Messages::text(QStringLiteral("str_call_number_kds_order_mode")), item);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(Theme::textSheet(0xFFFFFFFF, SizeAdapter::w(20)));
    inside->addWidget(label);
    column->addWidget(item);
    column->addStretch(1);
    return menu;
}

QWidget* KDSPage::buildOrdersWidget()
{
    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("kdsOrders"));
    _scroll->setFrameShape(QFrame::NoFrame);
    // layoutCards() sizes the strip itself, so the scroll area must not resize it. The scroll bars
    // are hidden, but the horizontal one still holds the position that the other methods read.
    _scroll->setWidgetResizable(false);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    _strip = new QWidget;
    _strip->setObjectName(QStringLiteral("kdsCardStrip"));
    _strip->setStyleSheet(QStringLiteral("QWidget#kdsCardStrip { background: transparent; }"));
    _scroll->setWidget(_strip);
    _scroll->viewport()->setAutoFillBackground(false);
    // Scroll, resize and wheel events arrive at the viewport, so eventFilter() watches it and not
    // the scroll area.
    _scroll->viewport()->installEventFilter(this);
    connect(_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { layoutCards(); });
    // Drags (mouse, or touch through the mouse) scroll the row and overshoot its ends.
    QScroller::grabGesture(_scroll->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(_scroll->viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    // The overshoot is what _scrollListener() measures as a pull; without it, a drag would never
    // pass the ends. Vertically the row stays fixed.
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    // Without a delay, a press reaches the card at once instead of being held back to see whether
    // a drag begins.
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
    // The properties were changed on a copy, so they take effect only when set back.
    scroller->setScrollerProperties(properties);
    return _scroll;
}

bool KDSPage::eventFilter(QObject* watched, QEvent* event)
{
    if (_scroll && watched == _scroll->viewport()) {
        if (event->type() == QEvent::Scroll) {
            auto* scroll = static_cast<QScrollEvent*>(event);
            // The content position stops at the ends and the overshoot carries the rest: 0 with
            // -120 gives -120, and 1000 with 80 gives 1080.
            _scrollListener(scroll->contentPos().x() + scroll->overshootDistance().x(),
                            _scroll->horizontalScrollBar()->maximum());
        } else if (event->type() == QEvent::Resize) {
            layoutCards();
        } else if (event->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            // A wheel without vertical movement, such as a sideways swipe, falls back to its
            // horizontal delta.
            const int delta = wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x();
            wheelAtEnd(delta);
            // The event is consumed, so the scroll area does not handle the same wheel step again.
            return true;
        }
    }
    return CallNumberScreenPage::eventFilter(watched, event);
}

// A wheel cannot overshoot, so at an end this plays both halves of a pull to _scrollListener():
// first the position that arms, then the edge that starts the action. The refresh side goes one
// further because its test is strict. Elsewhere the row moves by the delta: at 300, a delta of
// -120 leads to 420.
void KDSPage::wheelAtEnd(int delta)
{
    QScrollBar* bar = _scroll->horizontalScrollBar();
    const double max = bar->maximum();
    if (delta < 0 && bar->value() >= bar->maximum()) {
        // Past the end and back, as a drag would.
        _scrollListener(max + _loadMoreMinOffset, max);
        _scrollListener(max, max);
    } else if (delta > 0 && bar->value() <= 0) {
        _scrollListener(-_refreshMinOffset - 1, max);
        _scrollListener(0, max);
    } else {
        bar->setValue(bar->value() - delta);
    }
}

void KDSPage::rebuild()
{
    if (_menus)
        _menus->setTabIndex(_tabIndex);
    for (QWidget* card : _cards) {
        if (!card)
            continue;
        // Hidden right away, because the deferred deletion would otherwise leave the old cards
        // visible among the new ones for a while.
        card->hide();
        card->deleteLater();
    }
    // One empty slot per order: layoutCards() fills a slot when its card first comes near the
    // visible part.
    _cards.assign(_orders.size(), nullptr);
    layoutCards();
}

void KDSPage::layoutCards()
{
    if (!_strip || !_scroll)
        return;
    const int cardWidth = SizeAdapter::w(KdsOrderCard::kCardWidth);
    const int gap = SizeAdapter::w(kKdsCardGap);
    const int height = _scroll->viewport()->height();
    // Three cards of 300 with a gap of 16 need 3 * 316 + 16 = 964: they start at 16, 332 and 648,
    // and the last ends at 948 with one gap after it.
    const int width = int(_cards.size()) * (cardWidth + gap) + gap;
    // At least the viewport's width, so the row always scrolls and overshoots.
    _strip->resize(std::max(width, _scroll->viewport()->width() + 1), height);
    // Read after the resize, since a narrower strip can pull the scroll position back. The range
    // reaches one card width beyond each side: at position 1000 with a viewport of 900 and cards
    // of 300, it is 700 to 2200, which takes in cards 2 to 6.
    const int from = _scroll->horizontalScrollBar()->value() - cardWidth;
    const int to = _scroll->horizontalScrollBar()->value() + _scroll->viewport()->width() + cardWidth;
    for (int i = 0; i < int(_cards.size()); ++i) {
        const int x = gap + i * (cardWidth + gap);
        if (x + cardWidth < from || x > to) {
            continue;
        }
        if (!_cards[size_t(i)]) {
            _cards[size_t(i)] = buildCard(i);
            // A child added to a parent that is already visible stays hidden until it is shown.
            _cards[size_t(i)]->show();
        }
        // Set on each pass, so existing cards follow a changed viewport height; those out of range
        // catch up when they are scrolled near. The height is kept from going negative in a very
        // low viewport.
        _cards[size_t(i)]->setGeometry(x, gap, cardWidth, std::max(0, height - 2 * gap));
    }
}

// The index must be valid in _orders. It is, because the methods that change _orders call
// rebuild() before they return to the event loop. The card belongs to _strip.
QWidget* KDSPage::buildCard(int index)
{
    auto* card = new KdsOrderCard(
        _orders[size_t(index)],
        [this](CallNumberOrderGoodsInfoBean* line, const OrderPtr& order) { doPrepare(line, order); }, _strip);
    return card;
}

#include "moc_KDSPage.cpp"
