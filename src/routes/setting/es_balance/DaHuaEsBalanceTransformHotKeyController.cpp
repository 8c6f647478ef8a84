/*
 * Sends the hot-key lines built from pluSlots one by one. transformHotKeys waits and sends a line,
 * onAck calls it again while lines remain, and the last acknowledgement leads to success after a
 * pause.
 */
#include "routes/setting/es_balance/DaHuaEsBalanceTransformHotKeyController.h"

#include "routes/setting/es_balance/DaHuaPluHandler.h"
#include "routes/setting/es_balance/EsBalanceLinkSettings.h"

DaHuaEsBalanceTransformHotKeyController::DaHuaEsBalanceTransformHotKeyController(QString ipAddress, QObject* parent)
    : DaHuaTransferBase(std::move(ipAddress), parent)
{
}

int DaHuaEsBalanceTransformHotKeyController::lineCount() const
{
    // Built anew from pluSlots here and at each send, so the slots must not change during a
    // transfer. Even an empty pluSlots gives one line.
    return int(DaHuaPluHandler::getHotKeyMessage(pluSlots).size());
}

void DaHuaEsBalanceTransformHotKeyController::transformHotKeys(std::optional<int> delayMilliseconds)
{
    after(delayMilliseconds.value_or(EsBalanceLinkSettings::current().daHuaStartPauseMs), [this] {
        const QStringList lines = DaHuaPluHandler::getHotKeyMessage(pluSlots);
        if (_sendIndex >= lines.size())
            return;
        send(lines[_sendIndex]);
        ++_sendIndex;
    });
}

void DaHuaEsBalanceTransformHotKeyController::onAck()
{
    const EsBalanceLinkSettings& settings = EsBalanceLinkSettings::current();
    if (_sendIndex < lineCount()) {
        transformHotKeys(settings.daHuaHotKeyPauseMs);
        return;
    }
    after(settings.daHuaHotKeyPauseMs, [this] { finishWithSuccess(); });
}

#include "moc_DaHuaEsBalanceTransformHotKeyController.cpp"
