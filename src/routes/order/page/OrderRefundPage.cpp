/*
 * Lets the cashier choose lines and quantities of a sale to give back, and passes the result to
 * settlement. The rows edit _rows in place, and each change runs OrderRefundHandler::compute again
 * for the bottom bar and the select-all mark. Confirming first checks that no other return of the
 * sale has been booked meanwhile, then opens SettlementMainPage, whose success callback closes the
 * page. _settling keeps confirm, settlement and the read after an outside return from overlapping,
 * while _readBack remembers that the sale must be read again before more goes back.
 */
#include "routes/order/page/OrderRefundPage.h"

#include "routes/common/PostAttempts.h"
#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/HeldReturnsWatch.h"
#include "routes/order/page/OfflineOrdersPage.h"
#include "routes/order/service/OrderRefundHandler.h"
#include "routes/order/service/OrderRequests.h"
#include "routes/order/service/WholeOrderRefundService.h"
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
    new HeldReturnsWatch(
        HeldReturnsWatch::returnsOf([this] { return _order.orderNo.value_or(QString()); }),
        [this] { onReturnSettled(); }, this);
}

OrderRefundPage::~OrderRefundPage() = default;

// The task ends when the pushed page closes, so a caller such as a refund road can await the
// result directly.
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
    // Taken once, before the cashier can edit or delete a row, since compute() gets it each time
    // next to the current rows. Counting again later would lose the quantity the page opened with.
    _entryQuantity = OrderRefundHandler::computeGoodsNumber(_rows);
}

QWidget* OrderRefundPage::buildGoodsItem(int index, QWidget* parent)
{
    // The row widget edits this element through its address. Whatever moves or removes elements of
    // _rows must therefore be followed by rebuildRows().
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
    // _amount is the last of the three labels to be made, so once it is set _fees and _quantity
    // exist too. Before buildBottomInfo() has run there is nothing to refresh.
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
    // The select-all mark follows the rows here: changing one line so that the return is no longer
    // whole clears it. selectAll() works the other way and pushes the mark down to the rows.
    _selectAll = a.whole;
    markAll(_selectAll);
    refreshBottom();
}

void OrderRefundPage::onRowDeleted(const OrderInfoGoodsBean& line)
{
    // The line is matched by address, not by content, so of two equal lines the one tapped is
    // removed. An address that is not in _rows changes nothing.
    const auto gone
        = std::find_if(_rows.begin(), _rows.end(), [&line](const OrderInfoGoodsBean& row) { return &row == &line; });
    if (gone == _rows.end())
        return;
    // After this, line no longer refers to the deleted element and must not be read.
    _rows.erase(gone);
    // The rows hold their lines by address: a removal rebuilds the list.
    rebuildRows();
}

void OrderRefundPage::selectAll()
{
    _selectAll = !_selectAll;
    // The lines are changed before the rebuild, so that the new row widgets start from the new
    // marks.
    OrderRefundHandler::selectAll(_rows, _selectAll);
    rebuildRows();
}

void OrderRefundPage::refund()
{
    if (_settling)
        return;
    const OrderRefundHandler::Amounts a = OrderRefundHandler::compute(_order, _rows, _entryQuantity);
    // Rows may remain while none of them is chosen, so the quantity is tested as well as the list.
    if (_rows.empty() || a.quantity == 0) {
        ToastMan::show(Messages::text("str_qxzthsp"), this);
        return;
    }
    SettleInfoParam param = OrderRefundHandler::settleInfo(_order, _rows, a);
    // The key is made at the first confirm and kept for later ones, so a retry from this page
    // carries the same sale key. mayReturnNow() relies on that to tell this visit's posts from
    // those of earlier visits.
    if (_visit.isEmpty())
        _visit = postattempts::visitSale(postattempts::newSaleId());
    param.saleKey = _visit;
    QPointer<OrderRefundPage> self(this);
    // Settlement may call back after the page is gone, so the callback holds a guarded pointer
    // instead of this.
    param.refundSuccessCallback = [self] {
        if (self && !self->isDisposed())
            self->popRefunded();
    };
    // Set before the task starts, so a second tap during the first check already finds it set.
    _settling = true;
    startDetached(settle(std::move(param)), this, QStringLiteral("refund"));
}

