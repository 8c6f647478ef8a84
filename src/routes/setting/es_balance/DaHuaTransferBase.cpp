/*
 * Runs one transfer over the shared connector. connect takes the link over and installs the
 * callbacks; acknowledgements are counted and passed to onAck, while an error or an early close
 * ends the transfer. Once _finished is set, sends, pending timers and further results do nothing.
 */
#include "routes/setting/es_balance/DaHuaTransferBase.h"

#include "languagepack/Messages.h"
#include "routes/setting/es_balance/DaHuaEsBalanceConnectController.h"

#include <QTimer>

DaHuaTransferBase::DaHuaTransferBase(QString ipAddress, QObject* parent)
    : QObject(parent)
    , _ipAddress(std::move(ipAddress))
{
}

DaHuaTransferBase::~DaHuaTransferBase()
{
    if (connector)
        connector->release(this);
}

QCoro::Task<bool> DaHuaTransferBase::connect()
{
    connector = &DaHuaEsBalanceConnectController::instance();
    connector->takeOver(this);
    connector->ackCallback = [this] {
        if (_finished)
            return;
        ++_accepted;
        onAck();
    };
    connector->errorCallback = [this](const QString& text) { finishWithError(text); };
    // A goods transfer has an empty list until its page fills it after connecting, so a count of
    // zero is treated as an early close too. When all lines are acknowledged, the pending pause
    // still brings the success.
    connector->doneCallback = [this] {
        // The scale closing before the last acknowledgement leaves lines unsent.
        if (_accepted < lineCount() || lineCount() == 0)
            finishWithError(Messages::text(QStringLiteral("str_dzcczfsyc")));
    };
    // The copy lives in the coroutine frame, and nothing after the wait touches this object, which
    // may be deleted meanwhile.
    const QString address = _ipAddress;
    co_return co_await connector->connect(address);
}

void DaHuaTransferBase::send(const QString& line)
{
    if (!_finished && connector)
        connector->sendData(line);
}

void DaHuaTransferBase::after(int delayMs, std::function<void()> fn)
{
    // With this object as the timer's context, deleting the transfer cancels the call.
    QTimer::singleShot(delayMs, this, [this, fn = std::move(fn)] {
        if (!_finished)
            fn();
    });
}

void DaHuaTransferBase::finishWithSuccess()
{
    if (_finished)
        return;
    // Set before the release and the callback, so that anything either one triggers finds the
    // transfer ended.
    _finished = true;
    if (connector)
        connector->release(this);
    // The local copy stays valid even if the callback deletes this transfer.
    if (const auto callback = successCallback)
        callback();
}

void DaHuaTransferBase::finishWithError(const QString& text)
{
    if (_finished)
        return;
    _finished = true;
    if (connector)
        connector->release(this);
    if (const auto callback = errorCallback)
        callback(text);
}

#include "moc_DaHuaTransferBase.cpp"
