#include "routes/takeout/TakeOutOrderRefundGoodsItemWidget.h"

#include "languagepack/Messages.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/order/widget/OrderRowParts.h"
#include "routes/takeout/TakeOutOrderCommonHandler.h"
#include "routes/takeout/TakeOutOrderRefundState.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"
#include "widgets/CircleHookSelctorWidget.h"
#include "widgets/CommonClickWidget.h"
#include "widgets/NumberSettingWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TakeOutOrderRefundGoodsItemWidget::TakeOutOrderRefundGoodsItemWidget(
    TakeOutCommodityVOS* line, bool isWholeOrderRefund, double refundFold, bool showTaxColumn,
    std::function<void()> onChanged, std::function<void(const TakeOutCommodityVOS&)> onDelete, QWidget* parent)
    : SwipeActionRow(kPaneDivisor, parent)
    , _line(line)
    , _whole(isWholeOrderRefund)
    , _fold(refundFold)
    , _showTaxColumn(showTaxColumn)
    , _onChanged(std::move(onChanged))
    , _onDelete(std::move(onDelete))
{
    setObjectName(QStringLiteral("takeOutRefundGoodsItem"));
    auto* action = new QPushButton(Messages::text("str_shanchu"), this);
    action->setObjectName(QStringLiteral("takeOutRefundGoodsDelete"));
    action->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; }").arg(Theme::css(Theme::alertRed)));
    connect(action, &QPushButton::clicked, this, [this] {
        if (_onDelete)
            _onDelete(*_line);
    });
    _deleteAction = action;
    connect(this, &SwipeActionRow::paneOpened, this, &TakeOutOrderRefundGoodsItemWidget::closeOthers);
    rebuild();
}

void TakeOutOrderRefundGoodsItemWidget::setWholeOrderRefund(bool whole)
{
    if (whole == _whole)
        return;
    _whole = whole;
    rebuild();
}

void TakeOutOrderRefundGoodsItemWidget::mouseReleaseEvent(QMouseEvent* event)
{
    SwipeActionRow::mouseReleaseEvent(event);
    if (isPaneOpen())
        closeOthers();
}

void TakeOutOrderRefundGoodsItemWidget::closeOthers()
{
    if (!parentWidget())
        return;
    for (auto* other :
         parentWidget()->findChildren<TakeOutOrderRefundGoodsItemWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (other != this)
            other->closePane();
}

void TakeOutOrderRefundGoodsItemWidget::changed()
{
    rebuild();
    if (_onChanged)
        _onChanged();
}

void TakeOutOrderRefundGoodsItemWidget::rebuild()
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

QWidget* TakeOutOrderRefundGoodsItemWidget::buildContent()
{
    const TakeOutCommodityVOS& line = *_line;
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
        TakeOutOrderRefundState::toggleSelect(*_line);
        changed();
    };
    auto* mark = new CommonClickWidget(new CircleHookSelctorWidget(TakeOutOrderRefundState::isSelected(line)),
                                       markOptions, main);
    mark->setObjectName(QStringLiteral("takeOutRefundGoodsSelect"));
    row->addWidget(mark);

    const double list = TakeOutOrderCommonHandler::computeOrderGoodsOriginalSellPrice(line);
    double sell = TakeOutOrderCommonHandler::computeOrderGoodsSellPrice(line);
    if (!_whole)
        sell = ArithmeticComputor::multiply(sell, _fold, 2);
    const double count = line.count.value_or(0.0);
    const QStringList before{
        line.name.value_or(QString()), line.specification.value_or(QString()), NumberUtil::money(list),
        NumberUtil::money(ArithmeticComputor::multiply(ArithmeticComputor::subtract(list, sell), count)),
        NumberUtil::money(sell)};
    for (int i = 0; i < before.size(); ++i) {
        QLabel* label = orderrows::cell(before[i], main, i == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        label->setObjectName(QStringLiteral("takeOutRefundColumn%1").arg(i));
        if (i <= 1)
            label->setWordWrap(false);
        row->addWidget(label, i == 0 ? 20 : 10);
    }
    _stepper = new NumberSettingWidget(
        [this] {
            if (TakeOutOrderRefundState::plus(*_line))
                changed();
        },
        count > 1, orderrows::quantity(line.count),
        [this] {
            if (TakeOutOrderRefundState::minus(*_line))
                changed();
        },
        {}, 200, main);
    _stepper->setObjectName(QStringLiteral("takeOutRefundGoodsStepper"));
    row->addWidget(_stepper);
    QLabel* amount = orderrows::cell(NumberUtil::money(ArithmeticComputor::multiply(sell, count, 2)), main);
    amount->setObjectName(QStringLiteral("takeOutRefundGoodsAmount"));
    row->addWidget(amount, 10);
    if (_showTaxColumn) {
        QLabel* tax = orderrows::cell(NumberUtil::money(GoodsCommonHandler::getTakeOutOrderSumRateAmount(line)), main);
        tax->setObjectName(QStringLiteral("takeOutRefundGoodsTax"));
        row->addWidget(tax, 10);
    }
    column->addWidget(main);
    if (QWidget* block = buildDetailBlock(content))
        column->addWidget(block);
    return content;
}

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
        add(Messages::text("str_jialiao") + addOns, "takeOutRefundGoodsAddOns");
    if (!practice.isEmpty())
        add(Messages::text("str_goods_info_practice_hint") + practice, "takeOutRefundGoodsPractice");
    return block;
}

#include "moc_TakeOutOrderRefundGoodsItemWidget.cpp"
