/*
 * Runs the parked-order picker: a carousel of full and narrow cards drawn from one sorted list,
 * whose awaited result is the order the cashier took back, or nothing. The list and the centre
 * index are the shared state; load, setSwiperIndex, deleteOrder and a resize of the carousel
 * change one of them or the room available, then rebuild the cards through redrawCards. Mouse
 * events on the cards pass through eventFilter first, which tells a line scroll and a sideways
 * swipe from a tap. Both taking back and deleting remove the order from the store before anything
 * else changes, so a failed removal leaves the dialog as it was.
 */
#include "routes/cashier/retail/HangOrderDialog.h"
#include "widgets/Theme.h"

#include "common/Constant.h"
#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/base/TapArea.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/UnknownAttempts.h"
#include "routes/common/UnpaidOrders.h"
#include "routes/common/database/hangorder/service/HangOrderService.h"
#include "utils/ArithmeticComputor.h"
#include "utils/DateFormatUtil.h"
#include "utils/NumberUtil.h"
#include "widgets/CommonDivider.h"
#include "widgets/CommonPadding.h"
#include "widgets/CommonText.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/SizeAdapter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The card's columns (goods, price, quantity, subtotal), each wide enough for the longest word
// of its head ("commodity", "Quantity/").
constexpr int kHangShares[] = {29, 22, 26, 23};

// Builds a label whose text size is bound to the design size through SizeAdapter. It lets mouse
// events through, so a press on a word reaches the card or row beneath it.
QLabel* text(const QString& value, double size, const QColor& color, QWidget* parent,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(value, parent);
    l->setAlignment(align);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The transparent background is set explicitly because a style sheet on a parent, such as the
    // grey of the card's title, is inherited by the labels inside it.
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    SizeAdapter::bindTextSize(l, size);
    return l;
}

// Four equal columns with 32 of margin at both ends.
QHBoxLayout* columns(QWidget* row)
{
    auto* layout = new QHBoxLayout(row);
    DesignInsets{32, 0, 32, 0}.applyTo(layout);
    return layout;
}

// Length in milliseconds of the slide that redrawCards gives each card when the centre moves.
constexpr int kCarouselMoveMs = 300;

QWidget* cardDivider(QWidget* parent)
{
    QWidget* line = CommonDivider::of({}, parent);
    line->setObjectName(QStringLiteral("hangOrderDivider"));
    return line;
}

// The ease curve of the carousel's own moves.
QEasingCurve carouselEase()
{
    QEasingCurve ease(QEasingCurve::BezierSpline);
    // One cubic segment from (0,0) to (1,1), the end point an easing spline must have: it starts
    // gently, speeds up early and slows towards the end.
    ease.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    return ease;
}

} // namespace

HangOrderDialog::HangOrderDialog(QWidget* parent) : BaseCenterDialog(std::nullopt, parent)
{
    setObjectName(QStringLiteral("HangOrderDialog"));
    CashierDialogOpener::initImages();
}

// Returns an empty text for a line without a quantity. Only type 2 is treated as weighed and keeps
// up to three decimals; other types are formatted with none, so 3 becomes "x3".
QString HangOrderDialog::quantityText(const HangOrderGoodsInfo& line)
{
    if (!line.commodityNumber)
        return {};
    const bool weighed = line.commodityType == 2;
    return QStringLiteral("x")
        + NumberUtil::formatDoubleNumber(*line.commodityNumber, weighed ? 3 : 0, false).value_or(QString());
}

// A missing quantity or price counts as 0, so the subtotal is never blank, unlike the price and
// quantity beside it. Three units at 2.5 give 7.5 before money formatting.
QString HangOrderDialog::subtotalText(const HangOrderGoodsInfo& line)
{
    const double subtotal
        = ArithmeticComputor::multiply(line.commodityNumber.value_or(0.0), line.commoditySalesPrice.value_or(0.0));
    return Constant::rmb_sysbol() + NumberUtil::money(subtotal);
}

void HangOrderDialog::onBuildFinish()
{
    BaseCenterDialog::onBuildFinish();
    load();
}

