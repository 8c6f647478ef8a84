/*
 * Lets the cashier choose which goods of an online order go back, then carries the refund through
 * to the page's close. The order moves into _state when the page starts; rows edit the state's
 * lines in place and report back, and each report makes the rows and the bottom bar draw from the
 * state again. refundGuide is the single way into a refund: it settles and reads back anything
 * left open first, asks the cashier, then runs one of three refund coroutines. _busy guards that
 * whole path, and the coroutines check a QPointer after each wait because the page may be gone by
 * then.
 */
#include "routes/takeout/TakeOutOrderRefundPage.h"

#include "routes/common/PostAttempts.h"
#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/HeldReturnsWatch.h"
#include "routes/order/service/WholeOrderRefundService.h"
#include "routes/order/widget/RefundPageParts.h"
#include "routes/takeout/TakeOutOrderListPage.h"
#include "routes/takeout/TakeOutOrderRefundGoodsItemWidget.h"
#include "routes/takeout/TakeOutOrderRefundService.h"
#include "routes/takeout/TakeOutRefundConvertCashDialog.h"
#include "routes/takeout/TakeOutRefundGuideDialog.h"
#include "utils/NumberUtil.h"
#include "widgets/CircleHookSelctorWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kTakeOutRefundPane = TakeOutOrderListPage::kNavigatorId;
const QString kTakeOutRefundPrefix = QStringLiteral("takeOutRefund");

} // namespace

// _orderNo is copied out of _order, which works because the header declares _order first. The copy
// is needed later: initState moves _order away, while the watch below and the held-return checks
// still ask for the number.
TakeOutOrderRefundPage::TakeOutOrderRefundPage(TakeOutOrderDetailModel order, QWidget* parent)
    : RefundPageFrame(kTakeOutRefundPrefix, kTakeOutRefundPane, parent)
    , _order(std::move(order))
    , _orderNo(_order.orderNo.value_or(QString()))
{
    setObjectName(QStringLiteral("TakeOutOrderRefundPage"));
    new HeldReturnsWatch(
        HeldReturnsWatch::returnsOf([this] { return _orderNo; }), [this] { onReturnSettled(); }, this);
}

TakeOutOrderRefundPage::~TakeOutOrderRefundPage() = default;

QCoro::Task<bool> TakeOutOrderRefundPage::open(QWidget* context, TakeOutOrderDetailModel order)
{
    return pushAndAwait(context, kTakeOutRefundPane, new TakeOutOrderRefundPage(std::move(order)));
}

void TakeOutOrderRefundPage::initState()
{
    RefundPageFrame::initState();
    const CashierConfigurationService* configuration = CashierConfigurationService::getCacheInstance();
    // _order is moved from here on, so read the order through _state.orderDetailBean. Without a
    // cached configuration the tax flag is simply false.
    _state.initState(std::move(_order), configuration && configuration->isRate);
    _whole = _state.isWholeOrderRefund();
}

QWidget* TakeOutOrderRefundPage::buildGoodsItem(int index, QWidget* parent)
{
    // The row keeps the address of an element inside the state's vector. Anything that adds,
    // removes or reorders lines leaves such addresses wrong, so it must be followed by
    // rebuildRows.
    auto* row = new TakeOutOrderRefundGoodsItemWidget(
        &_state.refundGoodsList[size_t(index)], &_state, _state.showTaxColumn, [this] { onRowChanged(); },
        [this](const TakeOutCommodityVOS& gone) { onRowDeleted(gone); }, parent);
    _rows.push_back(row);
    return row;
}

QWidget* TakeOutOrderRefundPage::buildBottomInfo(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    QHBoxLayout* row = bottomRow(bar);
    _number = refundpage::label(QString(), QStringLiteral("takeOutRefundNumber"), Theme::textDark, 22, bar);
    row->addWidget(_number);
    row->addWidget(refundpage::label(Messages::text("str_yingtui"), QStringLiteral("takeOutRefundDueLabel"),
                                     Theme::textDark, 22, bar));
    _amount = refundpage::label(QString(), QStringLiteral("takeOutRefundAmount"), Theme::alertRed, 28, bar);
    row->addWidget(_amount);
    _fee = refundpage::label(QString(), QStringLiteral("takeOutRefundFee"), Theme::hintGrey, 20, bar);
    row->addWidget(_fee);
    // On a narrow screen the count and the fee note take a second line rather than run out.
    for (QLabel* text : {_number, _fee})
        text->setWordWrap(true);
    addConfirm(row, bar);
    return bar;
}

