/*
 * Shows one goods line of a refund and lets the cashier select it, change its count or remove it.
 * Edits go through TakeOutOrderRefundState straight into the shared line, then the row redraws
 * itself and tells its owner. The row remembers the figures it last drew, so that refresh can skip
 * rows whose figures have not moved. The line and the state are plain pointers used without a null
 * check, and both must outlive the row.
 */
#include "routes/takeout/TakeOutOrderRefundGoodsItemWidget.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/order/widget/OrderRowParts.h"
#include "routes/takeout/TakeOutOrderCommonHandler.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"
#include "widgets/NumberSettingWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

TakeOutOrderRefundGoodsItemWidget::TakeOutOrderRefundGoodsItemWidget(
    TakeOutCommodityVOS* line, const TakeOutOrderRefundState* state, bool showTaxColumn,
    std::function<void()> onChanged, std::function<void(const TakeOutCommodityVOS&)> onDelete, QWidget* parent)
    : RefundGoodsRow(
        [this] {
            // Runs on a press, not during construction: the base is built before _onDelete and
            // _line are set.
            if (_onDelete)
                _onDelete(*_line);
        },
        parent)
    , _line(line)
    , _state(state)
    , _showTaxColumn(showTaxColumn)
    , _onChanged(std::move(onChanged))
    , _onDelete(std::move(onDelete))
{
    setObjectName(QStringLiteral("takeOutRefundGoodsItem"));
    // Last, since building the content needs the line, the state and the tax flag in place.
    rebuild();
}

// Compares whole cents, so a drift too small to see causes no redraw: 3.333 and 3.334 both give
// 333, while 3.336 gives 334 and rebuilds the row.
void TakeOutOrderRefundGoodsItemWidget::refresh()
{
    const TakeOutOrderRefundState::Shown now = _state->shownOf(*_line);
    const auto cents = [](double v) { return std::llround(v * 100.0); };
    if (cents(now.unit) != cents(_shown.unit) || cents(now.amount) != cents(_shown.amount)
        || cents(now.tax) != cents(_shown.tax))
        rebuild();
}

// Redraws before telling the owner, so _shown is already up to date if the owner answers by
// calling refresh on its rows.
void TakeOutOrderRefundGoodsItemWidget::changed()
{
    rebuild();
    if (_onChanged)
        _onChanged();
}

QWidget* TakeOutOrderRefundGoodsItemWidget::buildContent()
{
    const TakeOutCommodityVOS& line = *_line;
    const double list = TakeOutOrderCommonHandler::computeOrderGoodsOriginalSellPrice(line);
    // Kept as the baseline for the next refresh, so it must be the same figures the cells below
    // are filled with.
    _shown = _state->shownOf(line);
    const double sell = _shown.unit;
    const double count = line.count.value_or(0.0);
    Cells cells;
    cells.selected = TakeOutOrderRefundState::isSelected(line);
    cells.onToggle = [this] {
        TakeOutOrderRefundState::toggleSelect(*_line);
        changed();
    };
    // The fourth text is the discount over the whole count: a list price of 20, a sell price of 18
    // and a count of 2 give 4.
    cells.texts
        = QStringList{line.name.value_or(QString()), line.specification.value_or(QString()), NumberUtil::money(list),
                      NumberUtil::money(ArithmeticComputor::multiply(ArithmeticComputor::subtract(list, sell), count)),
                      NumberUtil::money(sell)};
    // plus and minus report whether they changed the line; a press they turn down causes no redraw
    // and no call to the owner.
    cells.stepper = new NumberSettingWidget(
        [this] {
            if (TakeOutOrderRefundState::plus(*_line))
                changed();
        },
        count > 1, orderrows::quantity(line.count),
        [this] {
            if (TakeOutOrderRefundState::minus(*_line))
                changed();
        },
        {}, 200);
    cells.amount = NumberUtil::money(_shown.amount);
    if (_showTaxColumn)
        cells.tax = NumberUtil::money(_shown.tax);
    QWidget* content = buildMainRow(cells);
    if (QWidget* block = buildDetailBlock(content))
        content->layout()->addWidget(block);
    return content;
}

// Returns null when the line has neither add-ons nor practice, so that no dashed line appears
// above an empty block; buildContent then adds nothing.
QWidget* TakeOutOrderRefundGoodsItemWidget::buildDetailBlock(QWidget* parent) const
{
    const QString addOns
        = TakeOutOrderCommonHandler::formatChargingRelationGoodsString(_line->sunId).value_or(QString());
    const QString practice = _line->wayValueName.value_or(QString());
    if (addOns.isEmpty() && practice.isEmpty())
        return nullptr;
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("takeOutRefundGoodsDetail"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(SizeAdapter::w(24), SizeAdapter::w(6), SizeAdapter::w(24), SizeAdapter::w(6));
    column->setSpacing(SizeAdapter::w(4));
    column->addWidget(orderrows::dashLine(block));
    const auto add = [&](const QString& text, const char* name) {
        auto* label = new QLabel(text, block);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(true);
        label->setStyleSheet(Theme::textSheet(Theme::secondaryText, SizeAdapter::w(18)));
        column->addWidget(label);
    };
    if (!addOns.isEmpty())
        add(punctuation::captioned(Messages::text("str_jialiao"), addOns), "takeOutRefundGoodsAddOns");
    if (!practice.isEmpty())
        add(Messages::text("str_goods_info_practice_hint") + punctuation::colon() + practice,
            "takeOutRefundGoodsPractice");
    return block;
}

#include "moc_TakeOutOrderRefundGoodsItemWidget.cpp"
