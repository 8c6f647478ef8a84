// The panes of the call-number page: the tab bar over the goods pane, the order list and the
// keypad, and their redraw from the page's state.
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/base/PageSourceController.h"
#include "routes/base/SmartRefreshListWidget.h"
#include "routes/callnumber/CallNumberOrderCard.h"
#include "routes/callnumber/CallNumberPage.h"
#include "routes/callnumber/service/CallNumberHandler.h"
#include "routes/callnumber/widget/CallNumberGoodsItemWidget.h"
#include "routes/callnumber/widget/CallNumberSearchKeyBoard.h"
#include "routes/callnumber/widget/CallNumberTopBarWidget.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/CustomSimpleCardWidget.h"
#include "widgets/DashLine.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr QRgb kPaneAccent = 0xFF5D6CF0;
constexpr QRgb kPaneFrame = 0xFF2B2F3A;

// The child may be null when the card is made before its content, as buildContentWidget() does
// before it calls setChild(). Without a colour argument the card is white; the page frame passes
// kPaneFrame instead.
CustomSimpleCardWidget* whiteCard(QWidget* child, QRgb colour = 0xFFFFFFFF)
{
    auto* card = new CustomSimpleCardWidget(child);
    card->setRadius(10);
    card->setColor(QColor(colour));
    return card;
}

} // namespace

// The builders fill _topBar, _cardList, _goodsList and the footer labels, which the redraw methods
// later write to. _refreshController has to be set before this runs, since buildCenterWidget()
// passes it on at once.
QWidget* CallNumberPage::buildContentWidget()
{
    auto* frame = whiteCard(nullptr, kPaneFrame);
    auto* inside = new QWidget;
    auto* column = new QVBoxLayout(inside);
    const int gap = SizeAdapter::w(12);
    column->setContentsMargins(gap, gap, gap, gap);
    column->setSpacing(gap);
    column->addWidget(buildHeaderWidget());
    auto* panes = new QHBoxLayout;
    panes->setSpacing(gap);
    // The stretch factors share the width as 30:41:27, 98 parts in all: with 980 pixels free and
    // no minimum size in the way, the panes get 300, 410 and 270.
    panes->addWidget(buildLeftWidget(), 30);
    panes->addWidget(buildCenterWidget(), 41);
    panes->addWidget(buildRightWidget(), 27);
    column->addLayout(panes, 1);
    frame->setChild(inside);
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(gap, gap, gap, gap);
    outer->addWidget(frame);
    // This comes after the builders because rebuild() skips parts whose pointers are still null;
    // called earlier, it would leave those panes without their data.
    rebuild();
    return page;
}

QWidget* CallNumberPage::buildHeaderWidget()
{
    // The tabs given here are the starting state; rebuild() pushes later values of _orderTab and
    // _statusTab into the bar through setTabs().
    _topBar = new CallNumberTopBarWidget(
        _orderTab, _statusTab, [this](int index) { onOrderTabChanged(index); },
        [this](int status) { onStatusTabChanged(status); });
    return _topBar;
}

// Goods and footer texts are left empty here and come from redrawGoodsPane(). That method checks
// _goodsList alone before it also writes to _orderNo and _orderTime, so the two labels must be
// created in the same call as the list.
QWidget* CallNumberPage::buildLeftWidget()
{
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("callGoodsPane"));
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* scroll = new QScrollArea(pane);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list is matched by its object name, so this rule does not reach the goods widgets nested
    // inside it.
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget, QWidget#callGoodsList { background: white; }"));
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("callGoodsList"));
    _goodsList = new QVBoxLayout(list);
    _goodsList->setContentsMargins(0, 0, 0, 0);
    // The stretch holds the goods at the top; redrawGoodsPane() inserts its box at index 0, ahead
    // of it.
    _goodsList->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    // The dashed tear line with a half-circle notch at each end.
    auto* tear = new QHBoxLayout;
    tear->setSpacing(0);
    tear->addWidget(new AssetIconWidget(QStringLiteral("images/icon_banyuan_left.png"), 20, std::nullopt, {}, pane));
    auto* dash = new DashLine(1, QColor(0xFFDDDDDD), SizeAdapter::w(8), pane);
    dash->setFixedHeight(2);
    tear->addWidget(dash, 1);
    tear->addWidget(new AssetIconWidget(QStringLiteral("images/icon_banyuan_right.png"), 20, std::nullopt, {}, pane));
    column->addLayout(tear);

    auto* footer = new QWidget(pane);
    SizeAdapter::bindFixedHeight(footer, 110);
    auto* lines = new QVBoxLayout(footer);
    lines->setContentsMargins(SizeAdapter::w(20), 0, SizeAdapter::w(20), 0);
    _orderNo = new QLabel(footer);
    _orderNo->setObjectName(QStringLiteral("callGoodsOrderNo"));
    _orderNo->setStyleSheet(Theme::textSheet(0xFF666666, SizeAdapter::w(20)));
    lines->addWidget(_orderNo);
    auto* timeRow = new QHBoxLayout;
    auto* timeLabel
        = new QLabel(Messages::text(QStringLiteral("str_call_number_order_time")) + punctuation::colon(), footer);
    timeLabel->setStyleSheet(Theme::textSheet(0xFF666666, SizeAdapter::w(20)));
    timeRow->addWidget(timeLabel);
    _orderTime = new QLabel(footer);
    _orderTime->setObjectName(QStringLiteral("callGoodsOrderTime"));
    _orderTime->setStyleSheet(Theme::textSheet(kPaneAccent, SizeAdapter::w(30)));
    timeRow->addWidget(_orderTime, 1);
    lines->addLayout(timeRow);
    column->addWidget(footer);
    return whiteCard(pane);
}

