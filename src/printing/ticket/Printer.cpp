/*
 * Drives one printer through a transport adapter: connect opens it, the command methods send their
 * bytes through write, and disconnect ends it. The _open flag spans the time from the start of
 * connect to disconnect and tells the destructor whether to abort. Without an adapter, connect
 * returns false and the other steps do nothing.
 */
#include "printing/ticket/Printer.h"

#include "languagepack/Messages.h"
#include "printing/ticket/BluetoothAdapter.h"
#include "printing/ticket/EscPosCmd.h"
#include "printing/ticket/GbkCodec.h"
#include "printing/ticket/NetworkAdapter.h"
#include "printing/ticket/PrintFeedback.h"
#include "printing/ticket/UsbAdapter.h"
#include "utils/MLog.h"

Printer::Printer(BaseAdapter* adapter, TicketPrinterConfiguration configuration)
    : _adapter(adapter)
    , _configuration(std::move(configuration))
{
}

Printer::~Printer()
{
    if (_open && _adapter)
        _adapter->abortNow();
}

BaseAdapter* Printer::adapterFor(std::optional<PrinterType> type)
{
    if (!type)
        return nullptr;
    switch (*type) {
    case PrinterType::network: return &NetworkAdapter::instance();
    case PrinterType::usb: return &UsbAdapter::instance();
    case PrinterType::bluetooth: return &BluetoothAdapter::instance();
    }
    return nullptr;
}

QCoro::Task<bool> Printer::connect()
{
    if (!_adapter)
        co_return false;
    // Set before the wait, so the destructor also aborts after a connect that failed or threw.
    _open = true;
    const bool ok = co_await _adapter->connect(_configuration);
    MLog::d(QStringLiteral("Printer"), QStringLiteral("connect"),
            _configuration.name.value_or(QString()) + (ok ? QStringLiteral(" ok") : QStringLiteral(" failed")));
    if (!ok) {
        PrintFeedback::toast(
            Messages::text(QStringLiteral("str_lianjiebushnag"), {_configuration.name.value_or(QString())}));
    }
    co_return ok;
}

QCoro::Task<> Printer::reset()
{
    co_await write(EscPosCmd::CMD_CLEAN_BUFFER());
}

QCoro::Task<> Printer::write(QByteArray bytes)
{
    if (_adapter)
        co_await _adapter->write(std::move(bytes));
}

// Size and alignment commands inside the text survive the encoding, because their codes are below
// 128 and GBK keeps those as single bytes.
QCoro::Task<> Printer::writeWithString(QString text)
{
    co_await write(GbkCodec::encode(text));
}

QCoro::Task<> Printer::cutPaper()
{
    co_await write(EscPosCmd::CMD_CUT_PAPER());
}

QCoro::Task<> Printer::openMoneyBox()
{
    co_await write(EscPosCmd::CMD_OPEN_BOX());
}

QCoro::Task<> Printer::disconnect()
{
    if (!_adapter)
        co_return;
    // Cleared before the wait: from here closing is left to the adapter's disconnect, and the
    // destructor no longer aborts.
    _open = false;
    co_await _adapter->disconnect();
}
