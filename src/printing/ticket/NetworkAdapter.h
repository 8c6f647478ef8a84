#pragma once
// Raw TCP to a network printer's port 9100, 2 s to connect.
#include "printing/ticket/BaseAdapter.h"

#include <QPointer>
#include <QTcpSocket>

#include <functional>

class NetworkAdapter : public BaseAdapter {
public:
    static constexpr quint16 kPrinterPort = 9100;
    static constexpr int kConnectTimeoutMs = 2000;

    static NetworkAdapter& instance();

    QCoro::Task<bool> connect(TicketPrinterConfiguration configuration) override;
    QCoro::Task<> write(QByteArray bytes) override;
    QCoro::Task<> disconnect() override;
    void abortNow() override;

    // Tests point printers at fake ones; an empty resolver (or a 0 answer) means 9100.
    using PortResolver = std::function<quint16(const TicketPrinterConfiguration&)>;
    static void setPortForTesting(PortResolver resolver);
    static quint16 portFor(const TicketPrinterConfiguration& configuration);

private:
    NetworkAdapter() = default;
    void dropSocket();

    QPointer<QTcpSocket> _socket;
};
