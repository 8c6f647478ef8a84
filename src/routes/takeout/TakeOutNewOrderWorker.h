#pragma once
// The handling of one new online order: it is kept as new, the takeout list is told, and by
// its kind it is announced, marked read on the server, fetched in full and printed. Every
// step awaits the one before, so this terminal sends one request at a time.
#include "models/takeout/TakeOutOrderDetailModel.h"
#include "models/takeout/TakeOutOrderModel.h"
#include "models/takeout/TakeOutSettingModel.h"
#include "routes/common/RequestOutcome.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <optional>

class TakeOutNewOrderWorker : public QObject {
    Q_OBJECT
public:
    explicit TakeOutNewOrderWorker(QWidget* toastContext = nullptr, QObject* parent = nullptr);

    // Whether this terminal receives online orders (the preference the server's setting mirrors).
    static bool enableReceiveTakeOutOrderMessage();

protected:
    // Keeps the row as new (when it is this shop's), posts the list refresh and goes on by kind.
    QCoro::Task<> newOrder(TakeOutOrderModel row, std::optional<TakeOutSettingModel> settings);
    // Fetches the order; with it: marks the row read, announces it and prints it.
    QCoro::Task<> queryOrderInfo(TakeOutOrderModel row);
    QCoro::Task<> updateOrderReadStatus(std::optional<qint64> orderId);
    static void printTakeOutOrderTicket(TakeOutOrderDetailModel detail);

    // A failed step: toasted once per run of failures, the rest only logged.
    void noteOutcome(const RequestOutcome& outcome, const QString& step);

    QPointer<QWidget> _toastContext;
    bool _stepFailed = false;
    bool _stepUnanswered = false;
    bool _failureShown = false;
};
