#pragma once
// The UDP side of one DingJian transfer (goods or label frames): the socket on the local
// port, the probe, one message outstanding at a time with a reply time-out, and the closing.
// Replies count only from the scale's address (a broadcast address locks onto the first
// scale that answers) and only while a message is outstanding; any other datagram is logged
// and ignored. Destroying the link closes its socket at once.
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QTimer;
class QUdpSocket;

class DingJianUdpLink : public QObject {
    Q_OBJECT
public:
    std::function<void(const QString&)> successCallback;
    std::function<void(const QString&)> errorCallback;

    int acceptedCount() const { return _accepted; }
    bool isFinished() const { return _finished; }

protected:
    // failureKey: the text of a socket that cannot be opened or a message that cannot be sent.
    DingJianUdpLink(QString ipAddress, QString place, QString failureKey, QObject* parent);
    ~DingJianUdpLink() override;

    // Opens the socket and sends the probe to the goods port after the step pause; later
    // messages go to targetPort. False (and the failure reported) when the address is empty or
    // the socket cannot be opened.
    bool start(quint16 targetPort);
    // Sends one message after delayMs; its reply is then awaited at most the reply time-out.
    void sendAfter(const QByteArray& bytes, int delayMs, std::optional<quint16> port = std::nullopt);
    // Runs fn after delayMs unless the transfer ended meanwhile.
    void after(int delayMs, std::function<void()> fn);
    // The reply to the outstanding message; empty datagrams are passed on too.
    virtual void onReply(const QByteArray& datagram) = 0;

    void countAccepted() { ++_accepted; }
    // Each ends the transfer once: the callback runs at once, the socket closes a moment later.
    void finishWithSuccess(const QString& text);
    void finishWithError(const QString& text);

    static const QByteArray& probe();

private:
    void readPending();
    bool isFromScale(const QHostAddress& sender);
    void closeLater();

    QString _ipAddress;
    QString _place;
    QString _failureKey;
    QHostAddress _target;
    quint16 _targetPort = 0;
    bool _broadcast = false;
    bool _locked = false;
    QPointer<QUdpSocket> _socket;
    QTimer* _replyTimer = nullptr;
    bool _outstanding = false;
    bool _finished = false;
    int _accepted = 0;
};