// Appends what the store holds for the current user and shop to the list and does not clear it
// first, so it is meant to run once per dialog, from onBuildFinish.
void HangOrderDialog::load()
{
    std::vector<HangOrderInfo> orders
        = HangOrderService().queryOrdersByUserId(Global::getUserId(), Global::getShopId());
    if (!orders.empty()) {
        for (HangOrderInfo& order : orders)
            _orderList.push_back(std::move(order));
        // Newest first. An order without a creation time counts as 0 and goes to the end, and the
        // stable sort keeps orders of the same time in the sequence the store returned them.
        std::stable_sort(_orderList.begin(), _orderList.end(), [](const HangOrderInfo& a, const HangOrderInfo& b) {
            return a.createTime.value_or(0) > b.createTime.value_or(0);
        });
    }
    redrawCards();
}

// Accepts an index out of range and clamps it, so callers may pass the current index plus or minus
// one without checking. With three orders, 3 becomes 2 and -1 becomes 0; with an empty list the
// index stays 0.
void HangOrderDialog::setSwiperIndex(int index)
{
    const int last = std::max(0, int(_orderList.size()) - 1);
    const int target = std::clamp(index, 0, last);
    // The step is taken after clamping: a swipe past the last card gives 0, and the cards are
    // redrawn in place without a slide. It must be computed before _swiperIndex is overwritten.
    const int step = target - _swiperIndex;
    _swiperIndex = target;
    redrawCards(step);
}

// Runs from a tap on the centred card. It deletes the order from the store and, only if that
// works, closes the dialog with a copy of the order, which show() hands to its caller.
void HangOrderDialog::takeBack(int index)
{
    if (index < 0 || index >= int(_orderList.size()))
        return;
    const HangOrderInfo order = _orderList[size_t(index)];
    // The order leaves the store before the cart is rebuilt; when it cannot, nothing is
    // taken back, so an order never exists both parked and in the cart.
    if (!HangOrderService().deleteOrderById(order.orderId.value_or(QString()))) {
        ToastMan::show(Messages::text(QStringLiteral("str_qingqiushibai")), this);
        return;
    }
    // The variant holds a HangOrderInfo, the type show() checks for to tell a taken order from a
    // plain close.
    closeWith(QVariant::fromValue(order));
}

void HangOrderDialog::deleteOrder(int index)
{
    if (index < 0 || index >= int(_orderList.size()))
        return;
    // The dialog and the order id are parameters, not captures: a coroutine keeps its parameters
    // in its own frame, while the lambda object and its captures are gone once deleteOrder
    // returns. The id is used instead of the index because the list may change while the question
    // is open.
    auto run = [](QPointer<HangOrderDialog> self, QString orderId) -> QCoro::Task<> {
        // A parked sale whose order was saved unpaid names that order: it stays unpaid on the
        // back office, and the till no longer collects it.
        const QString sale = postattempts::cartSale(orderId);
        const bool unpaid = unpaidorders::of(sale).has_value();
        bool yes = false;
        if (unpaid) {
            // An order saved unpaid gets its own question, since deleting the parked sale also
            // ends the till's hold on that order. Other orders get the plain confirmation.
            yes = co_await unpaidorders::mayEndSale(self.data(), sale, "str_unpaid_order_ask_delete_parked");
        } else {
            const QString question = Messages::text(QStringLiteral("str_qrscdqgqddm"));
            yes = co_await CommonDialogHandler::confirm(self.data(), question);
        }
        // The dialog may have been destroyed while the question was open, in which case the
        // guarded pointer is null. This check must come before any use of self's members.
        if (!self || !yes)
            co_return;
        if (!HangOrderService().deleteOrderById(orderId)) {
            ToastMan::show(Messages::text(QStringLiteral("str_qingqiushibai")), self);
            co_return;
        }
        // Done only after the store has deleted the order, so that a failed deletion leaves the
        // unpaid record in place.
        unpaidorders::forgetSale(sale);
        std::erase_if(self->_orderList, [&](const HangOrderInfo& o) { return o.orderId == orderId; });
        if (self->_orderList.empty()) {
            self->closeWith();
            co_return;
        }
        // The centred card stays within the cards left.
        self->setSwiperIndex(self->_swiperIndex);
    };
    startDetached(run(this, _orderList[size_t(index)].orderId.value_or(QString())), this,
                  QStringLiteral("deleteOrder"));
}

