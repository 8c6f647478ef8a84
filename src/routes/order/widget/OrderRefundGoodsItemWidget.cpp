/*
 * Shows one order line in a refund list and lets the cashier select it, change its quantity or
 * delete it. The row doesn't copy the line: it edits the caller's record through a pointer, which
 * must be non-null and outlive the row. The static functions hold the quantity rules and tell
 * whether they changed anything; after a change, changed redraws the row and then notifies the
 * owner. Add-ons follow the main quantity in proportion.
 */
#include "routes/order/widget/OrderRefundGoodsItemWidget.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/cashier/common/RefundWeightDialog.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/order/service/OrderRefundHandler.h"
#include "routes/order/widget/OrderRowParts.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"
#include "widgets/NumberSettingWidget.h"

#include <QLayout>
#include <QPointer>

#include <algorithm>

namespace {

// Without a sold quantity the current count stands in, so such a line is already at its limit and
// plus refuses it.
double soldOf(const OrderInfoGoodsBean& line)
{
    return line.originalNumber.value_or(line.count.value_or(0.0));
}

// Each add-on at its share of the new main quantity: sold add-on x main / sold main; without
// sold quantities, the current ratio.
void scaleAddOns(OrderInfoGoodsBean& line, double newCount)
{
    if (!line.charging)
        return;
    for (OrderInfoGoodsBean& addOn : *line.charging) {
        if (addOn.originalNumber && line.originalNumber && *line.originalNumber != 0) {
            // Sold 4 with 8 of the add-on, refunding 3: 8 x 3 / 4 = 6. Starting from sold
            // quantities keeps rounding from building up over repeated steps.
            addOn.count = ArithmeticComputor::divide(ArithmeticComputor::multiply(*addOn.originalNumber, newCount),
                                                     *line.originalNumber);
        } else if (line.count && *line.count != 0) {
            // An add-on keeps its count when the line has no usable current count either.
            addOn.count = ArithmeticComputor::divide(ArithmeticComputor::multiply(addOn.count.value_or(0.0), newCount),
                                                     *line.count);
        }
    }
}

void setCount(OrderInfoGoodsBean& line, double newCount)
{
    // Must come before the new count is stored, since the fallback ratio divides by the old one.
    // From 2 to 3 with 4 add-ons gives 4 x 3 / 2 = 6; the other order would leave 4.
    scaleAddOns(line, newCount);
    line.count = newCount;
}

} // namespace

OrderRefundGoodsItemWidget::OrderRefundGoodsItemWidget(OrderInfoGoodsBean* line, std::function<void()> onChanged,
                                                       std::function<void(const OrderInfoGoodsBean&)> onDelete,
                                                       bool isShuifei, std::optional<double> ceiling, QWidget* parent)
    : RefundGoodsRow(
        [this] {
            // The base is constructed before _onDelete and _line, so this reads them when the
            // delete happens, not when the lambda is made.
            if (_onDelete)
                _onDelete(*_line);
        },
        parent)
    , _line(line)
    , _onChanged(std::move(onChanged))
    , _onDelete(std::move(onDelete))
    , _isShuifei(isShuifei)
    , _ceiling(ceiling)
{
    setObjectName(QStringLiteral("orderRefundGoodsItem"));
    // Runs in the body because drawing the row reads _line and the other members.
    rebuild();
}

double OrderRefundGoodsItemWidget::ceilingOf(const OrderInfoGoodsBean& line, std::optional<double> ceiling)
{
    const double sold = soldOf(line);
    // The ceiling can lower the limit but not raise it: sold 5 with ceiling 3 gives 3, with
    // ceiling 8 gives 5.
    return ceiling ? std::min(sold, *ceiling) : sold;
}

bool OrderRefundGoodsItemWidget::plus(OrderInfoGoodsBean& line, double ceiling)
{
    const double count = line.count.value_or(0.0);
    if (count >= ceiling)
        return false;
    // The last step may be shorter than 1: from 2.5 with a ceiling of 3 the count becomes 3, not
    // 3.5.
    setCount(line, std::min(ArithmeticComputor::add(count, 1.0), ceiling));
    return true;
}

