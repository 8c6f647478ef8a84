#include "routes/order/widget/OrderDetailsFrame.h"

#include "widgets/SizeAdapter.h"

#include <QScrollArea>
#include <QVBoxLayout>

OrderDetailsFrame::OrderDetailsFrame(Look look, QWidget* parent) : BaseNoTitlePage(parent), _look(std::move(look)) { }

QWidget* OrderDetailsFrame::buildContentWidget()
{
    auto* content = new QWidget;
    _root = new QVBoxLayout(content);
    _root->setContentsMargins(0, 0, 0, 0);
    _root->setSpacing(0);
    return content;
}

void OrderDetailsFrame::redrawBody(bool withOrder)
{
    if (!_root)
        return;
    if (_body) {
        _root->removeWidget(_body);
        _body->hide();
        _body->deleteLater();
        _body = nullptr;
    }
    if (!withOrder)
        return;
    _body = new QWidget(_root->parentWidget());
    auto* column = new QVBoxLayout(_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTitle(_body));
    auto* scroll = new QScrollArea(_body);
    scroll->setObjectName(_look.scrollName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    if (_look.fitWidth)
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* cards = new QWidget;
    if (!_look.cardsName.isEmpty())
        cards->setObjectName(_look.cardsName);
    auto* list = new QVBoxLayout(cards);
    const int margin = _look.scaled ? SizeAdapter::w(_look.margin) : _look.margin;
    list->setContentsMargins(margin, 0, margin, margin);
    list->setSpacing(_look.scaled ? SizeAdapter::w(_look.gap) : _look.gap);
    for (QWidget* card : buildCards(cards))
        if (card)
            list->addWidget(card);
    list->addStretch(1);
    scroll->setWidget(cards);
    column->addWidget(scroll, 1);
    _root->addWidget(_body);
}

#include "moc_OrderDetailsFrame.cpp"
