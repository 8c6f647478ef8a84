/*
 * Drives the details page of one takeout order as a loop around queryOrderDetail: an answer
 * replaces _order, the cards are rebuilt from it, and a successful step or refund comes back to
 * the same load. Requests run as detached coroutines that hold the page in a QPointer and check it
 * again after each wait, because the page may close meanwhile. _busy is raised before a step,
 * reprint or refund starts and lowered when it ends, while _loadGeneration tells the newest load
 * from older ones. For an order in status 2 the load also asks for the takeout settings and starts
 * the acceptance countdown, which ends by marking _order as timed out.
 */
#include "routes/takeout/TakeOutOrderDetailsPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "models/RecordKit.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/HeldReturnsWatch.h"
#include "routes/common/dialog/CommonSingleSelectDialog.h"
#include "routes/takeout/TakeOutEventHandler.h"
#include "routes/takeout/TakeOutOrderCommonHandler.h"
#include "routes/takeout/TakeOutOrderPrintHandler.h"
#include "routes/takeout/TakeOutRequests.h"
#include "routes/takeout/TakeOutSettingQueryHandler.h"
#include "routes/takeout/TakeOutWholeOrderRefundService.h"
#include "utils/Clock.h"
#include "utils/DateFormatUtil.h"
#include "utils/MLog.h"
#include "widgets/SizeAdapter.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

const QString kTakeOutDetailsPlace = QStringLiteral("TakeOutOrderDetailsPage");

// One road for the whole program, held in a function-local static so that it exists on first use.
// It is empty until setRefundRoad fills it, and callers get a reference, so a new road applies to
// pages already open.
TakeOutOrderDetailsPage::RefundRoad& takeOutRefundRoad()
{
    static TakeOutOrderDetailsPage::RefundRoad road;
    return road;
}

} // namespace

// Only the list row is known here; the order itself arrives with the first load, so _order is
// empty until then and the action methods return early. The accept button's text starts as the
// plain label and gains the time left once a countdown ticks.
TakeOutOrderDetailsPage::TakeOutOrderDetailsPage(TakeOutOrderModel row, QWidget* parent)
    : OrderDetailsFrame({QStringLiteral("takeOutDetailsScroll"), QStringLiteral("takeOutDetailsCards")}, parent)
    , _row(std::move(row))
    , _acceptButtonText(Messages::text("str_jiedan"))
{
    setObjectName(QStringLiteral("TakeOutOrderDetailsPage"));
    // A return of this order found booked from the list of unknown posts shows as after its own
    // answer: the order read again, its refund button gone.
    new HeldReturnsWatch(
        HeldReturnsWatch::returnsOf([this] { return _row.orderNo.value_or(QString()); }),
        [this] {
            if (!isDisposed())
                queryOrderDetail();
        },
        this);
}

TakeOutOrderDetailsPage::~TakeOutOrderDetailsPage() = default;

// Replaces the road for every page; an empty function takes it away again, and hasRefundRoad then
// returns false.
void TakeOutOrderDetailsPage::setRefundRoad(RefundRoad road)
{
    takeOutRefundRoad() = std::move(road);
}

bool TakeOutOrderDetailsPage::hasRefundRoad()
{
    return bool(takeOutRefundRoad());
}

// Both times come from the order and the settings, not from this machine's clock. With timeOut 5,
// an order made at 1,000,000 ms and a server time of 1,120,000 ms, elapsed is 120,000, the limit
// is 300,000 and 180,000 ms remain. A missing or unreadable value gives no result, which callers
// must keep apart from 0, the time being up.
std::optional<qint64> TakeOutOrderDetailsPage::remainingMs(const TakeOutOrderDetailModel& order,
                                                           const TakeOutSettingModel& settings)
{
    if (!settings.timeOut || !order.createTime || order.createTime->isEmpty() || !settings.date)
        return std::nullopt;
    const std::optional<qint64> created = DateFormatUtil::formatString2Milliseconds(order.createTime);
    bool isNumber = false;
    const qint64 serverNow = settings.date->toLongLong(&isNumber);
    if (!created || !isNumber)
        return std::nullopt;
    const qint64 elapsed = serverNow - *created;
    // timeOut counts minutes. An elapsed time equal to the limit is already late, so a returned
    // value above 0 is at least 1 ms.
    const qint64 limit = *settings.timeOut * 60'000;
    // A server time before the order was made cannot be trusted: the order counts as late.
    if (elapsed < 0 || elapsed >= limit)
        return 0;
    return limit - elapsed;
}