bool OrderRefundGoodsItemWidget::minus(OrderInfoGoodsBean& line)
{
    const double count = line.count.value_or(0.0);
    // Keeps the count above zero: 1.5 goes down to 0.5, while 1 or less is refused.
    if (count <= 1.0)
        return false;
    setCount(line, ArithmeticComputor::subtract(count, 1.0));
    return true;
}

bool OrderRefundGoodsItemWidget::applyEnteredCount(OrderInfoGoodsBean& line, double value, double ceiling)
{
    // Written as a negation so that NaN is refused too. A refused value leaves the line and its
    // add-ons untouched.
    if (!(value > 0) || value >= soldOf(line) || value > ceiling)
        return false;
    setCount(line, value);
    return true;
}

void OrderRefundGoodsItemWidget::toggleSelect(OrderInfoGoodsBean& line)
{
    line.isSelect = !line.isSelect;
    // Add-ons flip from their own state, so they match the line afterwards if they matched it
    // before.
    if (line.charging)
        for (OrderInfoGoodsBean& addOn : *line.charging)
            addOn.isSelect = !addOn.isSelect;
}

void OrderRefundGoodsItemWidget::changed()
{
    rebuild();
    if (_onChanged)
        _onChanged();
}

void OrderRefundGoodsItemWidget::openQuantityDialog()
{
    // The lambda captures nothing on purpose: it is gone when this method returns, while the
    // coroutine keeps its parameters in its own frame.
    auto run = [](QPointer<OrderRefundGoodsItemWidget> self, std::optional<qint64> type,
                  std::optional<QString> name) -> QCoro::Task<> {
        QCoro::Task<std::optional<double>> dialog = RefundWeightDialog::show(self, type, std::move(name));
        const std::optional<double> value = co_await std::move(dialog);
        // The row may have been destroyed while the dialog was open, so self is tested before use;
        // no value means nothing to apply.
        if (!self || !value)
            co_return;
        // The limit is worked out after the wait, from the line as it is now.
        if (applyEnteredCount(*self->_line, *value, ceilingOf(*self->_line, self->_ceiling)))
            self->changed();
    };
    startDetached(run(this, _line->type, _line->name), this, QStringLiteral("refundQuantity"));
}

QWidget* OrderRefundGoodsItemWidget::buildContent()
{
    const OrderInfoGoodsBean& line = *_line;
    const double original = OrderCommonHandler::computeGoodsOriginalSellPrice(line);
    const double sell = OrderCommonHandler::computeGoodsSellPrice(line);
    const double count = line.count.value_or(0.0);
    Cells cells;
    cells.selected = line.isSelect;
    cells.onToggle = [this] {
        toggleSelect(*_line);
        changed();
    };
    // The fourth text is the discount over the whole quantity: original 10, selling 8, count 3
    // gives 6.
    cells.texts = QStringList{
        line.name.value_or(QString()), line.specification.value_or(QString()), NumberUtil::money(original),
        NumberUtil::money(ArithmeticComputor::multiply(ArithmeticComputor::subtract(original, sell), count)),
        NumberUtil::money(sell)};
    // The count > 1 passed here is the same bound that minus checks.
    cells.stepper = new NumberSettingWidget(
        [this] {
            if (plus(*_line, ceilingOf(*_line, _ceiling)))
                changed();
        },
        count > 1, orderrows::quantity(line.count),
        [this] {
            if (minus(*_line))
                changed();
        },
        [this] { openQuantityDialog(); }, 200);
    double amount = GoodsCommonHandler::getSumPrice(line);
    double tax = GoodsCommonHandler::getSumrateAmount(line, true);
    if (line.paidShare) {
        // What the row gives back, the tax it holds shown apart.
        const OrderRefundHandler::RowParts parts = OrderRefundHandler::rowParts(line, false);
        // With goods 10 holding tax 1, a row with _isShuifei set shows 9 and 1 apart; otherwise
        // the amount stays 10.
        tax = _isShuifei ? parts.tax : 0.0;
        amount = ArithmeticComputor::subtract(parts.goods, tax);
    }
    cells.amount = NumberUtil::money(amount);
    if (_isShuifei)
        cells.tax = NumberUtil::money(tax);
    QWidget* content = buildMainRow(cells);
    // The block can be null, and then the main row stands alone.
    if (QWidget* block = orderrows::detailBlock(line, count, false, content))
        content->layout()->addWidget(block);
    return content;
}

#include "moc_OrderRefundGoodsItemWidget.cpp"