// Creates only the empty carousel; the cards are added to it by redrawCards once load has filled
// the list.
QWidget* HangOrderDialog::buildChildWidget()
{
    _carousel = new QWidget;
    _carousel->setObjectName(QStringLiteral("hangOrderCarousel"));
    SizeAdapter::bindFixedSize(_carousel, 1170, 900);
    // The cards follow the carousel's size when the window changes its own.
    _carousel->installEventFilter(this);
    return _carousel;
}

// The card's head: its order number and time, what is known of its payment, its close icon.
QWidget* HangOrderDialog::buildCardTitle(int index, QWidget* card)
{
    const HangOrderInfo& order = _orderList[size_t(index)];
    auto* title = new QWidget(card);
    title->setAttribute(Qt::WA_StyledBackground);
    title->setStyleSheet(QStringLiteral("background: #F5F5F5;"));
    // A parked sale whose order was saved unpaid (its goods back after a restart) names that
    // order under its own number: its money is collected on it, not on a new one.
    const QString saleKey = postattempts::cartSale(order.orderId.value_or(QString()));
    const std::optional<unpaidorders::UnpaidOrder> unpaid = unpaidorders::of(saleKey);
    // The taller title makes room for the extra unpaid mark added below.
    SizeAdapter::bindFixedHeight(title, unpaid ? 170 : 120);
    auto* titleRow = new QHBoxLayout(title);
    DesignInsets{24, 0, 28, 0}.applyTo(titleRow);
    auto* titleText = new QVBoxLayout;
    // An unpaid order shows the number of the saved order, while any other shows the id it was
    // parked under.
    const QString number = unpaid ? unpaid->order.orderNo.value_or(QString()) : order.orderId.value_or(QString());
    QLabel* numberText = text(punctuation::captioned(Messages::text(QStringLiteral("str_dingdanbianhao")), number), 24,
                              QColor(Theme::textDark), title);
    numberText->setObjectName(QStringLiteral("hangOrderNumber"));
    titleText->addWidget(numberText);
    titleText->addWidget(
        text(punctuation::captioned(Messages::text(QStringLiteral("str_chuangjianshijian")),
                                    DateFormatUtil::formatDateTimeFromMilliseconds(order.createTime.value_or(0))),
             24, QColor(Theme::textDark), title));
    // A parked sale whose payment the back office did not answer, marked until its fate is known.
    auto* mark
        = UnknownAttemptMark::ofSale([saleKey] { return saleKey; }, QStringLiteral("hangOrderUnknownMark"), title);
    titleText->addWidget(mark, 0, Qt::AlignLeft);
    if (unpaid) {
        QLabel* unpaidMark
            = text(unpaidorders::namedIn("str_unpaid_order_mark", *unpaid), 22, QColor(Theme::warning), title);
        unpaidMark->setObjectName(QStringLiteral("hangOrderUnpaidMark"));
        unpaidMark->setWordWrap(true);
        titleText->addWidget(unpaidMark);
    }
    titleRow->addLayout(titleText, 1);
    // The icon keeps the card's index, which stays valid because a deletion that leaves orders
    // behind rebuilds the cards.
    QWidget* close = CashierDialogOpener::closeIcon([this, index] { deleteOrder(index); }, 48, title);
    close->setObjectName(QStringLiteral("hangOrderCardClose"));
    titleRow->addWidget(close, 0, Qt::AlignTop);
    return title;
}