// The base class builds its part before either query can ask for a redraw. The two queries are
// independent: each redraws with what it brought, so their answers may come in any order.
void TakeOutOrderDetailsPage::onBuildFinish()
{
    OrderDetailsFrame::onBuildFinish();
    queryTakeOutConfiguration();
    queryOrderDetail();
}

// The timer is stopped first, so no tick reaches a page that is being disposed of.
void TakeOutOrderDetailsPage::dispose()
{
    cancelCountdown();
    OrderDetailsFrame::dispose();
}

// The coroutine lambda captures nothing and gets the page as an argument. Arguments are copied
// into the coroutine's frame, while captures would die with the local lambda object when this
// method returns, before the answer comes. The other coroutines here follow the same rule.
void TakeOutOrderDetailsPage::queryTakeOutConfiguration()
{
    auto query = [](QPointer<TakeOutOrderDetailsPage> self) -> QCoro::Task<> {
        QCoro::Task<std::optional<TakeOutSettingModel>> asking = TakeOutSettingQueryHandler::doQueryAsync(self);
        std::optional<TakeOutSettingModel> settings = co_await std::move(asking);
        if (!self || self->isDisposed())
            co_return;
        self->_setting = std::move(settings);
        self->redraw();
    };
    startDetached(query(this), this, QStringLiteral("queryTakeOutConfiguration"));
}

// Each call takes a new number, and an answer counts only while its number is the newest. If load
// 1 answers after load 2 was started, 1 differs from 2 and the answer is dropped, so an old state
// can't overwrite a newer one. _busy is not looked at, so a load may start while an action runs.
void TakeOutOrderDetailsPage::queryOrderDetail()
{
    showLoading();
    const quint64 generation = ++_loadGeneration;
    auto load = [](QPointer<TakeOutOrderDetailsPage> self, QString orderNo, quint64 mine) -> QCoro::Task<> {
        const RequestOutcome answer = co_await takeoutrequests::queryOrderInfo(orderNo);
        // A later load (or another order) has taken over: this answer is stale.
        if (!self || self->isDisposed() || self->_loadGeneration != mine)
            co_return;
        self->hideLoading();
        self->onOrderLoaded(answer);
    };
    startDetached(load(this, _row.orderNo.value_or(QString()), generation), this, QStringLiteral("queryOrderDetail"));
}

// Takes over a loaded order in a fixed sequence: filter its lines, store it, settle an accept left
// open, start or stop the countdown, then derive the goods and the tax column and redraw. A failed
// answer changes nothing on the page, and _acceptPending then waits for the next load.
void TakeOutOrderDetailsPage::onOrderLoaded(const RequestOutcome& answer)
{
    if (!answer.ok) {
        answer.toastFailure(this);
        return;
    }
    // An answer without an order keeps the order shown.
    if (answerRecordJson(answer.data, answer.noData)) {
        std::optional<TakeOutOrderDetailModel> order = answer.record<TakeOutOrderDetailModel>();
        // There was a record but it could not be read as an order: the page keeps what it shows.
        if (!order) {
            ToastMan::showRequestFailed(this);
            return;
        }
        // Lines of types 6 and 7 go before the order is stored, so the goods list and any copy of
        // _order used for printing or refunds are without them too.
        if (order->detailList)
            std::erase_if(*order->detailList, [](const TakeOutCommodityVOS& l) { return l.type == 6 || l.type == 7; });
        // The new order also replaces the isOrderTimeOut mark set on the old one; for a waiting
        // order the settings query below works it out again.
        _order = std::move(order);
        const qint64 status = _order->status.value_or(0);
        if (_acceptPending) {
            // The accept whose answer was lost went through: finish it as this page's own.
            if (status == 10 || status == 11) {
                cancelCountdown();
                TakeOutEventHandler::refreshOrderList();
                TakeOutOrderPrintHandler(std::move(*_acceptPending)).print();
            }
            // Dropped whatever the status is. If the order still waits, the accept did not take
            // effect, and a new accept brings its own copy to print.
            _acceptPending.reset();
        }
        if (status == 2)
            queryTakeOutSetting();
        else
            cancelCountdown();
        const auto lines = TakeOutOrderCommonHandler::filterOrderGoodsList(&*_order);
        if (lines && !lines->empty())
            _goods = *lines;
        // The column needs both the cashier setting and a tax amount above zero; without a cached
        // configuration it stays hidden.
        const CashierConfigurationService* configuration = CashierConfigurationService::getCacheInstance();
        _showTaxColumn = configuration && configuration->isRate && _order->rateAmount.value_or(0.0) > 0.0;
    }
    redraw();
}

