#include "routes/order/page/OrderDetailsPage.h"

#include "common/DetachedTask.h"
#include "http/SortedFailure.h"
#include "languagepack/Messages.h"
#include "models/RecordKit.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/HeldReturnsWatch.h"
#include "routes/order/service/OrderDetailsHandler.h"
#include "routes/order/service/OrderManagementPrinterHandler.h"
#include "routes/order/service/OrderRefundHandler.h"
#include "routes/order/service/OrderRequests.h"
#include "utils/MLog.h"

#include <QPointer>

#include <nlohmann/json.hpp>

namespace {

const QString kOrderDetailsPagePlace = QStringLiteral("OrderDetailsPage");

OrderDetailsPage::RefundRoad& refundOpener()
{
    static OrderDetailsPage::RefundRoad road;
    return road;
}

OrderDetailsPage::RefundRoad& wholeOrderRefund()
{
    static OrderDetailsPage::RefundRoad road;
    return road;
}

} // namespace

OrderDetailsPage::OrderDetailsPage(OfflineOrderSimpleBean row, QWidget* parent)
    : OrderDetailsFrame({QStringLiteral("orderDetailsScroll"), QString(), 16, 12, false, false}, parent)
    , _row(std::move(row))
{
    setObjectName(QStringLiteral("OrderDetailsPage"));
    // A return of this order settled from the list of unknown posts: found booked it shows the
    // return; found absent nothing changed on the back office.
    new HeldReturnsWatch(
        HeldReturnsWatch::returnsOf([this] { return _row.orderNo.value_or(QString()); }),
        [this] {
            if (_order && !isDisposed())
                queryOrderDetail();
        },
        this);
}

OrderDetailsPage::~OrderDetailsPage() = default;

void OrderDetailsPage::setRefundOpener(RefundRoad road)
{
    refundOpener() = std::move(road);
}

void OrderDetailsPage::setWholeOrderRefund(RefundRoad road)
{
    wholeOrderRefund() = std::move(road);
}

void OrderDetailsPage::onBuildFinish()
{
    OrderDetailsFrame::onBuildFinish();
    if (_row.orderType == 11)
        queryCreditOrderDetail();
    else
        queryOrderDetail();
}

void OrderDetailsPage::queryCreditOrderDetail()
{
    // A sign-bill sale is read the same way.
    queryOrderDetail();
}

void OrderDetailsPage::queryOrderDetail()
{
    readOrder(false);
}

void OrderDetailsPage::readAgain(bool quietly)
{
    if (!isDisposed())
        readOrder(quietly);
}

void OrderDetailsPage::readOrder(bool quietly)
{
    if (!quietly)
        showLoading();
    auto load = [](QPointer<OrderDetailsPage> self, qint64 id, quint64 read, bool silent) -> QCoro::Task<> {
        orderrequests::OrderDetailAnswer answer = co_await orderrequests::loadOrderDetail(id);
        // The list may have opened another order meanwhile: this answer is then dropped.
        if (!self || self->isDisposed())
            co_return;
        if (!silent)
            self->hideLoading();
        // A later read was started: its answer is the one shown.
        if (read != self->_reads)
            co_return;
        if (!answer.order.ok) {
            if (silent)
                MLog::d(kOrderDetailsPagePlace, QStringLiteral("read again"), answer.order.error.toString());
            else
                answer.order.toastFailure(self);
            co_return;
        }
        self->onOrder(std::move(answer), silent);
    };
    startDetached(load(this, _row.id.value_or(0), ++_reads, quietly), this, QStringLiteral("queryOrderDetail"));
}