// Empties the page's own list of row pointers, which buildGoodsItem fills again, so that
// onRowChanged does not refresh a row of an earlier build. Whole or partial is worked out anew
// too, because removing or ticking lines may have changed it.
void TakeOutOrderRefundPage::beforeRows()
{
    _rows.clear();
    _whole = _state.isWholeOrderRefund();
}

void TakeOutOrderRefundPage::refreshBottom()
{
    // The three labels are made together in buildBottomInfo, so a null _amount means the bar is
    // not built yet and there is nothing to fill.
    if (!_amount)
        return;
    const double number = _state.computeGoodsNumber();
    _number->setText(Messages::counted("str_gjspth", {NumberUtil::formatDoubleNumber(number, 3, false).value_or("0")}));
    _amount->setText(NumberUtil::money(_state.computeTotalAmount()));
    _fee->setVisible(_whole);
    // The packs open the note with a plain bracket: close it with the same kind.
    const QString note = Messages::text("str_hhanpeisongfei");
    // A note starting with "(" gets ")" after the amount; any other note gets the full-width
    // bracket.
    const QString close = note.startsWith(QLatin1Char('(')) ? QStringLiteral(")") : QString::fromUtf8("）");
    _fee->setText(Messages::join(note, NumberUtil::money(_state.orderDetailBean.sendAmount)) + close);
}

void TakeOutOrderRefundPage::onRowChanged()
{
    // The state goes first: _whole, the rows, the header tick and the bottom bar all read what it
    // works out here.
    _state.onRowChanged();
    _whole = _state.isWholeOrderRefund();
    // What each row gives back is its share of the refund: a change to one may move the others
    // (whole or partial, the ceiling); each row redraws only when what it shows changed.
    for (TakeOutOrderRefundGoodsItemWidget* row : _rows)
        row->refresh();
    markAll(_state.allSelected);
    refreshBottom();
}

void TakeOutOrderRefundPage::onRowDeleted(const TakeOutCommodityVOS& line)
{
    // The line is found by address, not by content, since two lines may hold equal goods. After
    // removeLine the reference no longer stands for the removed line, so nothing may read it and
    // the loop ends at once.
    for (size_t i = 0; i < _state.refundGoodsList.size(); ++i)
        if (&_state.refundGoodsList[i] == &line) {
            _state.removeLine(i);
            _state.onRowChanged();
            // The rows hold their lines by address: a removal builds the list again.
            rebuildRows();
            return;
        }
}

void TakeOutOrderRefundPage::selectAll()
{
    if (_busy)
        return;
    _state.toggleAll();
    rebuildRows();
}