// Asks for the settings anew rather than using _setting, because the time left is measured against
// the server time they carry. The generation is read, not raised: this query belongs to the load
// that has just finished.
void TakeOutOrderDetailsPage::queryTakeOutSetting()
{
    if (!_order)
        return;
    showLoading();
    QPointer<TakeOutOrderDetailsPage> self(this);
    const quint64 generation = _loadGeneration;
    TakeOutSettingQueryHandler::doQuery(
        [self, generation](std::optional<TakeOutSettingModel> settings) {
            if (!self || self->isDisposed())
                return;
            self->hideLoading();
            // While the settings were on their way the order may have been reloaded or may have
            // left status 2. A countdown started then would run for an order that no longer waits.
            if (!settings || !self->_order || self->_loadGeneration != generation || self->_order->status != 2)
                return;
            const std::optional<qint64> left = remainingMs(*self->_order, *settings);
            if (!left)
                return;
            if (*left <= 0)
                self->setupOrderTimeOut();
            else
                self->setupTimer(*left);
        },
        this);
}

// Any earlier timer is cancelled first, so at most one countdown runs. The local clock only
// measures the span from now to the deadline, so an offset between it and the server's clock does
// not matter.
void TakeOutOrderDetailsPage::setupTimer(qint64 remaining)
{
    cancelCountdown();
    // Counted from the deadline, so a late tick neither stretches nor shortens the time.
    _deadlineMs = Clock::nowMs() + remaining;
    _countdown = new QTimer(this);
    _countdown->setObjectName(QStringLiteral("takeOutCountdown"));
    _countdown->setSingleShot(true);
    connect(_countdown, &QTimer::timeout, this, &TakeOutOrderDetailsPage::onCountdownTick);
    _countdown->start(countdownStepMs(remaining));
}

// With 4,300 ms left the next tick comes after 300 ms, and with exactly 4,000 left after 1,000.
// Ticks thus fall on whole seconds before the deadline, and the step is never 0, which would make
// the timer fire at once.
qint64 TakeOutOrderDetailsPage::countdownStepMs(qint64 left)
{
    const qint64 part = left % 1000;
    return part > 0 ? part : 1000;
}

// The timer is single shot, so each tick before the deadline has to start the next one. Time left
// is recomputed from the deadline each time instead of being counted down.
void TakeOutOrderDetailsPage::onCountdownTick()
{
    const qint64 left = _deadlineMs - Clock::nowMs();
    if (left <= 0) {
        cancelCountdown();
        setupOrderTimeOut();
        return;
    }
    // The seconds begun are shown: the last one reads 00:00:01 until the deadline.
    const qint64 shown = (left + 999) / 1000 * 1000;
    _acceptButtonText = TakeOutOrderCommonHandler::getOrderTimerStr(Messages::text("str_jiedan"), shown);
    redrawAcceptButton();
    _countdown->start(countdownStepMs(left));
}