QWidget* CallNumberPage::buildCenterWidget()
{
    auto* listView = new QWidget;
    listView->setObjectName(QStringLiteral("callOrderList"));
    _cardList = new QVBoxLayout(listView);
    _cardList->setContentsMargins(0, 0, 0, 0);
    _cardList->setSpacing(SizeAdapter::w(12));
    // This stretch has to stay the last item of the layout, because redrawOrderCards() inserts new
    // cards at count() - 1.
    _cardList->addStretch(1);
    // Both callbacks look up mPageSourceController when they fire, not when they are made. Loading
    // more is passed first, refreshing second.
    auto* refresh = new SmartRefreshListWidget(
        _refreshController, [this] { mPageSourceController->onLoadMore(); },
        [this] { mPageSourceController->onRefresh(); }, listView);
    refresh->setObjectName(QStringLiteral("callOrderRefresh"));
    return refresh;
}

QWidget* CallNumberPage::buildRightWidget()
{
    auto* keyboard = new CallNumberSearchKeyBoard([this](const std::optional<QString>& text) { onSearch(text); });
    return whiteCard(keyboard);
}

// A card is reused for whichever order stands at its position, so its actions must not hold on to
// an order. They find the card's index in _cards on each click instead.
CallNumberOrderCard* CallNumberPage::buildOrderItemWidget()
{
    // The card starts without actions because the callbacks need its pointer; setActions()
    // supplies them once it exists.
    auto* card = new CallNumberOrderCard({});
    // Gives the order at the card's index, or null when the card has left _cards (it may still
    // await deletion) or the index lies beyond _orders. The two submit methods can therefore be
    // handed null.
    const auto orderOf = [this, card]() -> OrderPtr {
        const auto at = std::find(_cards.begin(), _cards.end(), card);
        if (at == _cards.end() || size_t(at - _cards.begin()) >= _orders.size())
            return nullptr;
        return _orders[size_t(at - _cards.begin())];
    };
    card->setActions({[this, card] {
                          const auto at = std::find(_cards.begin(), _cards.end(), card);
                          if (at != _cards.end())
                              selectOrder(int(at - _cards.begin()));
                      },
                      [this, orderOf] { submitCallNumber(orderOf()); },
                      [this, orderOf] { submitWholeOrderTakeMeal(orderOf()); }});
    return card;
}

void CallNumberPage::rebuild()
{
    if (_topBar)
        _topBar->setTabs(_orderTab, _statusTab);
    redrawOrderCards();
    redrawGoodsPane();
}

// Matches the number of cards to the orders and refills the cards in place: going from five orders
// to three drops the last two cards, and going back to five builds two new ones.
void CallNumberPage::redrawOrderCards()
{
    if (!_cardList)
        return;
    while (_cards.size() > _orders.size()) {
        CallNumberOrderCard* card = _cards.back();
        _cards.pop_back();
        _cardList->removeWidget(card);
        // Hidden at once, since deleteLater() destroys the card only when control is back in the
        // event loop.
        card->hide();
        card->deleteLater();
    }
    while (_cards.size() < _orders.size()) {
        CallNumberOrderCard* card = buildOrderItemWidget();
        // With three cards and the stretch, count() is 4, so the new card goes in at index 3, just
        // before the stretch.
        _cardList->insertWidget(_cardList->count() - 1, card);
        _cards.push_back(card);
    }
    // Both loops have left _cards and _orders equally long, so one index serves both. An unset
    // isSelect counts as not selected.
    for (size_t i = 0; i < _orders.size(); ++i)
        _cards[i]->setOrder(*_orders[i], _orders[i]->isSelect.value_or(false));
}

QWidget* CallNumberPage::buildCallOrderGoodsItemWidget()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("callGoodsGroups"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The callbacks share ownership of this order, so a tapped line is submitted with the order it
    // was drawn from even if _selected has changed since. With nothing selected, the handler is
    // passed a null pointer.
    const OrderPtr order = _selected;
    for (const OrderGoodsCallGroup& group : CallNumberHandler::getOrderGoodsCallInfoList(order.get()))
        column->addWidget(new CallNumberGoodsItemWidget(
            group, [this, order](CallNumberOrderGoodsInfoBean* line) { submitTakeMeal(order, line); }, box));
    return box;
}

// Replaces the whole box of goods groups instead of updating it, then refills the footer. Without
// a selection, the order number after the caption and the time are blank.
void CallNumberPage::redrawGoodsPane()
{
    if (!_goodsList)
        return;
    if (_goodsGroups) {
        _goodsList->removeWidget(_goodsGroups);
        _goodsGroups->hide();
        _goodsGroups->deleteLater();
    }
    _goodsGroups = buildCallOrderGoodsItemWidget();
    _goodsList->insertWidget(0, _goodsGroups);
    const QString orderNo = _selected ? _selected->orderNo.value_or(QString()) : QString();
    _orderNo->setText(Messages::text(QStringLiteral("str_call_number_order_number")) + punctuation::colon() + orderNo);
    _orderTime->setText(_selected ? CallNumberOrderCard::elapsedText(*_selected) : QString());
}