void TakeOutOrderRefundPage::refundGuide()
{
    if (_busy)
        return;
    // Checked before _busy is set, so the cashier can correct the selection and confirm again
    // straight away.
    if (_state.refundGoodsList.empty() || _state.computeGoodsNumber() == 0) {
        ToastMan::show(Messages::text("str_qxxthsp"), this);
        return;
    }
    // Status 5 or 10 leads to the choice of way, even if refundFail is set as well; any other
    // status goes on only with refundFail, to the change into cash. For example, status 7 without
    // a failed refund does nothing.
    const qint64 status = _state.orderDetailBean.status.value_or(0);
    const bool failed = _state.orderDetailBean.refundFail == true;
    if (status != 5 && status != 10 && !failed)
        return;
    // Set before the first wait, so a second tap returns early and mayLeave answers no. Each path
    // that ends with the page still open has to clear it again, or the page stays locked.
    _busy = true;
    // The page comes in as a parameter, not a capture: a coroutine copies its parameters into its
    // frame, while captures would die with the lambda object.
    auto run = [](QPointer<TakeOutOrderRefundPage> self, bool guide) -> QCoro::Task<> {
        QCoro::Task<bool> settling = self->settleHeldReturns();
        bool goOn = co_await std::move(settling);
        // The read-back runs only if the held returns let the page go on. Either step may have
        // closed the page, hence the test before each use of self.
        if (goOn && self && !self->isDisposed()) {
            QCoro::Task<bool> reading = self->readBackLostRefund();
            goOn = co_await std::move(reading);
        }
        if (!self || self->isDisposed())
            co_return;
        if (!goOn) {
            self->_busy = false;
            co_return;
        }
        const double amount = self->_state.computeTotalAmount();
        if (guide) {
            QCoro::Task<std::optional<int>> asking = TakeOutRefundGuideDialog::show(self, amount);
            const std::optional<int> way = co_await std::move(asking);
            if (!self || self->isDisposed())
                co_return;
            // Closing the dialog without a choice gives an empty value, which equals neither way,
            // so the refund is dropped and only _busy is cleared.
            if (way == TakeOutRefundGuideDialog::kOriginalWay || way == TakeOutRefundGuideDialog::kCash) {
                QCoro::Task<> refunding
                    = way == TakeOutRefundGuideDialog::kCash ? self->refundWithCash() : self->refundWithOriginalWay();
                co_await std::move(refunding);
            }
        } else {
            // The stop turns the failed refund into cash, not the ticked goods.
            const double converted = TakeOutOrderRefundService::convertedAmount(self->_state.orderDetailBean, amount);
            QCoro::Task<bool> asking = TakeOutRefundConvertCashDialog::show(self, converted);
            const bool stop = co_await std::move(asking);
            if (!self || self->isDisposed())
                co_return;
            if (stop) {
                QCoro::Task<> stopping = self->orderRefundOriginalWayChangeToCash();
                co_await std::move(stopping);
            }
        }
        // Clearing the flag a second time after closeRefunded does no harm; after a refusal this
        // is what lets the cashier try again.
        if (self)
            self->_busy = false;
    };
    startDetached(run(this, status == 5 || status == 10), this, QStringLiteral("refundGuide"));
}

QCoro::Task<bool> TakeOutOrderRefundPage::settleHeldReturns()
{
    QPointer<TakeOutOrderRefundPage> self(this);
    QCoro::Task<RefundOrderHandler::PageRefund> settling = WholeOrderRefundService::settleHeld(this, _orderNo, _visit);
    const RefundOrderHandler::PageRefund held = co_await std::move(settling);
    if (!self || self->isDisposed())
        co_return false;
    if (held.earlier) {
        // Refunded already, its paper printed as it was found: nothing more goes back.
        WholeOrderRefundService::tellBookedEarlier(self, *held.earlier);
        closeRefunded();
        co_return false;
    }
    // A return still waiting for its outcome stops this confirm but leaves the page open, so a
    // later confirm looks it up again.
    co_return !held.waiting;
}

// An order without a mark passes at once, with no request. A marked one has to be read, and a
// failed read stops the confirm just as a changed order does, but without closing the page.
QCoro::Task<bool> TakeOutOrderRefundPage::readBackLostRefund()
{
    if (!TakeOutOrderRefundService::refundUnknown(_state.orderDetailBean.orderNo.value_or(QString())))
        co_return true;
    QPointer<TakeOutOrderRefundPage> self(this);
    QCoro::Task<std::optional<bool>> reading = TakeOutOrderRefundService::readBack(this, _state.orderDetailBean);
    const std::optional<bool> unchanged = co_await std::move(reading);
    if (!self || self->isDisposed())
        co_return false;
    // An empty optional does not equal false, so a failed read does not count as a refund and
    // skips this branch.
    if (unchanged == false) {
        // The refund (or another) went through: the order's page shows it as it now stands.
        closeRefunded();
        co_return false;
    }
    co_return unchanged.value_or(false); // not read: still unknown
}

