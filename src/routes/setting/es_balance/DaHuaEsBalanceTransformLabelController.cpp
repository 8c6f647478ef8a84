/*
 * Sends the label lines in order: transformLabelData sends one line, and onAck calls it again
 * after a pause until the list is used up.
 */
#include "routes/setting/es_balance/DaHuaEsBalanceTransformLabelController.h"

#include "routes/setting/es_balance/EsBalanceLinkSettings.h"

DaHuaEsBalanceTransformLabelController::DaHuaEsBalanceTransformLabelController(QString ipAddress, QObject* parent)
    : DaHuaTransferBase(std::move(ipAddress), parent)
{
}

void DaHuaEsBalanceTransformLabelController::_createLabelData()
{
    _messageList = DaHuaConfiguration::createLabelData(_labelSize);
}

void DaHuaEsBalanceTransformLabelController::transformLabelData()
{
    // Built on the first call only, so setupLabelSize has to come before it; a later change of
    // size does not reach the lines.
    if (_messageList.isEmpty())
        _createLabelData();
    if (_sendIndex < _messageList.size()) {
        send(_messageList[_sendIndex]);
        ++_sendIndex;
        return;
    }
    finishWithSuccess();
}

void DaHuaEsBalanceTransformLabelController::onAck()
{
    after(EsBalanceLinkSettings::current().daHuaLabelPauseMs, [this] { transformLabelData(); });
}

#include "moc_DaHuaEsBalanceTransformLabelController.cpp"
