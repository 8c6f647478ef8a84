#include "routes/setting/es_balance/DaHuaEsBalanceTransformGoodsController.h"

#include "languagepack/Messages.h"
#include "routes/setting/es_balance/DaHuaEsBalanceConnectController.h"
#include "routes/setting/es_balance/EsBalanceLinkSettings.h"

#include <QTimer>

DaHuaEsBalanceTransformGoodsController::DaHuaEsBalanceTransformGoodsController(QString ipAddress, QObject* parent)
    : QObject(parent)
    , _ipAddress(std::move(ipAddress))
{
}

DaHuaEsBalanceTransformGoodsController::~DaHuaEsBalanceTransformGoodsController()
{
    if (connector)
        connector->release(this);
}

QCoro::Task<bool> DaHuaEsBalanceTransformGoodsController::connect()
{
    connector = &DaHuaEsBalanceConnectController::instance();
    connector->takeOver(this);
    connector->ackCallback = [this] { onAck(); };
    connector->errorCallback = [this](const QString& text) { finishWithError(text); };
    connector->doneCallback = [this] {
        // The scale closing before the last acknowledgement leaves records unsent.
        if (_accepted < int(goodsList.size()) || goodsList.empty())
            finishWithError(Messages::text(QStringLiteral("str_dzcczfsyc")));
    };
    const QString address = _ipAddress;
    co_return co_await connector->connect(address);
}

void DaHuaEsBalanceTransformGoodsController::transformGoodsInfo()
{
    if (_finished || !connector)
        return;
    if (goodsList.empty()) {
        QTimer::singleShot(EsBalanceLinkSettings::current().daHuaHotKeyPauseMs, this, [this] {
            connector->closeConnect();
            finishWithError(Messages::text(QStringLiteral("str_splbwk")));
        });
        return;
    }
    const DaHuaGoodsInfo& goods = goodsList[size_t(_sendIndex)];
    ++_sendIndex;
    connector->sendData(
        DaHuaPluHandler::getPLUMessage(DaHuaPluHandler::formatPlu(goods.barcode), goods.price, goods.name));
}

void DaHuaEsBalanceTransformGoodsController::onAck()
{
    if (_finished)
        return;
    ++_accepted;
    if (_sendIndex < int(goodsList.size())) {
        transformGoodsInfo();
        return;
    }
    QTimer::singleShot(EsBalanceLinkSettings::current().daHuaGoodsEndPauseMs, this, [this] {
        if (_finished)
            return;
        _finished = true;
        connector->release(this);
        if (successCallback)
            successCallback();
    });
}

void DaHuaEsBalanceTransformGoodsController::finishWithError(const QString& text)
{
    if (_finished)
        return;
    _finished = true;
    if (connector)
        connector->release(this);
    if (errorCallback)
        errorCallback(text);
}

#include "moc_DaHuaEsBalanceTransformGoodsController.cpp"
