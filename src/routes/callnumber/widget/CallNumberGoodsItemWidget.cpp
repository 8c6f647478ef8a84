/*
 * Draws one take group once, in the constructor: a coloured band, then a row from buildRow() for
 * each line. A row keeps the raw pointer to its order line and gives it to the take callback on a
 * click, so the lines must live as long as the buttons can be clicked. Quantities and button
 * states are read while building and not refreshed here, so a changed count shows only in a newly
 * built widget. The static helpers prepare the texts and decide whether a line can be taken.
 */
#include "routes/callnumber/widget/CallNumberGoodsItemWidget.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"
#include "widgets/ButtonSheet.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Orange marks the group not fully taken and green the taken one, each with a pale band behind the
// title. The green also fills an active take button, the grey an inactive one.
constexpr QRgb kTakeOrange = 0xFFFF9502;
constexpr QRgb kTakeOrangeBand = 0xFFFFF4E5;
constexpr QRgb kTakeGreen = 0xFF38CB89;
constexpr QRgb kTakeGreenBand = 0xFFE8F8F0;
constexpr QRgb kTakeGrey = 0xFFCCCCCC;

} // namespace

CallNumberGoodsItemWidget::CallNumberGoodsItemWidget(const OrderGoodsCallGroup& group, TakeCallback onTake,
                                                     QWidget* parent)
    : QWidget(parent)
    , _onTake(std::move(onTake))
{
    setObjectName(QStringLiteral("callGoodsGroup"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // An empty group leaves a widget with neither band nor rows.
    if (group.detailList.empty())
        return;
    // A group without a status compares unequal to 1 and is drawn as taken, without take buttons.
    const bool notTaken = group.takeMealStatus == 1;
    auto* band = new QLabel(Messages::text(notTaken ? QStringLiteral("str_call_number_order_goods_un_take")
                                                    : QStringLiteral("str_call_number_order_goods_have_take")),
                            this);
    band->setObjectName(QStringLiteral("callGoodsGroupTitle"));
    SizeAdapter::bindFixedHeight(band, 58);
    // The style sheet holds scaled sizes, so it is built inside the binding to follow a change of
    // the window's size.
    SizeAdapter::bind(band, [band, notTaken] {
        band->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; font-size: %3px; padding-left: %4px; }")
                                .arg(Theme::css(notTaken ? kTakeOrangeBand : kTakeGreenBand))
                                .arg(Theme::css(notTaken ? kTakeOrange : kTakeGreen))
                                .arg(SizeAdapter::w(22))
                                .arg(SizeAdapter::w(20)));
    });
    column->addWidget(band);
    for (CallNumberOrderGoodsInfoBean* line : group.detailList)
        column->addWidget(buildRow(line, notTaken));
}

QString CallNumberGoodsItemWidget::quantityText(double quantity)
{
    // When the formatter returns nothing, the text falls back to "x0".
    return QStringLiteral("x") + NumberUtil::formatDoubleNumber(quantity, 0, false).value_or(QStringLiteral("0"));
}

