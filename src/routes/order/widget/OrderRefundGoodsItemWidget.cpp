#include "routes/order/widget/OrderRefundGoodsItemWidget.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/cashier/common/RefundWeightDialog.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/order/widget/OrderRowParts.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"
#include "widgets/CircleHookSelctorWidget.h"
#include "widgets/CommonClickWidget.h"
#include "widgets/NumberSettingWidget.h"
#include "widgets/SizeAdapter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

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
            addOn.count = ArithmeticComputor::divide(ArithmeticComputor::multiply(*addOn.originalNumber, newCount),
                                                     *line.originalNumber);
        } else if (line.count && *line.count != 0) {
            addOn.count = ArithmeticComputor::divide(ArithmeticComputor::multiply(addOn.count.value_or(0.0), newCount),
                                                     *line.count);
        }
    }
}

void setCount(OrderInfoGoodsBean& line, double newCount)
{
    scaleAddOns(line, newCount);
    line.count = newCount;
}

} // namespace

OrderRefundGoodsItemWidget::OrderRefundGoodsItemWidget(OrderInfoGoodsBean* line, std::function<void()> onChanged,
                                                       std::function<void(const OrderInfoGoodsBean&)> onDelete,
                                                       bool isShuifei, std::optional<double> ceiling, QWidget* parent)
    : SwipeActionRow(kPaneDivisor, parent)
    , _line(line)
    , _onChanged(std::move(onChanged))
    , _onDelete(std::move(onDelete))
    , _isShuifei(isShuifei)
    , _ceiling(ceiling)
{
    setObjectName(QStringLiteral("orderRefundGoodsItem"));
    auto* action = new QPushButton(Messages::text("str_shanchu"), this);
    action->setObjectName(QStringLiteral("refundGoodsDelete"));
    action->setStyleSheet(QStringLiteral("QPushButton { background: #FF4D4F; color: white; border: none; }"));
    connect(action, &QPushButton::clicked, this, [this] {
        if (_onDelete)
            _onDelete(*_line);
    });
    _deleteAction = action;
    // One open row at a time among the rows of the same list.
    connect(this, &SwipeActionRow::paneOpened, this, &OrderRefundGoodsItemWidget::closeOthers);
    rebuild();
}

void OrderRefundGoodsItemWidget::mouseReleaseEvent(QMouseEvent* event)
{
    SwipeActionRow::mouseReleaseEvent(event);
    if (isPaneOpen())
        closeOthers();
}