QCoro::Task<> OrderRefundPage::settle(SettleInfoParam order)
{
    QPointer<OrderRefundPage> self(this);
    QCoro::Task<bool> checking = mayReturnNow();
    const bool mayGo = co_await std::move(checking);
    // The page can be destroyed during the wait, so self is tested before any member is touched. A
    // refused check releases _settling and leaves the page open for another try, unless the check
    // itself closed it.
    if (!self || self->isDisposed() || !mayGo) {
        if (self)
            self->_settling = false;
        co_return;
    }
    QCoro::Task<> settlement = SettlementMainPage::openAndWait(this, std::move(order));
    co_await std::move(settlement);
    // A refusal leaves this page, its selection and amounts as they were.
    if (self)
        self->_settling = false;
}

// Runs two checks in order: first unknown returns from other visits, then, if _readBack is set, a
// fresh read of the sale. False means that settlement must not open, because a return was booked,
// the outcome is still unknown, or the page is gone.
QCoro::Task<bool> OrderRefundPage::mayReturnNow()
{
    QPointer<OrderRefundPage> self(this);
    const QString orderNo = _order.orderNo.value_or(QString());
    // A return of this sale left unknown by an earlier visit is looked up first: booked, these
    // goods went back with it. This visit's own is the settlement's to look up.
    const std::vector<postattempts::Attempt> unknown = postattempts::unknownHere();
    // Three things must match: a refund, another visit's key, and this order number. An order
    // without a number skips the look-up, as an empty number could match held posts that carry
    // none.
    const bool earlierHeld = !orderNo.isEmpty() && std::any_of(unknown.begin(), unknown.end(), [&](const auto& held) {
        return held.kind == postattempts::Kind::refund && held.saleKey != _visit
            && postattempts::textIn(held.body, "originalOrderNo") == orderNo;
    });
    if (earlierHeld) {
        QCoro::Task<RefundOrderHandler::PageRefund> settling = WholeOrderRefundService::settleHeld(this, orderNo, {});
        const RefundOrderHandler::PageRefund held = co_await std::move(settling);
        // A return still waiting for its outcome blocks a new one, since it may yet turn out to be
        // booked.
        if (!self || self->isDisposed() || held.waiting)
            co_return false;
        // The earlier return was booked, so the page closes as refunded instead of sending a
        // second one.
        if (held.earlier) {
            WholeOrderRefundService::tellBookedEarlier(this, *held.earlier);
            popRefunded();
            co_return false;
        }
    }
    if (!_readBack)
        co_return true;
    // A return ended elsewhere may have given back these goods already: never twice.
    QCoro::Task<bool> reading = readBackSale();
    co_return co_await std::move(reading);
}

void OrderRefundPage::onReturnSettled()
{
    // Set before the early return below: if a settlement is running, the flag stays for the next
    // confirm, which then reads the sale before sending anything.
    _readBack = true;
    // This page's own settlement settles its held return itself, and ends the page if booked.
    if (_settling || isDisposed())
        return;
    // Blocks confirm while the sale is being read.
    _settling = true;
    auto run = [](QPointer<OrderRefundPage> self) -> QCoro::Task<> {
        QCoro::Task<bool> reading = self->readBackSale();
        // The result is not needed: the read has closed the page, cleared _readBack, or left it
        // set after a failure so that the next confirm reads again.
        co_await std::move(reading);
        if (self)
            self->_settling = false;
    };
    startDetached(run(this), this, QStringLiteral("onReturnSettled"));
}

QCoro::Task<bool> OrderRefundPage::readBackSale()
{
    QPointer<OrderRefundPage> self(this);
    QCoro::Task<RecordAnswer<OrderDetailBean>> reading = orderrequests::readOrderDetail(_order.id.value_or(0));
    const RecordAnswer<OrderDetailBean> read = co_await std::move(reading);
    if (!self || self->isDisposed())
        co_return false;
    // An answer can succeed and still hold no record. Both cases stop the return, but only a
    // failed outcome has its own message to show.
    if (!read.record) {
        // Not read: what went back is unknown, so nothing goes until it is.
        if (read.outcome.ok)
            ToastMan::showRequestFailed(this);
        else
            read.outcome.toastFailure(this);
        co_return false;
    }
    // Cleared only once a record has arrived. Clearing it before the read would let a failed read
    // count as a check.
    _readBack = false;
    // _order is still the sale as the page received it, so the comparison finds returns made since
    // then.
    if (OrderRefundHandler::returnedSince(_order, *read.record)) {
        // Booked: the details show the sale as it now stands.
        popRefunded();
        co_return false;
    }
    co_return true;
}

#include "moc_OrderRefundPage.cpp"
