/*
 * Takes one order row through its steps as a chain of coroutines. newOrder records the number and
 * chooses the road by source and status; queryOrderInfo fetches the detail, has
 * updateOrderReadStatus mark it, then announces and prints it. Request results pass through
 * noteOutcome, which raises the shared flags _stepFailed, _stepUnanswered and _failureShown; none
 * of these steps lowers them again.
 */
#include "routes/takeout/TakeOutNewOrderWorker.h"

#include "routes/base/ToastMan.h"
#include "routes/common/database/takeout/service/TakeOutNewOrderService.h"
#include "routes/takeout/TakeOutEventHandler.h"
#include "routes/takeout/TakeOutOrderPrintHandler.h"
#include "routes/takeout/TakeOutOrderSpeechHandler.h"
#include "routes/takeout/TakeOutRequests.h"
#include "common/Global.h"
#include "utils/MLog.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"

#include <nlohmann/json.hpp>

namespace {
const QString kTakeOutNewOrderWorkerPlace = QStringLiteral("TakeOutNewOrderWorker");
} // namespace

TakeOutNewOrderWorker::TakeOutNewOrderWorker(QWidget* toastContext, QObject* parent)
    : QObject(parent)
    , _toastContext(toastContext)
{
}

bool TakeOutNewOrderWorker::enableReceiveTakeOutOrderMessage()
{
    return SpUtil::getBool(PrefKeys::enableReceiveTakeOutOrderMessage, false).value_or(false);
}

void TakeOutNewOrderWorker::noteOutcome(const RequestOutcome& outcome, const QString& step)
{
    if (outcome.ok)
        return;
    _stepFailed = true;
    // An outcome of unknown fate counts as failed and as unanswered; a plain refusal counts as
    // failed alone.
    if (outcome.fateUnknown())
        _stepUnanswered = true;
    MLog::d(kTakeOutNewOrderWorkerPlace, step, outcome.error.toString());
    // A silent failure returns before _failureShown is set, so it does not use up the one toast:
    // an ordinary failure after it is still shown.
    if (outcome.silent || _failureShown)
        return;
    _failureShown = true;
    ToastMan::showErrorMessage(outcome.error, _toastContext.data());
}

QCoro::Task<> TakeOutNewOrderWorker::newOrder(TakeOutOrderModel row, std::optional<TakeOutSettingModel> settings)
{
    // A row without a number or of another shop leaves before anything is stored, refreshed or
    // announced.
    const QString orderNo = row.orderNo.value_or(QString());
    if (orderNo.isEmpty() || row.shopId != Global::getShopId())
        co_return;
    TakeOutNewOrderService fresh;
    if (!fresh.saveOrder(orderNo))
        MLog::d(kTakeOutNewOrderWorkerPlace, QStringLiteral("new order not stored"), orderNo);
    fresh.deleteHasReadOrder(Global::getShopId());
    fresh.deleteExpiredOrder(Global::getShopId());
    TakeOutEventHandler::refreshOrderList();

    const qint64 source = row.orderSource.value_or(0);
    const qint64 status = row.status.value_or(0);
    // Without settings this stays empty, and an empty value equals neither 0 nor 1: a source 6
    // order then stops after the list refresh, while source 5 goes on as usual.
    const std::optional<qint64> receipt = settings ? settings->receipt : std::nullopt;
    if (source == 5 && status == 5) {
        co_await queryOrderInfo(std::move(row));
    } else if (source == 6 && receipt == 0 && status == 2) {
        // Spoken before the request, so the order is announced even when the read mark fails.
        TakeOutOrderSpeechHandler::takeOutReceiveOrderSpeech(false);
        co_await updateOrderReadStatus(row.id);
    } else if (source == 6 && receipt == 1 && (status == 10 || status == 11)) {
        co_await queryOrderInfo(std::move(row));
    }
}

QCoro::Task<> TakeOutNewOrderWorker::queryOrderInfo(TakeOutOrderModel row)
{
    // The worker can be deleted while the request is under way; after each await no member may be
    // touched until this pointer has been tested.
    QPointer<TakeOutNewOrderWorker> self(this);
    const RequestOutcome answer = co_await takeoutrequests::queryOrderInfo(row.orderNo.value_or(QString()));
    if (!self)
        co_return;
    noteOutcome(answer, QStringLiteral("queryOrderInfo"));
    std::optional<TakeOutOrderDetailModel> detail = answer.record<TakeOutOrderDetailModel>();
    if (!answer.ok)
        co_return;
    // Answered but not readable as an order: the row stays unmarked, and nothing is spoken or
    // printed.
    if (!detail) {
        MLog::d(kTakeOutNewOrderWorkerPlace, QStringLiteral("unreadable order"), row.orderNo.value_or(QString()));
        co_return;
    }
    // A failed mark does not hold back the ticket; what follows checks just that the worker still
    // lives.
    co_await updateOrderReadStatus(row.id);
    if (!self)
        co_return;
    TakeOutOrderSpeechHandler::takeOutReceiveOrderSpeech(true);
    printTakeOutOrderTicket(std::move(*detail));
}

QCoro::Task<> TakeOutNewOrderWorker::updateOrderReadStatus(std::optional<qint64> orderId)
{
    if (!orderId) {
        MLog::d(kTakeOutNewOrderWorkerPlace, QStringLiteral("read mark without order id"));
        co_return;
    }
    QPointer<TakeOutNewOrderWorker> self(this);
    const RequestOutcome answer = co_await takeoutrequests::updateOrderReadStatus(*orderId);
    if (!self)
        co_return;
    noteOutcome(answer, QStringLiteral("updateOrderReadStatus"));
    if (answer.ok)
        MLog::d(kTakeOutNewOrderWorkerPlace, QStringLiteral("marked read"), QString::number(*orderId));
}

void TakeOutNewOrderWorker::printTakeOutOrderTicket(TakeOutOrderDetailModel detail)
{
    TakeOutOrderPrintHandler(std::move(detail)).print();
}

#include "moc_TakeOutNewOrderWorker.cpp"
