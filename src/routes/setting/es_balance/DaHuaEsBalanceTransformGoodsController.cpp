/*
 * Uploads goodsList one record per acknowledgement: transformGoodsInfo sends the record at the
 * index, and onAck calls it again until the list is used up, then reports success after a pause.
 */
#include "routes/setting/es_balance/DaHuaEsBalanceTransformGoodsController.h"

#include "languagepack/Messages.h"
#include "routes/setting/es_balance/DaHuaEsBalanceConnectController.h"
#include "routes/setting/es_balance/EsBalanceLinkSettings.h"

DaHuaEsBalanceTransformGoodsController::DaHuaEsBalanceTransformGoodsController(QString ipAddress, QObject* parent)
    : DaHuaTransferBase(std::move(ipAddress), parent)
{
}

void DaHuaEsBalanceTransformGoodsController::transformGoodsInfo()
{
    // With no record there is no acknowledgement to carry the transfer on, so it has to end here.
    if (goodsList.empty()) {
        after(EsBalanceLinkSettings::current().daHuaHotKeyPauseMs,
              [this] { finishWithError(Messages::text(QStringLiteral("str_splbwk"))); });
        return;
    }
    const DaHuaGoodsInfo& goods = goodsList[size_t(_sendIndex)];
    // Counts the records sent: with three goods the third acknowledgement finds 3 < 3 false and
    // ends the upload.
    ++_sendIndex;
    send(DaHuaPluHandler::getPLUMessage(DaHuaPluHandler::formatPlu(goods.barcode), goods.price, goods.name));
}

void DaHuaEsBalanceTransformGoodsController::onAck()
{
    if (_sendIndex < int(goodsList.size())) {
        transformGoodsInfo();
        return;
    }
    after(EsBalanceLinkSettings::current().daHuaGoodsEndPauseMs, [this] { finishWithSuccess(); });
}

#include "moc_DaHuaEsBalanceTransformGoodsController.cpp"