void OrderDetailsPage::onOrder(orderrequests::OrderDetailAnswer answer, bool quietly)
{
    if (answer.unreadable) {
        if (!quietly)
            ToastMan::showRequestFailed(this);
        return;
    }
    if (!answer.detail)
        return;
    // A refund made here stays marked, whatever a late or lagging answer says.
    const bool refundedHere = _order && _order->isRefund == 1;
    _order = std::move(answer.detail);
    // Only an answer that shows the sale returned tells what is left of it; a lagging one does not.
    if (_order->isRefund == 1)
        _awaitingReturnRead = false;
    if (refundedHere)
        _order->isRefund = 1;
    OrderDetailsHandler::dropHiddenLines(*_order);
    const CashierConfigurationService* configuration = CashierConfigurationService::getCacheInstance();
    _isShuifei = OrderDetailsHandler::isShuifei(*_order, configuration && configuration->isRate);
    preHandleOrderInfo();
    actionOrderGoodsList();
    if (answer.memberFailure) {
        const SortedFailure sorted = sortFailure(answer.memberFailure);
        if (sorted.request && !quietly)
            ToastMan::showErrorMessage(*sorted.request, this);
        MLog::d(kOrderDetailsPagePlace, QStringLiteral("member lookup"), sorted.text);
    }
    if (answer.memberAsked)
        _member = std::move(answer.member);
    redraw();
}

void OrderDetailsPage::preHandleOrderInfo()
{
    if (_order)
        _order->signBillPerson = _row.signatureClerk;
}

void OrderDetailsPage::actionOrderGoodsList()
{
    _goods.clear();
    if (_order)
        _goods = OrderDetailsHandler::actionOrderGoodsList(*_order);
}

void OrderDetailsPage::redraw()
{
    redrawBody(_order.has_value());
}

QList<QWidget*> OrderDetailsPage::buildCards(QWidget* parent)
{
    return {buildOrderBaseInfo(parent), buildRefundInfo(parent), buildTableInfo(parent), buildAutoCashierInfo(parent),
            buildMemberAndGoodsInfo(parent)};
}

bool OrderDetailsPage::returnClosed() const
{
    // A combined payment goes back whole or not at all: once anything of it was returned, a
    // whole-order refund would pay back more than is left.
    if (_order && _order->isTogether == true && OrderRefundHandler::isPartlyReturned(*_order))
        return true;
    // A sale returned in part may be returned again, up to what is left of it; until the
    // order is read again after a return made here, it stays closed.
    return _order && _order->isRefund == 1 && (_awaitingReturnRead || OrderDetailsHandler::saleReturnedInFull(*_order));
}

void OrderDetailsPage::onRefundTap()
{
    if (!_order || !OrderDetailsHandler::showRefundButton(*_order))
        return;
    if (returnClosed()) {
        ToastMan::show(Messages::text("str_gddyth"), this);
        return;
    }
    if (_order->isTogether != true) {
        startRefund(refundOpener());
        return;
    }
    auto confirmFirst = [](QPointer<OrderDetailsPage> self) -> QCoro::Task<> {
        const QString question = Messages::text("str_order_info_whole_order_refund_dialog_tips");
        QCoro::Task<bool> asking = CommonDialogHandler::confirm(self, question);
        const bool yes = co_await std::move(asking);
        if (!self || self->isDisposed() || !yes)
            co_return;
        self->startRefund(wholeOrderRefund());
    };
    startDetached(confirmFirst(this), this, QStringLiteral("wholeOrderRefund"));
}

void OrderDetailsPage::startRefund(const RefundRoad& road)
{
    // One refund at a time: a second confirm while one runs sends nothing.
    if (!road || !_order || _refunding || returnClosed())
        return;
    // A deep copy: the refund works on its own lines, this page keeps showing the order.
    std::optional<OrderDetailBean> copy = fromJson<OrderDetailBean>(toJson(*_order));
    if (!copy)
        return;
    _refunding = true;
    auto run = [](QPointer<OrderDetailsPage> self, RefundRoad r, OrderDetailBean order) -> QCoro::Task<> {
        QCoro::Task<bool> refund = r(self, std::move(order));
        const bool refunded = co_await std::move(refund);
        if (!self || self->isDisposed())
            co_return;
        self->_refunding = false;
        if (!refunded || !self->_order)
            co_return;
        self->_order->isRefund = 1;
        self->_awaitingReturnRead = true;
        // Read again, so the page shows the sale as returned, with what went back.
        self->queryOrderDetail();
    };
    startDetached(run(this, road, std::move(*copy)), this, QStringLiteral("refund"));
}

void OrderDetailsPage::onPrintTap()
{
    if (_order)
        OrderManagementPrinterHandler::start(*_order, this);
}

#include "moc_OrderDetailsPage.cpp"
