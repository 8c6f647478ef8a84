#pragma once
// One printer transport. Each implementation is a single instance holding at most one
// connection; the print queue makes sure only one job uses it at a time.
#include "models/print/TicketPrinterConfiguration.h"

#include <QByteArray>
#include <QCoroTask>

class BaseAdapter {
public:
    virtual ~BaseAdapter() = default;

    // Opens the transport to the printer (dropping any older connection).
    virtual QCoro::Task<bool> connect(TicketPrinterConfiguration configuration) = 0;
    // Sends the bytes over the open transport; nothing when it is not open.
    virtual QCoro::Task<> write(QByteArray bytes) = 0;
    // Closes the transport; buffered bytes are sent first.
    virtual QCoro::Task<> disconnect() = 0;
    // Closes at once, without waiting; for a job that ends on an error.
    virtual void abortNow() = 0;
};