// The mark on _order is what makes canAnswerOrder turn down accept and refuse from now on; the
// text only shows it.
void TakeOutOrderDetailsPage::setupOrderTimeOut()
{
    if (_order)
        _order->isOrderTimeOut = true;
    _acceptButtonText = TakeOutOrderCommonHandler::getOrderTimerStr(Messages::text("str_jiedan"), 0);
    redrawAcceptButton();
}

// May run inside the timer's own timeout signal, from onCountdownTick, so the timer is deleted
// later and not on the spot. Clearing the pointer makes a second call do nothing.
void TakeOutOrderDetailsPage::cancelCountdown()
{
    if (!_countdown)
        return;
    _countdown->stop();
    _countdown->deleteLater();
    _countdown = nullptr;
}

// Only the button's text changes, which spares rebuilding all cards every second. Without a button
// the text just stays in _acceptButtonText.
void TakeOutOrderDetailsPage::redrawAcceptButton()
{
    if (_acceptButton)
        _acceptButton->setText(_acceptButtonText);
}

// A busy page, a missing order or another status is turned down silently; only the time-out is
// told to the user. A missing status compares unequal to 2 and so is turned down as well.
bool TakeOutOrderDetailsPage::canAnswerOrder()
{
    if (_busy || !_order || _order->status != 2)
        return false;
    if (_order->isOrderTimeOut == true) {
        ToastMan::show(Messages::text("str_gddycs"), this);
        return false;
    }
    return true;
}

// Accepting asks no question, since time is running; the request goes out at once.
void TakeOutOrderDetailsPage::receiptOrder()
{
    if (canAnswerOrder())
        runStep(Step::accept, std::nullopt);
}

void TakeOutOrderDetailsPage::refuseOrder()
{
    if (canAnswerOrder())
        runStep(Step::refuse, Messages::text("str_qdyjdm"));
}

// For order source 5 the question names the desk, otherwise the meal code, and a missing value
// leaves that place blank. The text carries a %s placeholder, which QString::arg would not fill,
// so it is replaced by hand.
void TakeOutOrderDetailsPage::confirmPickUp()
{
    if (_busy || !_order)
        return;
    const bool table = _order->orderSource == 5;
    const QString value = (table ? _order->deskName : _order->mealCode).value_or(QString());
    QString text = Messages::text(table ? "str_take_out_order_confirm_pick_up_tips_01"
                                        : "str_take_out_order_confirm_pick_up_tips_02");
    text.replace(QStringLiteral("%s"), value);
    runStep(Step::pickUp, text);
}

void TakeOutOrderDetailsPage::confirmDelivery()
{
    if (!_busy && _order)
        runStep(Step::delivery, Messages::text("str_take_out_order_operation_delivery_dialog_tips"));
}

void TakeOutOrderDetailsPage::confirmComplete()
{
    if (!_busy && _order)
        runStep(Step::complete, Messages::text("str_take_out_order_operation_complete_dialog_tips"));
}

// Needs _order to be set, which the callers of runStep check. Accept, refuse and pick-up go by
// order number, delivery and completion by id. The receiptOrder request at the end completes an
// order; the page's own receiptOrder method accepts one.
QCoro::Task<RequestOutcome> TakeOutOrderDetailsPage::sendStep(Step step) const
{
    const QString orderNo = _order->orderNo.value_or(QString());
    const qint64 orderId = _order->id.value_or(0);
    switch (step) {
    case Step::accept: return takeoutrequests::acceptOrRefuse(orderNo, 1);
    case Step::refuse: return takeoutrequests::acceptOrRefuse(orderNo, 2);
    case Step::pickUp: return takeoutrequests::pickUpGoods(orderNo);
    case Step::delivery: return takeoutrequests::sendOrder(orderId);
    case Step::complete: break;
    }
    return takeoutrequests::receiptOrder(orderId);
}