// Builds the centred card from top to bottom: title, column heads, then the scrolling lines, which
// take the remaining height. The whole card is one tap area that takes the order back.
QWidget* HangOrderDialog::buildCard(int index)
{
    const HangOrderInfo& order = _orderList[size_t(index)];
    auto* card = new TapArea([this, index] { takeBack(index); }, _carousel);
    card->setObjectName(QStringLiteral("hangOrderCard"));
    card->setProperty("orderId", order.orderId.value_or(QString()));
    // Needed for a QWidget subclass to paint the background given by its style sheet.
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector names this card, so its background and rounded corners are not inherited by the
    // widgets inside it.
    card->setStyleSheet(QStringLiteral("TapArea#hangOrderCard { background: white; border-radius: 8px; }"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(buildCardTitle(index, card));
    column->addWidget(cardDivider(card));

    auto* header = new QWidget(card);
    SizeAdapter::bindFixedHeight(header, 80);
    QHBoxLayout* headerRow = columns(header);
    headerRow->addWidget(text(Messages::text(QStringLiteral("str_shangping")), 26, QColor(Theme::textDark), header),
                         kHangShares[0]);
    headerRow->addWidget(
        text(Messages::text(QStringLiteral("str_danjia")), 26, QColor(Theme::textDark), header, Qt::AlignCenter),
        kHangShares[1]);
    headerRow->addWidget(text(Messages::text(QStringLiteral("str_shuliangzhongliang")), 26, QColor(Theme::textDark),
                              header, Qt::AlignCenter),
                         kHangShares[2]);
    headerRow->addWidget(text(Messages::text(QStringLiteral("str_xiaojitwo")), 26, QColor(Theme::textDark), header,
                              Qt::AlignRight | Qt::AlignVCenter),
                         kHangShares[3]);
    // The heads share the row as the lines do; a long one takes a second line.
    for (QLabel* head : header->findChildren<QLabel*>()) {
        // Wrapping, a minimum width of 1 and the ignored horizontal policy belong together: the
        // head's text no longer influences its width, so the stretch shares 29, 22, 26 and 23
        // alone divide the row. Without them a long word in one language would push its column out
        // of line with the figures below.
        head->setWordWrap(true);
        head->setMinimumWidth(1);
        head->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    column->addWidget(header);
    column->addWidget(cardDivider(card));

    auto* scroll = new QScrollArea(card);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setObjectName(QStringLiteral("hangOrderLines"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is hidden but still holds the scroll position, which dragLines reads and sets.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list scrolls by wheel or drag (the dialog watches the card); a press it does not take
    // goes on to the card, so a tap on the lines still takes the order back.
    auto* list = new QWidget;
    auto* lines = new QVBoxLayout(list);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    // An order without details yields a card with no lines. Each line has two rows, the name
    // across the full width and the figures below it.
    for (const HangOrderGoodsInfo& line : order.detail.value_or(std::vector<HangOrderGoodsInfo>{})) {
        auto* entry = new QWidget(list);
        entry->setObjectName(QStringLiteral("hangOrderLine"));
        SizeAdapter::bindFixedHeight(entry, 120);
        auto* entryColumn = new QVBoxLayout(entry);
        entryColumn->setContentsMargins(0, 0, 0, 0);
        auto* nameRow = new QWidget(entry);
        columns(nameRow)->addWidget(text(line.commodityName.value_or(QString()), 26, QColor(Theme::textDark), nameRow));
        entryColumn->addWidget(nameRow);
        auto* figures = new QWidget(entry);
        QHBoxLayout* figureRow = columns(figures);
        // Leaves the goods column empty, because the name stands in the row above, and so keeps
        // the three figures under their heads.
        figureRow->addStretch(kHangShares[0]);
        const QString price = line.commoditySalesPrice ? NumberUtil::money(*line.commoditySalesPrice) : QString();
        figureRow->addWidget(text(price, 26, QColor(Theme::payRed), figures, Qt::AlignCenter), kHangShares[1]);
        QLabel* quantity = text(quantityText(line), 26, QColor(Theme::textDark), figures, Qt::AlignCenter);
        quantity->setObjectName(QStringLiteral("hangOrderQuantity"));
        figureRow->addWidget(quantity, kHangShares[2]);
        QLabel* subtotal
            = text(subtotalText(line), 26, QColor(Theme::textDark), figures, Qt::AlignRight | Qt::AlignVCenter);
        subtotal->setObjectName(QStringLiteral("hangOrderSubtotal"));
        figureRow->addWidget(subtotal, kHangShares[3]);
        entryColumn->addWidget(figures);
        entryColumn->addWidget(cardDivider(entry));
        lines->addWidget(entry);
    }
    lines->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    return card;
}

// A narrower card beside the centred one, whole inside the carousel: it lists the goods of the
// order parked beside (a long name ends in an ellipsis and shows whole on hover); a tap brings
// it to the centre to be read.
QWidget* HangOrderDialog::buildPeek(int index)
{
    const HangOrderInfo& order = _orderList[size_t(index)];
    auto* peek = new TapArea([this, index] { setSwiperIndex(index); }, _carousel);
    peek->setObjectName(QStringLiteral("hangOrderPeek"));
    peek->setProperty("orderId", order.orderId.value_or(QString()));
    peek->setAttribute(Qt::WA_StyledBackground);
    peek->setStyleSheet(QStringLiteral(
        "TapArea#hangOrderPeek { background: #F5F5F5; border: 1px solid #E0E0E0; border-radius: 8px; }"));
    auto* column = new QVBoxLayout(peek);
    DesignInsets{16, 24, 16, 24}.applyTo(column);
    SizeAdapter::bind(peek, [column] { column->setSpacing(SizeAdapter::w(12)); });
    CommonTextOptions oneLine;
    oneLine.maxLines = 1;
    for (const HangOrderGoodsInfo& line : order.detail.value_or(std::vector<HangOrderGoodsInfo>{})) {
        const QString name = line.commodityName.value_or(QString());
        CommonTextLabel* goods = CommonText::of(name, 24, QColor(Theme::textDark), oneLine, peek);
        goods->setObjectName(QStringLiteral("hangOrderPeekGoods"));
        goods->setToolTip(name);
        // Lets a press on a name reach the peek card, whose tap brings it to the centre.
        goods->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(goods);
    }
    column->addStretch(1);
    return peek;
}

// Gives the rectangle for a card that many places from the centre. In a carousel of 1170 x 900 at
// scale 1, the centred card is 585 wide at x 292; the side cards are 244 wide (292 less two gaps
// of 24) and 720 high at y 90, the left one at x 24 and the right one at x 902.
QRect HangOrderDialog::cardPlace(int offset) const
{
    // Falls back to the scaled design size while the carousel has no size of its own.
    const int width = _carousel->width() > 0 ? _carousel->width() : SizeAdapter::w(1170);
    const int height = _carousel->height() > 0 ? _carousel->height() : SizeAdapter::w(900);
    const int cardWidth = width / 2;
    if (offset == 0)
        return QRect((width - cardWidth) / 2, 0, cardWidth, height);
    // The cards beside at 0.8 of its height, in the room left at either side of it; the cards
    // further away wait past the edges, whence they slide in.
    const int h = int(height * 0.8);
    const int gap = SizeAdapter::w(24);
    const int side = (width - cardWidth) / 2 - 2 * gap;
    if (offset == 1)
        return QRect(width - gap - side, (height - h) / 2, side, h);
    if (offset == -1)
        return QRect(gap, (height - h) / 2, side, h);
    // At offset 2 in the same example the centre is 585 + 2 * 585 = 1755, so the card starts at
    // 1633, beyond the right edge at 1170. These places serve only as starting points of a slide.
    const int centre = width / 2 + offset * cardWidth;
    return QRect(centre - side / 2, (height - h) / 2, side, h);
}

// Discards the cards and builds new ones for the centre and its direct neighbours, at most three.
// With a step, each starts where its order stood before the move and slides to its new place.
void HangOrderDialog::redrawCards(int step)
{
    if (!_carousel)
        return;
    for (QWidget* card : _cards) {
        card->hide();
        // Deletion is deferred because this can run inside a card's own tap callback or event
        // filter; destroying the card at once would pull it away beneath the code still running.
        // Hiding it first keeps it from showing under the new ones.
        card->deleteLater();
    }
    _cards.clear();
    for (int i = 0; i < int(_orderList.size()); ++i) {
        const int offset = i - _swiperIndex;
        if (std::abs(offset) > 1)
            continue;
        QWidget* card = offset == 0 ? buildCard(i) : buildPeek(i);
        card->installEventFilter(this);
        const QRect place = cardPlace(offset);
        if (step == 0) {
            card->setGeometry(place);
        } else {
            // The carousel's own move: each card slides from where it stood before.
            card->setGeometry(cardPlace(offset + step));
            auto* slide = new QPropertyAnimation(card, "geometry", card);
            slide->setDuration(kCarouselMoveMs);
            slide->setEasingCurve(carouselEase());
            slide->setEndValue(place);
            slide->start(QAbstractAnimation::DeleteWhenStopped);
        }
        card->show();
        if (offset == 0)
            card->raise();
        _cards << card;
    }
}

// Expects a mouse event, since the cast is unchecked; eventFilter calls it only for press, move
// and release. A press records the lines under the pointer and their scroll position, and later
// events scroll relative to that.
bool HangOrderDialog::dragLines(QObject* watched, QEvent* event)
{
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->globalPosition().toPoint();
    if (event->type() == QEvent::MouseButtonPress) {
        _dragLines = nullptr;
        _dragged = false;
        // Only the centred card contains lines of this name, so a press on a peek finds none and
        // can still become a swipe, but not a scroll.
        auto* card = qobject_cast<QWidget*>(watched);
        auto* lines = card ? card->findChild<QScrollArea*>(QStringLiteral("hangOrderLines")) : nullptr;
        if (lines && lines->rect().contains(lines->mapFromGlobal(at))) {
            _dragLines = lines;
            _dragFrom = lines->verticalScrollBar()->value();
        }
        return false;
    }
    if (!_dragLines || !_pressAt)
        return false;
    const QPoint moved = at - *_pressAt;
    // A drag begins once the pointer has moved more than 20 design units vertically and further
    // than sideways. From then on it stays a drag until the next press, even if the pointer
    // returns to its start, so the release is not taken for a tap.
    if (!_dragged && std::abs(moved.y()) > SizeAdapter::w(20) && std::abs(moved.y()) > std::abs(moved.x()))
        _dragged = true;
    // The content follows the pointer: pressed at scroll value 0 and moved up by 60, the offset is
    // -60 and the bar goes to 60. Values out of range are clamped by the scroll bar.
    if (_dragged)
        _dragLines->verticalScrollBar()->setValue(_dragFrom - moved.y());
    return _dragged;
}

bool HangOrderDialog::eventFilter(QObject* watched, QEvent* event)
{
    // An upward or downward drag over a card's lines scrolls them; a sideways swipe over the
    // cards moves the centred card; neither is a tap.
    if (watched == _carousel) {
        // Card geometry is computed from the carousel's size, so a resize rebuilds the cards in
        // place without a slide.
        if (event->type() == QEvent::Resize)
            redrawCards();
        return BaseCenterDialog::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The press is noted but passed on, as it may still turn out to be a tap.
        dragLines(watched, event);
        _pressAt = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        break;
    case QEvent::MouseMove:
        if (dragLines(watched, event))
            return true;
        break;
    case QEvent::MouseButtonRelease:
        if (_pressAt) {
            // Must run before _pressAt is reset, because dragLines measures from it. The release
            // position counts too, so a drag may be recognised only here.
            const bool dragged = dragLines(watched, event);
            const int dx = static_cast<QMouseEvent*>(event)->globalPosition().toPoint().x() - _pressAt->x();
            _pressAt.reset();
            _dragLines = nullptr;
            if (dragged)
                return true;
            // A sideways move of more than 60 design units changes the centre: left (negative)
            // goes to the next, older order, right to the previous one. Returning true withholds
            // the release from the card, so no tap follows.
            if (std::abs(dx) > SizeAdapter::w(60)) {
                setSwiperIndex(_swiperIndex + (dx < 0 ? 1 : -1));
                return true;
            }
        }
        break;
    default: break;
    }
    return BaseCenterDialog::eventFilter(watched, event);
}

// Opens the dialog and suspends until it closes. A result of any type other than HangOrderInfo, as
// when the last order was deleted, comes back as nullopt, so the caller has a single check to
// make.
QCoro::Task<std::optional<HangOrderInfo>> HangOrderDialog::show(QWidget* context)
{
    auto* dialog = new HangOrderDialog;
    const QVariant result = co_await CashierDialogOpener::showForResult(context, dialog);
    if (result.metaType() == QMetaType::fromType<HangOrderInfo>())
        co_return result.value<HangOrderInfo>();
    co_return std::nullopt;
}

#include "moc_HangOrderDialog.cpp"
