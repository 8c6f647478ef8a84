#pragma once
// One label layout upload to a DingJian scale: the probe to the goods port, then after the
// scale's 0x41 the frames to the label port, one per 0xAA acknowledgement; success on the
// last frame's own acknowledgement.
#include "routes/setting/es_balance/DingJianUdpLink.h"
#include "routes/setting/es_balance/LabelDataCreator.h"

class DingJianTransformLabelController : public DingJianUdpLink {
    Q_OBJECT
public:
    explicit DingJianTransformLabelController(QString ipAddress, QObject* parent = nullptr);

    // Starts the upload; an empty list fails at once without a socket.
    void transformLabel(const QList<SendParam>& frames);
    int sendIndex() const { return _sendIndex; }

protected:
    void onReply(const QByteArray& datagram) override;

private:
    void sendNextFrame(int delayMs);

    QList<SendParam> _frames;
    bool _replied = false;
    int _sendIndex = 0;
};
