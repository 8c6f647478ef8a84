/*
 * Uploads goods records to a DingJian scale as a small state machine driven by the scale's
 * replies. transformGoodsInfo() packs all records up front and starts the link, whose probe is the
 * first message. From then on onReply() checks each reply against the current step and either
 * schedules the next message or ends the transfer. A reply that doesn't match the step ends it
 * with an error.
 */
#include "routes/setting/es_balance/DingJianTransformGoodsController.h"

#include "languagepack/Messages.h"
#include "routes/setting/es_balance/EsBalanceLinkSettings.h"

DingJianTransformGoodsController::DingJianTransformGoodsController(QString ipAddress, QObject* parent)
    : DingJianUdpLink(std::move(ipAddress), QStringLiteral("DingJianTransformGoodsController"),
                      QStringLiteral("str_scspxxsb"), parent)
{
}

const QByteArray& DingJianTransformGoodsController::connectMessage()
{
    // The length is given because the message ends in a zero byte, which a plain C string would
    // drop.
    static const QByteArray bytes("\x03\x05\x01\x04\x0C\x04\x03\x04\x01\x04\x00", 11);
    return bytes;
}

void DingJianTransformGoodsController::transformGoodsInfo(const std::vector<dingjian::GoodsInfo>& goods)
{
    _records.clear();
    for (const dingjian::GoodsInfo& item : goods)
        _records.push_back(DataConvertHandler::packDataPlu(DataConvertHandler::getPluBean(item)));
    // The state is reset before start(), which can report a failure through the callback before it
    // returns.
    _step = OperationStep::connectStepOne;
    _sendIndex = 0;
    start(EsBalanceLinkSettings::current().dingJianGoodsPort);
}

void DingJianTransformGoodsController::sendNextRecord(int delayMs)
{
    // _sendIndex moves on when the record is scheduled, not when it is acknowledged, so it points
    // at the next record to send.
    const QByteArray record = _records[size_t(_sendIndex)];
    ++_sendIndex;
    sendAfter(record, delayMs);
}

void DingJianTransformGoodsController::onReply(const QByteArray& datagram)
{
    const EsBalanceLinkSettings& settings = EsBalanceLinkSettings::current();
    // An empty datagram becomes -1, which matches no step and so ends in the error below.
    const int first = datagram.isEmpty() ? -1 : quint8(datagram[0]);
    if (_step == OperationStep::connectStepOne && first == 0x41) {
        _step = OperationStep::connectStepTwo;
        sendAfter(connectMessage(), settings.dingJianStepPauseMs);
        return;
    }
    if (_step == OperationStep::connectStepTwo && first == 0x03) {
        after(settings.dingJianStepPauseMs, [this] {
            _step = OperationStep::sendGoodsInfo;
            // An empty goods list is reported only here, after the scale has answered the connect
            // message.
            if (_records.empty()) {
                finishWithError(Messages::text(QStringLiteral("str_splbwk")));
                return;
            }
            sendNextRecord(EsBalanceLinkSettings::current().dingJianRecordPauseMs);
        });
        return;
    }
    if (_step == OperationStep::sendGoodsInfo && first == 0xCF) {
        countAccepted();
        // With three records, the acknowledgements arrive with _sendIndex at 1, 2 and 3; the third
        // finds nothing left to send and ends the upload.
        if (_sendIndex < int(_records.size()))
            sendNextRecord(settings.dingJianRecordPauseMs);
        else
            finishWithSuccess(Messages::text(QStringLiteral("str_scspxxcg")));
        return;
    }
    finishWithError(Messages::text(QStringLiteral("str_scspxxsb")));
}

#include "moc_DingJianTransformGoodsController.cpp"