// The caller has checked _busy and _order. The flag is raised here, before the question opens, so
// a second tap can't start another step behind the dialog; it is lowered when the user declines or
// in afterStep.
void TakeOutOrderDetailsPage::runStep(Step step, std::optional<QString> question)
{
    _busy = true;
    auto run = [](QPointer<TakeOutOrderDetailsPage> self, Step which, std::optional<QString> ask) -> QCoro::Task<> {
        if (ask) {
            QCoro::Task<bool> asking = CommonDialogHandler::confirm(self, *ask);
            const bool go = co_await std::move(asking);
            if (!self || self->isDisposed())
                co_return;
            if (!go) {
                self->_busy = false;
                co_return;
            }
        }
        // The order as it was before the step: an accepted order is printed as it was accepted.
        std::optional<TakeOutOrderDetailModel> before = self->_order;
        QCoro::Task<RequestOutcome> sending = self->sendStep(which);
        const RequestOutcome answer = co_await std::move(sending);
        if (!self || self->isDisposed())
            co_return;
        self->afterStep(which, answer, std::move(before));
    };
    startDetached(run(this, step, std::move(question)), this, QStringLiteral("runStep"));
}

// On failure only accept and refuse reload, and an accept of unknown fate leaves its copy in
// _acceptPending before that reload starts, because onOrderLoaded looks for it there. On success
// the page and the list are refreshed, and an accept prints from the copy taken before the step.
void TakeOutOrderDetailsPage::afterStep(Step step, const RequestOutcome& answer,
                                        std::optional<TakeOutOrderDetailModel> before)
{
    _busy = false;
    const bool decides = step == Step::accept || step == Step::refuse;
    if (!answer.ok) {
        answer.toastFailure(this);
        MLog::d(kTakeOutDetailsPlace, QStringLiteral("step failed"), answer.error.toString());
        // Accept and refuse may have gone through unseen: the reload shows what the server holds.
        if (step == Step::accept && answer.fateUnknown())
            _acceptPending = std::move(before);
        if (decides)
            queryOrderDetail();
        return;
    }
    // The order is decided, so the countdown must not mark it as timed out while the reload is
    // still under way.
    if (decides)
        cancelCountdown();
    queryOrderDetail();
    TakeOutEventHandler::refreshOrderList();
    if (step == Step::accept && before)
        TakeOutOrderPrintHandler(std::move(*before)).print();
}

// Looks at which kinds of ticket the enabled printers serve: with both the user chooses, with one
// it is used without asking, and with neither a toast ends it. Nothing is reloaded afterwards, as
// a reprint does not change the order.
void TakeOutOrderDetailsPage::makeUpPrintTicket()
{
    if (_busy || !_order)
        return;
    const QList<TicketPrinterConfiguration> all = PrinterConfigurationHandler::queryEnableConfigurations();
    if (all.isEmpty()) {
        ToastMan::show(Messages::text("str_qxpzdyj"), this);
        return;
    }
    bool cashier = false;
    bool kitchen = false;
    for (const TicketPrinterConfiguration& c : all) {
        cashier = cashier || c.ticketPointType == TicketPointType::cashier;
        kitchen = kitchen || c.ticketPointType == TicketPointType::kitchen;
    }
    if (!cashier && !kitchen) {
        ToastMan::show(Messages::text("str_order_info_make_up_print_select_config_empty"), this);
        return;
    }
    _busy = true;
    auto run = [](QPointer<TakeOutOrderDetailsPage> self, bool both, TicketPointType only) -> QCoro::Task<> {
        TicketPointType kind = only;
        if (both) {
            const QStringList kinds{Messages::text("str_shouyindayin"), Messages::text("str_houchudayin")};
            QCoro::Task<std::optional<QString>> asking
                = CommonSingleSelectDialog::show(self, Messages::text("str_xzpjlx"), kinds, std::nullopt);
            const std::optional<QString> picked = co_await std::move(asking);
            if (!self || self->isDisposed())
                co_return;
            if (!picked) {
                self->_busy = false;
                co_return;
            }
            if (picked->isEmpty()) {
                self->_busy = false;
                ToastMan::show(Messages::text("str_order_info_make_up_print_select_config_empty"), self);
                co_return;
            }
            // The dialog gives back the chosen label, so the kind is found by comparing texts;
            // whatever is not the cashier label means kitchen.
            kind = *picked == kinds[0] ? TicketPointType::cashier : TicketPointType::kitchen;
        }
        TakeOutOrderPrintHandler handler(*self->_order);
        QCoro::Task<> printing = handler.makeUpPrint(kind, self.data());
        co_await std::move(printing);
        if (self)
            self->_busy = false;
    };
    // When both kinds exist the third argument is only a starting value, which the user's choice
    // replaces.
    startDetached(run(this, cashier && kitchen, kitchen ? TicketPointType::kitchen : TicketPointType::cashier), this,
                  QStringLiteral("makeUpPrintTicket"));
}