void TakeOutOrderRefundPage::onReturnSettled()
{
    // This page's own refund settles its held one itself, and reads its outcome.
    if (_busy || isDisposed())
        return;
    // The mark has to come before the read: readBackLostRefund returns at once for an order that
    // is not marked. It also outlasts a failed read, so the next confirm tries again.
    TakeOutOrderRefundService::markForReadBack(_orderNo);
    _busy = true;
    auto run = [](QPointer<TakeOutOrderRefundPage> self) -> QCoro::Task<> {
        QCoro::Task<bool> reading = self->readBackLostRefund();
        // The result is not needed here: a changed order has already closed the page inside the
        // call, and otherwise the page just stays.
        co_await std::move(reading);
        if (self && !self->isDisposed())
            self->_busy = false;
    };
    startDetached(run(this), this, QStringLiteral("onReturnSettled"));
}

QCoro::Task<> TakeOutOrderRefundPage::refundWithOriginalWay()
{
    QPointer<TakeOutOrderRefundPage> self(this);
    const bool whole = _state.isWholeOrderRefund();
    // The amount first: the lines carry the unit prices it was reckoned with.
    const double refund = _state.computeTotalAmount();
    RefundSettleMakeOrderParam body
        = TakeOutOrderRefundService::createParams(_state.orderDetailBean, refund, _state.getSelectedRefundGoodsList());
    // Made once and kept for the life of the page, whichever way is chosen. A repeated confirm
    // after a failure therefore posts under the same key, by which the earlier post can be found.
    if (_visit.isEmpty())
        _visit = postattempts::visitSale(postattempts::newSaleId());
    QCoro::Task<bool> posting = TakeOutOrderRefundService::refundWithOriginalWay(this, _state.orderDetailBean,
                                                                                 std::move(body), whole, _visit);
    const bool refunded = co_await std::move(posting);
    if (!self || self->isDisposed())
        co_return;
    // A refusal was toasted; a lost answer asked, and stays held for this page's next confirm.
    if (refunded)
        self->closeRefunded();
}

QCoro::Task<> TakeOutOrderRefundPage::refundWithCash()
{
    QPointer<TakeOutOrderRefundPage> self(this);
    SettleInfoParam param
        = TakeOutOrderRefundService::settleInfo(_state.orderDetailBean, _state.computeTotalAmount(),
                                                _state.getSelectedRefundGoodsList(), _state.isWholeOrderRefund());
    if (_visit.isEmpty())
        _visit = postattempts::visitSale(postattempts::newSaleId());
    param.saleKey = _visit;
    // Success is learned through this callback, not from the awaited settlement, which also ends
    // when nothing was refunded. It holds a QPointer because the page may be gone when it runs.
    param.refundSuccessCallback = [self] {
        if (self && !self->isDisposed())
            self->closeRefunded();
    };
    QCoro::Task<> settlement = SettlementMainPage::openAndWait(this, std::move(param));
    co_await std::move(settlement);
    // A refusal leaves this page, its selection and amounts as they were.
}

QCoro::Task<> TakeOutOrderRefundPage::orderRefundOriginalWayChangeToCash()
{
    QPointer<TakeOutOrderRefundPage> self(this);
    const QString orderNo = _state.orderDetailBean.orderNo.value_or(QString());
    // Taken now: the page may go while the stop runs.
    const TakeOutOrderDetailModel order = _state.orderDetailBean;
    const double refund = _state.computeTotalAmount();
    QCoro::Task<bool> stopping = TakeOutOrderRefundService::stopRefund(this, orderNo);
    const bool stopped = co_await std::move(stopping);
    // The money of the failed refund went out of the till in cash: its refund receipt, with
    // its own goods and tax, not the lines ticked on the page.
    if (stopped)
        TakeOutOrderRefundService::printCashRefund(order, refund);
    // The receipt above is printed even when the page has gone, since the stop has already taken
    // effect; only the closing needs the page.
    if (!self || self->isDisposed())
        co_return;
    if (stopped)
        self->closeRefunded();
}

void TakeOutOrderRefundPage::closeRefunded()
{
    // mayLeave refuses while _busy is set, so the flag is cleared before the page is popped.
    _busy = false;
    popRefunded();
}

#include "moc_TakeOutOrderRefundPage.cpp"
