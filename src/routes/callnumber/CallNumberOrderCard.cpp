/*
 * Shows one order as a card and reports taps on it through the three callbacks in Actions. The
 * constructor builds the labels and buttons once; setOrder() then derives the texts, colours and
 * visibility from the order, asking CallNumberHandler what may be done with it. The card keeps no
 * order, only the selected flag for paintEvent() and an "active" property on the buttons, so a
 * changed order has to be set again to show. Selecting works on mouse release, apart from the
 * clicks of the two buttons.
 */
#include "routes/callnumber/CallNumberOrderCard.h"

#include "languagepack/Messages.h"
#include "routes/callnumber/service/CallNumberHandler.h"
#include "routes/cashier/restaurant/DeskCommonHandler.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QRgb kCardAccent = 0xFF5D6CF0;
constexpr QRgb kCardPaleAccent = 0xFFE8EAFD;
constexpr QRgb kCardGreen = 0xFF38CB89;
// Dark enough for its white words to read (4.5:1) while the button is out of use.
constexpr QRgb kCardGrey = 0xFF767676;

// Formats with no decimals and falls back to "0" when the formatter gives no text.
QString wholeNumber(double value)
{
    return NumberUtil::formatDoubleNumber(value, 0, false).value_or(QStringLiteral("0"));
}

QPushButton* cardButton(const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    SizeAdapter::bindFixedSize(button, 130, 68);
    QSizePolicy policy = button->sizePolicy();
    // A hidden button keeps its space, so the rest of the row does not move when setOrder() hides
    // the call button.
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    // A label inside wraps the longer texts ("Take up the whole order") over two lines.
    auto* layout = new QVBoxLayout(button);
    SizeAdapter::bind(layout, [layout] { layout->setContentsMargins(SizeAdapter::w(6), 0, SizeAdapter::w(6), 0); });
    auto* text = new QLabel(button);
    text->setObjectName(QStringLiteral("cardButtonText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    // Without this the label would take the clicks meant for the button around it.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    SizeAdapter::bindFontSize(text, 18);
    layout->addWidget(text);
    return button;
}

// The words live in the inner label and the button's own text stays empty, so the accessible name
// is set as well to give screen readers something to read.
void setCardButtonText(QPushButton* button, const QString& text)
{
    button->setAccessibleName(text);
    if (auto* label = button->findChild<QLabel*>(QStringLiteral("cardButtonText")))
        label->setText(text);
}

void styleCardButton(QPushButton* button, QRgb fill)
{
    // The radius is a plain pixel number worked out from the scale at this moment, so it is
    // renewed only when the style is set again, as setOrder() does.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: %2px; }")
                              .arg(Theme::css(fill))
                              .arg(SizeAdapter::w(8)));
}

} // namespace

CallNumberOrderCard::CallNumberOrderCard(Actions actions, QWidget* parent)
    : QWidget(parent)
    , _actions(std::move(actions))
{
    setObjectName(QStringLiteral("callOrderCard"));
    SizeAdapter::bindFixedHeight(this, 148);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(SizeAdapter::w(20), SizeAdapter::w(8), SizeAdapter::w(16), SizeAdapter::w(8));
    column->setSpacing(0);
    _tag = new QLabel(this);
    _tag->setObjectName(QStringLiteral("callOrderKind"));
    column->addWidget(_tag, 0, Qt::AlignLeft);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(SizeAdapter::w(10));
    _code = new QLabel(this);
    _code->setObjectName(QStringLiteral("callOrderCode"));
    _code->setStyleSheet(QStringLiteral("color: #222222;"));
    QFont bold = _code->font();
    bold.setBold(true);
    _code->setFont(bold);
    SizeAdapter::bindFontSize(_code, 40);
    middle->addWidget(_code);
    _count = new QLabel(this);
    _count->setObjectName(QStringLiteral("callOrderCount"));
    _count->setStyleSheet(Theme::textSheet(0xFF666666));
    SizeAdapter::bindFontSize(_count, 20);
    // Long texts give way to the buttons instead of widening the card.
    _count->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    middle->addWidget(_count, 1);
    _call = cardButton(QStringLiteral("callOrderCall"), this);
    setCardButtonText(_call, Messages::text(QStringLiteral("str_call_number")));
    // The call button is never disabled: a click while "active" is false, or before any order was
    // set, is dropped here. A property that was never set reads as false.
    connect(_call, &QPushButton::clicked, this, [this] {
        if (_call->property("active").toBool() && _actions.onCall)
            _actions.onCall();
    });
    middle->addWidget(_call);
    _whole = cardButton(QStringLiteral("callOrderWholeTake"), this);
    // Unlike the call button, this one passes the click on even when it is grey, so whoever
    // handles onWholeTake must check the order and can tell the user why nothing happens.
    connect(_whole, &QPushButton::clicked, this, [this] {
        if (_actions.onWholeTake)
            _actions.onWholeTake();
    });
    middle->addWidget(_whole);
    column->addLayout(middle, 1);
    auto* bottom = new QHBoxLayout;
    _time = new QLabel(this);
    _time->setObjectName(QStringLiteral("callOrderTime"));
    _time->setStyleSheet(Theme::textSheet(Theme::hintGrey));
    SizeAdapter::bindFontSize(_time, 18);
    _time->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bottom->addWidget(_time, 1);
    _called = new QLabel(this);
    _called->setObjectName(QStringLiteral("callOrderCalled"));
    _called->setStyleSheet(Theme::textSheet(Theme::warning));
    SizeAdapter::bindFontSize(_called, 18);
    bottom->addWidget(_called);
    column->addLayout(bottom);
}