// An order paid in combination goes to wholeOrderRefund and needs no road. For other orders
// nothing happens until a road is set, and _busy is raised only after that check, so the page does
// not stay locked.
void TakeOutOrderDetailsPage::refundOrder()
{
    if (_busy || !_order)
        return;
    if (_order->isTogether == true) {
        wholeOrderRefund();
        return;
    }
    const RefundRoad& road = takeOutRefundRoad();
    if (!road)
        return;
    _busy = true;
    auto run = [](QPointer<TakeOutOrderDetailsPage> self, RefundRoad open) -> QCoro::Task<> {
        // The refund works on its own copy: what it changes never shows here before the reload.
        TakeOutOrderDetailModel copy = fromJson<TakeOutOrderDetailModel>(toJson(*self->_order)).value_or(*self->_order);
        QCoro::Task<bool> refunding = open(self.data(), std::move(copy));
        const bool refunded = co_await std::move(refunding);
        if (!self || self->isDisposed())
            co_return;
        self->_busy = false;
        if (refunded)
            self->afterRefund();
    };
    // The road is copied into the coroutine, so setting another one meanwhile does not affect a
    // refund already running.
    startDetached(run(this, road), this, QStringLiteral("refundOrder"));
}

// The parameters in _pendingRefund outlive a failed try and also a reload of the order. They are
// made at the first confirmation and cleared only by success, so a declined question leaves them
// as they were.
void TakeOutOrderDetailsPage::wholeOrderRefund()
{
    _busy = true;
    auto run = [](QPointer<TakeOutOrderDetailsPage> self) -> QCoro::Task<> {
        const QString question = Messages::text("str_order_info_whole_order_refund_dialog_tips");
        QCoro::Task<bool> asking = CommonDialogHandler::confirm(self, question);
        const bool go = co_await std::move(asking);
        if (!self || self->isDisposed())
            co_return;
        if (!go) {
            self->_busy = false;
            co_return;
        }
        // A refund sent before without success is sent again as it was, with its first time.
        if (!self->_pendingRefund)
            self->_pendingRefund = TakeOutWholeOrderRefundService::createParams(*self->_order);
        QCoro::Task<bool> refunding
            = TakeOutWholeOrderRefundService::wholeOrderRefund(self.data(), *self->_order, *self->_pendingRefund);
        const bool refunded = co_await std::move(refunding);
        if (!self || self->isDisposed())
            co_return;
        self->_busy = false;
        if (refunded) {
            self->_pendingRefund.reset();
            self->afterRefund();
        }
    };
    startDetached(run(this), this, QStringLiteral("wholeOrderRefund"));
}

void TakeOutOrderDetailsPage::afterRefund()
{
    queryOrderDetail();
    TakeOutEventHandler::refreshOrderList();
}

// The button pointer is cleared before the body is rebuilt, so a countdown tick can't write to a
// button of the old cards. Without an order the body is told that there is nothing to show.
void TakeOutOrderDetailsPage::redraw()
{
    _acceptButton = nullptr;
    redrawBody(_order.has_value());
}

// The elements of a braced list are evaluated from left to right, so the cards are built in the
// order written.
QList<QWidget*> TakeOutOrderDetailsPage::buildCards(QWidget* parent)
{
    return {buildOrderBaseInfo(parent), buildOrderRemarksInfo(parent), buildTakeYourSelfInfo(parent),
            buildReceiveInfo(parent),   buildRefundInfo(parent),       buildMemberAndGoodsInfo(parent)};
}

#include "moc_TakeOutOrderDetailsPage.cpp"
