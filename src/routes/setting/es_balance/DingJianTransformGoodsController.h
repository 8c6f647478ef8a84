#pragma once
// One goods upload to a DingJian scale over UDP: probe, connect message, then one 128-byte
// record per 0xCF acknowledgement; success on the last record's own acknowledgement.
#include "routes/setting/es_balance/DataConvertHandler.h"
#include "routes/setting/es_balance/DingJianUdpLink.h"

#include <vector>

enum class OperationStep { connectStepOne, connectStepTwo, sendGoodsInfo };

class DingJianTransformGoodsController : public DingJianUdpLink {
    Q_OBJECT
public:
    explicit DingJianTransformGoodsController(QString ipAddress, QObject* parent = nullptr);

    // Starts the upload; the outcome comes through the callbacks.
    void transformGoodsInfo(const std::vector<dingjian::GoodsInfo>& goods);

    OperationStep step() const { return _step; }
    int sendIndex() const { return _sendIndex; }

    static const QByteArray& connectMessage();

protected:
    void onReply(const QByteArray& datagram) override;

private:
    void sendNextRecord(int delayMs);

    std::vector<QByteArray> _records;
    OperationStep _step = OperationStep::connectStepOne;
    int _sendIndex = 0;
};
