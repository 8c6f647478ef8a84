#pragma once
// The TCP link to one DaHua scale, shared by the goods, hot-key and label transfers. A
// transfer installs its callbacks as the link's owner, connects, then writes one line at a
// time; the scale acknowledges each line with bytes ending in 13 10 3. The bytes received
// since the last write are joined, so an acknowledgement split over two reads counts once.
// Every failure closes the link and reports one user text through errorCallback.
#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QTcpSocket;
class QTimer;

class DaHuaEsBalanceConnectController : public QObject {
    Q_OBJECT
public:
    static DaHuaEsBalanceConnectController& instance();

    // Run once per acknowledged line.
    std::function<void()> ackCallback;
    std::function<void(const QString&)> errorCallback;
    // The scale ended the stream; the transfer decides whether that is a failure.
    std::function<void()> doneCallback;

    // Makes owner the one whose callbacks are installed; release by another owner does nothing.
    void takeOver(const QObject* owner);
    // Closes the link and drops the callbacks when owner still holds the link.
    void release(const QObject* owner);

    // True once the link is open and listening; failures are reported through errorCallback.
    QCoro::Task<bool> connect(QString ipAddress);
    // Writes one line after a short pause; its acknowledgement is then awaited at most
    // the reply time-out. Failures are reported through errorCallback.
    void sendData(const QString& line);
    void closeConnect();
    bool isOpen() const;

private:
    explicit DaHuaEsBalanceConnectController(QObject* parent = nullptr);

    void _onReceivedMsg(const QByteArray& chunk);
    void _onDone();
    void _onError();
    void writeLine(const QByteArray& bytes, quint64 session);
    void onLineWritten(quint64 session);
    void checkAcknowledgement();
    void fail(const QString& key);

    QPointer<QTcpSocket> _socket;
    QTimer* _ackTimer = nullptr;
    QByteArray _received;
    const QObject* _owner = nullptr;
    // Counts connections and closings, so a pause that outlives its link does nothing.
    quint64 _session = 0;
    bool _writing = false;
    bool _awaitingAck = false;
};
