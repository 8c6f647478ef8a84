/*
 * Builds the whole card once, in the constructor, from the order as it stands at that moment: a
 * title band, the goods groups and a time band in one column. Lateness is worked out from the
 * order's creation time and picks the band colours, the caption and which form of the time is
 * shown. The goods come from CallNumberHandler, which splits the order's lines into groups, with
 * one PrepareGoodsItemWidget for each. A tap travels back from that widget with the goods line,
 * and the card adds the order before calling onPrepare.
 */
#include "routes/callnumber/kds/KdsOrderCard.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/callnumber/service/CallNumberHandler.h"
#include "routes/cashier/restaurant/DeskCommonHandler.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr QRgb kKdsTitleBlue = 0xFF6077F8;
constexpr QRgb kKdsTitleOrange = 0xFFFF9502;
constexpr QRgb kKdsBottomBlue = 0xFFE8ECFC;
constexpr QRgb kKdsBottomRed = 0xFFFFEBEA;
constexpr QRgb kKdsTextBlue = 0xFF5D6CF0;
constexpr QRgb kKdsTextRed = 0xFFFF2F1C;

// The sheet has no selector, so it reaches child labels too, and it ends in a semicolon so that
// more declarations can be appended to it.
QLabel* kdsBand(const QString& name, QRgb fill, QWidget* parent)
{
    auto* band = new QLabel(parent);
    band->setObjectName(name);
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("background: %1;").arg(Theme::css(fill)));
    return band;
}

} // namespace

KdsOrderCard::KdsOrderCard(const OrderPtr& order, PrepareCallback onPrepare, QWidget* parent)
    : CustomCardWidget(nullptr, parent)
{
    setObjectName(QStringLiteral("kdsOrderCard"));
    setRadius(10);
    setColor(Qt::white);
    // Read once here so that both bands, the caption and the timedOut property agree.
    const bool late = isTimedOut(*order);
    setProperty("timedOut", late);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QLabel* title = kdsBand(QStringLiteral("kdsCardTitle"), late ? kKdsTitleOrange : kKdsTitleBlue, body);
    SizeAdapter::bindFixedHeight(title, 72);
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(SizeAdapter::w(20), 0, SizeAdapter::w(20), 0);
    auto* code = new QLabel(CallNumberHandler::getOrderTakeMealCode(*order).value_or(QString()), title);
    code->setObjectName(QStringLiteral("kdsCardCode"));
    code->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: %1px;").arg(SizeAdapter::w(32)));
    titleRow->addWidget(code);
    auto* kind = new QLabel(CallNumberHandler::getOrderTakeMealType(*order).value_or(QString()), title);
    kind->setObjectName(QStringLiteral("kdsCardKind"));
    kind->setStyleSheet(Theme::textSheet(0xFFFFFFFF, SizeAdapter::w(20)));
    kind->setWordWrap(true); // a long kind on two lines beside the code
    kind->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titleRow->addWidget(kind, 1);
    column->addWidget(title);

    // The groups take what room there is; what does not fit is cut off.
    auto* groups = new QWidget(body);
    groups->setObjectName(QStringLiteral("kdsCardGroups"));
    auto* groupColumn = new QVBoxLayout(groups);
    groupColumn->setContentsMargins(0, 0, 0, 0);
    groupColumn->setSpacing(0);
    // The groups hold pointers to lines inside the order. Each callback therefore captures the
    // shared pointer by value, which keeps those lines alive for as long as the callback can run.
    for (const OrderGoodsCallGroup& group : CallNumberHandler::getOrderGoodsPrepareList(*order))
        groupColumn->addWidget(new PrepareGoodsItemWidget(
            group, [onPrepare, order](CallNumberOrderGoodsInfoBean* line) { onPrepare(line, order); }, groups));
    groupColumn->addStretch(1);
    // Ignored drops the groups' height hint, so a long order cannot make the card taller or push
    // the time band out.
    groups->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    column->addWidget(groups, 1);

    QLabel* bottom = kdsBand(QStringLiteral("kdsCardTime"), late ? kKdsBottomRed : kKdsBottomBlue, body);
    SizeAdapter::bindFixedHeight(bottom, 64);
    bottom->setAlignment(Qt::AlignCenter);
    bottom->setText(Messages::text(late ? QStringLiteral("str_call_number_kds_prepare_out_time")
                                        : QStringLiteral("str_call_number_kds_prepare_used_time"))
                    + punctuation::colon() + timeText(*order));
    // setStyleSheet replaces the whole sheet, so the text style is added to the existing one;
    // setting it alone would lose the band's fill.
    bottom->setStyleSheet(bottom->styleSheet()
                          + Theme::textSheet(late ? kKdsTextRed : kKdsTextBlue, SizeAdapter::w(22)));
    column->addWidget(bottom);
    setChild(body);
    SizeAdapter::bindFixedWidth(this, kCardWidth);
}

bool KdsOrderCard::isTimedOut(const CallNumberOrderInfoBean& order)
{
    // A creation time that gives no value counts as 0 minutes, so such an order is not late.
    return DeskCommonHandler::offsetOrderTime(order.createTime).value_or(0) > kOutTimeMinutes;
}

QString KdsOrderCard::timeText(const CallNumberOrderInfoBean& order)
{
    // An order waiting 42 minutes is late, so the limit of 30 goes along and the 12 minutes beyond
    // it are shown; at 20 minutes the full 20 are shown.
    const std::optional<QString> text = isTimedOut(order)
        ? DeskCommonHandler::orderUsedOrOutTime(order.createTime, kOutTimeMinutes)
        : DeskCommonHandler::orderUsedOrOutTime(order.createTime);
    return text.value_or(QString());
}

#include "moc_KdsOrderCard.cpp"
