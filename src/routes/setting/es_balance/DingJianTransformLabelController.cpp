/*
 * Uploads a label layout to a DingJian scale frame by frame. transformLabel() stores the frames
 * and starts the link; the answer to the probe releases the first frame, and each acknowledgement
 * releases the next until the accepted count equals the number of frames. Frames are kept as hex
 * text and converted only when their turn comes, so a bad one can end the transfer after earlier
 * ones were accepted.
 */
#include "routes/setting/es_balance/DingJianTransformLabelController.h"

#include "languagepack/Messages.h"
#include "routes/setting/es_balance/EsBalanceLinkSettings.h"
#include "utils/HexUtil.h"

#include <stdexcept>

DingJianTransformLabelController::DingJianTransformLabelController(QString ipAddress, QObject* parent)
    : DingJianUdpLink(std::move(ipAddress), QStringLiteral("DingJianTransformLabelController"),
                      QStringLiteral("str_fsbqsjyc"), parent)
{
}

void DingJianTransformLabelController::transformLabel(const QList<SendParam>& frames)
{
    // Checked before anything is sent, because the first reply reads frame 0 without a bounds
    // check.
    if (frames.isEmpty()) {
        finishWithError(Messages::text(QStringLiteral("str_bqsjwk")));
        return;
    }
    _frames = frames;
    _sendIndex = 0;
    _replied = false;
    // The label port is for the frames; the link sends its probe to the goods port itself.
    start(EsBalanceLinkSettings::current().dingJianLabelPort);
}

void DingJianTransformLabelController::sendNextFrame(int delayMs)
{
    QByteArray bytes;
    try {
        bytes = HexUtil::createUint8ListFromHexString(_frames[_sendIndex].frame);
    } catch (const std::invalid_argument&) {
        // Text that can't be converted ends the transfer before _sendIndex moves on, and nothing
        // is sent for it.
        finishWithError(Messages::text(QStringLiteral("str_fsbqsjyc")));
        return;
    }
    ++_sendIndex;
    sendAfter(bytes, delayMs);
}

void DingJianTransformLabelController::onReply(const QByteArray& datagram)
{
    const EsBalanceLinkSettings& settings = EsBalanceLinkSettings::current();
    if (datagram.isEmpty()) {
        finishWithError(Messages::text(QStringLiteral("str_fsbqsjyc")));
        return;
    }
    const quint8 first = quint8(datagram[0]);
    // _replied separates the two phases: 0x41 counts only once, as the answer to the probe, and
    // 0xAA only after it.
    if (!_replied && first == 0x41) {
        _replied = true;
        sendNextFrame(settings.dingJianFramePauseMs);
        return;
    }
    if (_replied && first == 0xAA) {
        countAccepted();
        // One frame is outstanding at a time, so here the accepted count equals _sendIndex, and a
        // count below the total means _sendIndex is still a valid index.
        if (acceptedCount() == int(_frames.size()))
            finishWithSuccess(Messages::text(QStringLiteral("str_fsbqsjcg")));
        else
            sendNextFrame(settings.dingJianNextFramePauseMs);
        return;
    }
    finishWithError(Messages::text(QStringLiteral("str_fsbqsjsb")));
}

#include "moc_DingJianTransformLabelController.cpp"
