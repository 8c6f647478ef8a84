#pragma once
// Bluetooth printers: this platform offers no Bluetooth, so a connect is refused and
// the job writes nothing to such a printer.
#include "printing/ticket/BaseAdapter.h"

class BluetoothAdapter : public BaseAdapter {
public:
    static BluetoothAdapter& instance();
    static bool isSupported() { return false; }

    QCoro::Task<bool> connect(TicketPrinterConfiguration configuration) override;
    QCoro::Task<> write(QByteArray bytes) override;
    QCoro::Task<> disconnect() override;
    void abortNow() override { }

private:
    BluetoothAdapter() = default;
};
