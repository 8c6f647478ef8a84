#include "routes/order/page/OrderRefundPage.h"

#include "routes/common/PostAttempts.h"
#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/order/page/OfflineOrdersPage.h"
#include "routes/order/service/OrderRefundHandler.h"
#include "routes/order/widget/OrderRefundGoodsItemWidget.h"
#include "routes/order/widget/OrderRowParts.h"
#include "routes/order/widget/RefundPageParts.h"
#include "utils/NumberUtil.h"
#include "widgets/CircleHookSelctorWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kPane = OfflineOrdersPage::kNavigatorId;
const QString kOrderRefundPrefix = QStringLiteral("orderRefund");

} // namespace

OrderRefundPage::OrderRefundPage(OrderDetailBean order, QWidget* parent)
    : RefundPageFrame(kOrderRefundPrefix, kPane, parent)
    , _order(std::move(order))
{
    setObjectName(QStringLiteral("OrderRefundPage"));
}

OrderRefundPage::~OrderRefundPage() = default;

QCoro::Task<bool> OrderRefundPage::open(QWidget* context, OrderDetailBean order)
{
    return pushAndAwait(context, kPane, new OrderRefundPage(std::move(order)));
}

void OrderRefundPage::initState()
{
    RefundPageFrame::initState();
    const CashierConfigurationService* configuration = CashierConfigurationService::getCacheInstance();
    _isShowShuiFei = OrderRefundHandler::isShuifei(_order, configuration && configuration->isRate);
    _rows = OrderRefundHandler::actionOrderGoodsList(_order);
    _entryQuantity = OrderRefundHandler::computeGoodsNumber(_rows);
}

QWidget* OrderRefundPage::buildGoodsItem(int index, QWidget* parent)
{
    OrderInfoGoodsBean* line = &_rows[size_t(index)];
    auto* row = new OrderRefundGoodsItemWidget(
        line, [this] { onRowChanged(); }, [this](const OrderInfoGoodsBean& gone) { onRowDeleted(gone); },
        _isShowShuiFei, OrderRefundHandler::restOf(*line), parent);
    return row;
}

QWidget* OrderRefundPage::buildBottomInfo(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    QHBoxLayout* row = bottomRow(bar);
    _fees = refundpage::label(QString(), QStringLiteral("orderRefundFees"), Theme::textDark, 22, bar);
    _quantity = refundpage::label(QString(), QStringLiteral("orderRefundQuantity"), Theme::textDark, 22, bar);
    row->addWidget(_fees);
    row->addWidget(_quantity);
    // On a narrow screen the fees and the count take a second line rather than run out.
    for (QLabel* text : {_fees, _quantity})
        text->setWordWrap(true);
    row->addWidget(refundpage::label(Messages::text("str_yintui"), QStringLiteral("orderRefundDueLabel"),
                                     Theme::textDark, 22, bar));
    _amount = refundpage::label(QString(), QStringLiteral("orderRefundAmount"), Theme::alertRed, 28, bar);
    row->addWidget(_amount);
    addConfirm(row, bar);
    return bar;
}

void OrderRefundPage::refreshBottom()
{
    if (!_amount)
        return;
    const OrderRefundHandler::Amounts a = OrderRefundHandler::compute(_order, _rows, _entryQuantity);
    _fees->setVisible(a.commission != 0);
    _fees->setText(Messages::text("str_order_fees_amount") + QLatin1Char(' ') + NumberUtil::money(a.commission));
    _quantity->setText(Messages::counted("str_gjspth", {orderrows::quantity(a.pieces)}));
    _amount->setText(NumberUtil::money(a.refund));
}

void OrderRefundPage::onRowChanged()
{
    const OrderRefundHandler::Amounts a = OrderRefundHandler::compute(_order, _rows, _entryQuantity);
    _selectAll = a.whole;
    markAll(_selectAll);
    refreshBottom();
}

void OrderRefundPage::onRowDeleted(const OrderInfoGoodsBean& line)
{
    const auto gone
        = std::find_if(_rows.begin(), _rows.end(), [&line](const OrderInfoGoodsBean& row) { return &row == &line; });
    if (gone == _rows.end())
        return;
    _rows.erase(gone);
    // The rows hold their lines by address: a removal rebuilds the list.
    rebuildRows();
}

void OrderRefundPage::selectAll()
{
    _selectAll = !_selectAll;
    OrderRefundHandler::selectAll(_rows, _selectAll);
    rebuildRows();
}

void OrderRefundPage::refund()
{
    if (_settling)
        return;
    const OrderRefundHandler::Amounts a = OrderRefundHandler::compute(_order, _rows, _entryQuantity);
    if (_rows.empty() || a.quantity == 0) {
        ToastMan::show(Messages::text("str_qxzthsp"), this);
        return;
    }
    SettleInfoParam param = OrderRefundHandler::settleInfo(_order, _rows, a);
    if (_visit.isEmpty())
        _visit = postattempts::visitSale(postattempts::newSaleId());
    param.saleKey = _visit;
    QPointer<OrderRefundPage> self(this);
    param.refundSuccessCallback = [self] {
        if (self && !self->isDisposed())
            self->popRefunded();
    };
    _settling = true;
    auto settle = [](QPointer<OrderRefundPage> page, SettleInfoParam order) -> QCoro::Task<> {
        QCoro::Task<> settlement = SettlementMainPage::openAndWait(page, std::move(order));
        co_await std::move(settlement);
        // A refusal leaves this page, its selection and amounts as they were.
        if (page)
            page->_settling = false;
    };
    startDetached(settle(self, std::move(param)), this, QStringLiteral("refund"));
}

#include "moc_OrderRefundPage.cpp"
