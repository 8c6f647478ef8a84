#pragma once
// One goods upload to a DaHua scale: one record line per acknowledgement, success two
// seconds after the last record's own acknowledgement. Any failure ends the upload with the
// link's text; nothing is retried. Destroying the controller stops the upload and closes
// the link.
#include "routes/setting/es_balance/DaHuaPluHandler.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <vector>

class DaHuaEsBalanceConnectController;

class DaHuaEsBalanceTransformGoodsController : public QObject {
    Q_OBJECT
public:
    explicit DaHuaEsBalanceTransformGoodsController(QString ipAddress, QObject* parent = nullptr);
    ~DaHuaEsBalanceTransformGoodsController() override;

    std::function<void()> successCallback;
    std::function<void(const QString&)> errorCallback;
    std::vector<DaHuaGoodsInfo> goodsList;

    QCoro::Task<bool> connect();
    // Sends the record at sendIndex.
    void transformGoodsInfo();

    int sendIndex() const { return _sendIndex; }
    // Records the scale has acknowledged.
    int acceptedCount() const { return _accepted; }

private:
    void onAck();
    void finishWithError(const QString& text);

    DaHuaEsBalanceConnectController* connector = nullptr;
    QString _ipAddress;
    int _sendIndex = 0;
    int _accepted = 0;
    bool _finished = false;
};