std::optional<QString> CallNumberGoodsItemWidget::practiceText(const CallNumberOrderGoodsInfoBean& line)
{
    std::optional<QString> text = OrderCommonHandler::formatGoodsPracticeString(line);
    // The practice names stand in when the practice groups give no text. An empty result becomes
    // none, so buildExtraLines() needs to test only for presence.
    if (!text || text->isEmpty())
        text = line.wayValueName;
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QString> CallNumberGoodsItemWidget::chargingText(const CallNumberOrderGoodsInfoBean& line)
{
    // The add-on text depends on the ordered count, and a missing count is passed as 0.
    std::optional<QString> text
        = OrderCommonHandler::formatChargingRelationGoodsString(line.charging, line.count.value_or(0.0));
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

QWidget* CallNumberGoodsItemWidget::buildExtraLines(const CallNumberOrderGoodsInfoBean& line, QWidget* parent)
{
    const std::optional<QString> practice = practiceText(line);
    const std::optional<QString> charging = chargingText(line);
    // Callers must expect null here; it spares a row the empty box and its top gap.
    if (!practice && !charging)
        return nullptr;
    auto* box = new QWidget(parent);
    // The box and its labels let mouse events through to the widget below them.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, SizeAdapter::w(10), 0, 0);
    column->setSpacing(SizeAdapter::w(4));
    const TextStyle grey(18, QColor(Theme::hintGrey));
    if (practice) {
        auto* text = new CommonTextLabel(Messages::text(QStringLiteral("str_goods_info_practice_hint"))
                                             + punctuation::colon() + *practice,
                                         grey, box);
        text->setObjectName(QStringLiteral("goodsPractice"));
        text->setMaxLines(1);
        text->setElide(true);
        column->addWidget(text);
    }
    if (charging) {
        auto* text = new CommonTextLabel(
            Messages::text(QStringLiteral("str_jialiao2")) + punctuation::colon() + *charging, grey, box);
        text->setObjectName(QStringLiteral("goodsCharging"));
        text->setMaxLines(2);
        text->setElide(true);
        column->addWidget(text);
    }
    return box;
}

bool CallNumberGoodsItemWidget::canTakeLine(const CallNumberOrderGoodsInfoBean& line)
{
    // Prepared units must exceed taken ones: with 2 prepared and 1 taken the button is active,
    // with 1 and 1 it is not. Missing counts are 0, so an untouched line waits for the kitchen.
    // Calling type 2 skips the comparison and makes each line takeable.
    return line.haveCount.value_or(0.0) > line.takeCount.value_or(0.0) || CallNumberHandler::callingType() == 2;
}

QWidget* CallNumberGoodsItemWidget::buildRow(CallNumberOrderGoodsInfoBean* line, bool notTaken)
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("callGoodsRow"));
    row->setMinimumHeight(SizeAdapter::w(80));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(SizeAdapter::w(20), SizeAdapter::w(10), SizeAdapter::w(20), SizeAdapter::w(10));
    column->setSpacing(0);
    auto* first = new QHBoxLayout;
    first->setSpacing(SizeAdapter::w(8));
    auto* name = new CommonTextLabel(line->name.value_or(QString()), TextStyle(22, QColor(Theme::textDark)), row);
    name->setObjectName(QStringLiteral("callGoodsName"));
    name->setMaxLines(1);
    name->setElide(true);
    first->addWidget(name, 20);
    const double ordered = line->count.value_or(0.0);
    const double taken = line->takeCount.value_or(0.0);
    // The not-taken group shows what is left, the other what is gone. With 3 ordered and 1 taken,
    // the line reads "x2" in the first and "x1" in the second.
    auto* quantity = new QLabel(quantityText(notTaken ? ArithmeticComputor::subtract(ordered, taken) : taken), row);
    quantity->setObjectName(QStringLiteral("callGoodsQuantity"));
    quantity->setStyleSheet(Theme::textSheet(Theme::textDark, SizeAdapter::w(22)));
    first->addWidget(quantity, 4);
    // The holder is added even without a button, so the 20 : 4 : 6 stretch keeps the name and
    // quantity columns in the same proportions in both groups.
    auto* action = new QWidget(row);
    auto* actionRow = new QHBoxLayout(action);
    actionRow->setContentsMargins(0, 0, 0, 0);
    if (notTaken) {
        const bool active = canTakeLine(*line);
        auto* take = new QPushButton(Messages::text(QStringLiteral("str_call_number_order_goods_take")), action);
        take->setObjectName(QStringLiteral("callGoodsTake"));
        take->setProperty("active", active);
        take->setFixedSize(SizeAdapter::w(77), SizeAdapter::w(42));
        take->setStyleSheet(
            Theme::filledButtonSheet(active ? kTakeGreen : kTakeGrey, SizeAdapter::w(6), SizeAdapter::w(18)));
        // The grey button is not disabled and still receives clicks, so the state captured at
        // building time is tested here. A missing callback is allowed and makes the click do
        // nothing.
        connect(take, &QPushButton::clicked, this, [this, line, active] {
            if (active && _onTake)
                _onTake(line);
        });
        actionRow->addWidget(take, 0, Qt::AlignRight);
    }
    first->addWidget(action, 6);
    column->addLayout(first);
    if (QWidget* extra = buildExtraLines(*line, row))
        column->addWidget(extra);
    return row;
}

#include "moc_CallNumberGoodsItemWidget.cpp"
