#pragma once
// One configured printer bound to its transport for the length of one job. If the job
// ends early (an error), the destructor closes the connection at once.
#include "printing/ticket/BaseAdapter.h"

#include <QString>

class Printer {
public:
    Printer(BaseAdapter* adapter, TicketPrinterConfiguration configuration);
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // The transport of a printer type; none without a type.
    static BaseAdapter* adapterFor(std::optional<PrinterType> type);

    const TicketPrinterConfiguration& configuration() const { return _configuration; }

    // False when the printer cannot be reached; the user is told by a toast.
    QCoro::Task<bool> connect();
    QCoro::Task<> reset();
    QCoro::Task<> write(QByteArray bytes);
    QCoro::Task<> writeWithString(QString text);
    QCoro::Task<> cutPaper();
    QCoro::Task<> openMoneyBox();
    QCoro::Task<> disconnect();

private:
    BaseAdapter* _adapter;
    TicketPrinterConfiguration _configuration;
    bool _open = false;
};