// Adds up the lines through ArithmeticComputor. A line without a count adds 0 and an order without
// a detail list gives 0, so counts of 2, none and 1 make 3.
double CallNumberOrderCard::goodsCount(const CallNumberOrderInfoBean& order)
{
    double total = 0.0;
    if (order.detailList)
        for (const CallNumberOrderGoodsInfoBean& line : *order.detailList)
            total = ArithmeticComputor::add(total, line.count.value_or(0.0));
    return total;
}

QString CallNumberOrderCard::elapsedText(const CallNumberOrderInfoBean& order)
{
    if (!order.createTime)
        return QString();
    // Both a missing time and one the formatter cannot turn into text end up as an empty string,
    // so the label never has to deal with a missing value.
    return DeskCommonHandler::formatDeskUsedTimeString(order.createTime).value_or(QString());
}

// Sets every part that depends on the order, also those that are empty or hidden now, so nothing
// of the order shown before is left when the card is reused.
void CallNumberOrderCard::setOrder(const CallNumberOrderInfoBean& order, bool selected)
{
    _selected = selected;
    setProperty("selected", selected);
    const std::optional<QString> kind = CallNumberHandler::getOrderTakeMealType(order);
    // An order without a kind hides the tag instead of showing an empty coloured pill.
    _tag->setVisible(kind.has_value());
    _tag->setText(kind.value_or(QString()));
    _tag->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: %3px; padding: %4px %5px; "
                                       "font-size: %6px; }")
                            .arg(Theme::css(selected ? kCardAccent : kCardPaleAccent))
                            .arg(selected ? QStringLiteral("white") : Theme::css(Theme::textDark))
                            .arg(SizeAdapter::w(6))
                            .arg(SizeAdapter::w(2))
                            .arg(SizeAdapter::w(10))
                            .arg(SizeAdapter::w(16)));
    _code->setText(CallNumberHandler::getOrderTakeMealCode(order).value_or(QString()));
    _count->setText(Messages::text(QStringLiteral("str_call_number_order_info_goods_count_01")) + QLatin1Char(' ')
                    + wholeNumber(goodsCount(order)) + QLatin1Char(' ')
                    + Messages::text(QStringLiteral("str_call_number_order_info_goods_count_02")));
    _time->setText(Messages::join(Messages::text(QStringLiteral("str_call_number_order_time")), elapsedText(order)));

    // Complete outranks the other two answers: it hides the call button and the call count and
    // turns the whole-order button grey with the "complete" text, whatever canCall and canTake
    // say.
    const bool complete = CallNumberHandler::checkOrderTakeMealComplete(order);
    const bool canCall = CallNumberHandler::checkOrderCanCallNumber(order);
    const bool canTake = CallNumberHandler::checkOrderCanTake(order);
    const double calls = order.callCount.value_or(0.0);
    // A missing call count reads as 0 and hides the label; a count of 2 shows it until the order
    // is complete.
    _called->setVisible(calls != 0 && !complete);
    _called->setText(Messages::counted(QStringLiteral("str_call_number_order_have_call_count"), {wholeNumber(calls)}));
    _call->setVisible(!complete);
    _call->setProperty("active", canCall);
    styleCardButton(_call, canCall ? kCardAccent : kCardGrey);
    setCardButtonText(_whole,
                      Messages::text(complete ? QStringLiteral("str_call_number_take_meal_complete")
                                              : QStringLiteral("str_call_number_whole_order_take_meal")));
    _whole->setProperty("active", !complete && canTake);
    // Green needs both conditions, because the whole && expression is tested before the choice: an
    // open order that cannot be taken is grey as well, but keeps the "whole order" text.
    styleCardButton(_whole, !complete && canTake ? kCardGreen : kCardGrey);
    // The border is painted by the card itself and not by a child, so a change of the selected
    // flag needs its own repaint.
    update();
}

void CallNumberOrderCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = SizeAdapter::w(10);
    p.setBrush(Qt::white);
    if (_selected) {
        p.setPen(QPen(QColor(kCardAccent), 2));
        // A pen 2 wide covers 1 on each side of its line. Moving the line in by 1 makes the border
        // cover 0 to 2 from the edge, where otherwise its outer half would be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    } else {
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(rect()), radius, radius);
    }
}

void CallNumberOrderCard::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press makes this card the receiver of the matching release, on which the
    // selection depends.
    event->accept();
}

void CallNumberOrderCard::mouseReleaseEvent(QMouseEvent* event)
{
    // The release counts only while the pointer is still over the card, so a press can be called
    // off by dragging away before letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _actions.onSelect)
        _actions.onSelect();
}

#include "moc_CallNumberOrderCard.cpp"
