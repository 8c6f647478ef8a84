/*
 * Refuses each connection and logs the printer's address, while write and disconnect finish at
 * once without doing anything, so callers can run their usual steps without a special case.
 */
#include "printing/ticket/BluetoothAdapter.h"

#include "utils/MLog.h"

BluetoothAdapter& BluetoothAdapter::instance()
{
    static BluetoothAdapter adapter;
    return adapter;
}

QCoro::Task<bool> BluetoothAdapter::connect(TicketPrinterConfiguration configuration)
{
    MLog::d(QStringLiteral("BluetoothAdapter"), QStringLiteral("connect refused"),
            configuration.bluetoothMacAddress.value_or(QString()));
    co_return false;
}

QCoro::Task<> BluetoothAdapter::write(QByteArray)
{
    co_return;
}

QCoro::Task<> BluetoothAdapter::disconnect()
{
    co_return;
}