void OrderRefundGoodsItemWidget::closeOthers()
{
    if (!parentWidget())
        return;
    for (auto* other : parentWidget()->findChildren<OrderRefundGoodsItemWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (other != this)
            other->closePane();
}

double OrderRefundGoodsItemWidget::ceilingOf(const OrderInfoGoodsBean& line, std::optional<double> ceiling)
{
    const double sold = soldOf(line);
    return ceiling ? std::min(sold, *ceiling) : sold;
}

bool OrderRefundGoodsItemWidget::plus(OrderInfoGoodsBean& line, double ceiling)
{
    const double count = line.count.value_or(0.0);
    if (count >= ceiling)
        return false;
    setCount(line, std::min(ArithmeticComputor::add(count, 1.0), ceiling));
    return true;
}

bool OrderRefundGoodsItemWidget::minus(OrderInfoGoodsBean& line)
{
    const double count = line.count.value_or(0.0);
    if (count <= 1.0)
        return false;
    setCount(line, ArithmeticComputor::subtract(count, 1.0));
    return true;
}

bool OrderRefundGoodsItemWidget::applyEnteredCount(OrderInfoGoodsBean& line, double value, double ceiling)
{
    if (!(value > 0) || value >= soldOf(line) || value > ceiling)
        return false;
    setCount(line, value);
    return true;
}

void OrderRefundGoodsItemWidget::toggleSelect(OrderInfoGoodsBean& line)
{
    line.isSelect = !line.isSelect;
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
    auto run = [](QPointer<OrderRefundGoodsItemWidget> self, std::optional<qint64> type,
                  std::optional<QString> name) -> QCoro::Task<> {
        QCoro::Task<std::optional<double>> dialog = RefundWeightDialog::show(self, type, std::move(name));
        const std::optional<double> value = co_await std::move(dialog);
        if (!self || !value)
            co_return;
        if (applyEnteredCount(*self->_line, *value, ceilingOf(*self->_line, self->_ceiling)))
            self->changed();
    };
    startDetached(run(this, _line->type, _line->name), this, QStringLiteral("refundQuantity"));
}

void OrderRefundGoodsItemWidget::rebuild()
{
    QWidget* old = _content;
    _content = buildContent();
    setSlidingParts(_content, _deleteAction);
    _content->show();
    if (old) {
        old->hide();
        old->deleteLater();
    }
    setMinimumHeight(_content->sizeHint().height() + 1);
}

QWidget* OrderRefundGoodsItemWidget::buildContent()
{
    const OrderInfoGoodsBean& line = *_line;
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* main = new QWidget(content);
    main->setMinimumHeight(SizeAdapter::w(64));
    auto* row = new QHBoxLayout(main);
    row->setContentsMargins(SizeAdapter::w(12), 0, SizeAdapter::w(24), 0);
    row->setSpacing(SizeAdapter::w(8));

    CommonClickOptions markOptions;
    markOptions.width = 50;
    markOptions.height = 50;
    markOptions.radius = 25;
    markOptions.onTap = [this] {
        toggleSelect(*_line);
        changed();
    };
    auto* mark = new CommonClickWidget(new CircleHookSelctorWidget(line.isSelect), markOptions, main);
    mark->setObjectName(QStringLiteral("refundGoodsSelect"));
    row->addWidget(mark);

    const double original = OrderCommonHandler::computeGoodsOriginalSellPrice(line);
    const double sell = OrderCommonHandler::computeGoodsSellPrice(line);
    const double count = line.count.value_or(0.0);
    const QStringList before{
        line.name.value_or(QString()), line.specification.value_or(QString()), NumberUtil::money(original),
        NumberUtil::money(ArithmeticComputor::multiply(ArithmeticComputor::subtract(original, sell), count)),
        NumberUtil::money(sell)};
    for (int i = 0; i < before.size(); ++i) {
        QLabel* label = orderrows::cell(before[i], main, i == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        label->setObjectName(QStringLiteral("refundColumn%1").arg(i));
        if (i == 1)
            label->setWordWrap(false);
        row->addWidget(label, i == 0 ? 20 : 10);
    }
    _stepper = new NumberSettingWidget(
        [this] {
            if (plus(*_line, ceilingOf(*_line, _ceiling)))
                changed();
        },
        count > 1, orderrows::quantity(line.count),
        [this] {
            if (minus(*_line))
                changed();
        },
        [this] { openQuantityDialog(); }, 200, main);
    _stepper->setObjectName(QStringLiteral("refundGoodsStepper"));
    row->addWidget(_stepper);
    QLabel* amount = orderrows::cell(NumberUtil::money(GoodsCommonHandler::getSumPrice(line)), main);
    amount->setObjectName(QStringLiteral("refundGoodsAmount"));
    row->addWidget(amount, 10);
    if (_isShuifei) {
        QLabel* tax = orderrows::cell(NumberUtil::money(GoodsCommonHandler::getSumrateAmount(line, true)), main);
        tax->setObjectName(QStringLiteral("refundGoodsTax"));
        row->addWidget(tax, 10);
    }
    column->addWidget(main);
    if (QWidget* block = orderrows::detailBlock(line, count, false, content))
        column->addWidget(block);
    return content;
}

#include "moc_OrderRefundGoodsItemWidget.cpp"
