#pragma once
// Stand-in for the price-computing scales in tests and in tools/demo_scale: a DaHua scale
// on loopback TCP and a DingJian scale on loopback UDP (answering each sender). It keeps
// every byte, decodes what it gets with its own code (PLU, price, name; fixed bytes and both
// PLU copies checked), acknowledges only well-formed input and lists the rest as malformed.
// Faults on demand make it fall silent, answer wrongly, split or repeat acknowledgements,
// close, refuse, or never finish a connection's handshake.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <vector>

class QTcpSocket;
class QUdpSocket;

class FakeScale : public QObject {
    Q_OBJECT
public:
    enum class Fault {
        None,
        Silent, // no reply after n records (n 0: silent from the start, also to the probe)
        WrongReplyAt, // record n gets a wrong reply (DaHua: no closing 3; DingJian: 0x41)
        SplitAck, // each DaHua acknowledgement in two writes: "OK" 13 10, then 3
        DuplicateAck, // each acknowledgement twice
        CloseAfter, // DaHua: the connection closes after acknowledging record n
        Refuse, // DaHua: nothing listens
        NoHandshake, // DaHua: accepting paused with the backlog full, so a connection never completes
        StrangerReply, // DingJian: record replies come from 127.0.0.2 instead of the scale
    };

    struct Record {
        QString kind; // "DaHua" or "DingJian"
        QString plu; // as sent: 0005 (DaHua), 00000005 (DingJian)
        QString price; // 3.00
        QString name;
        QByteArray raw;
    };

    explicit FakeScale(QObject* parent = nullptr);
    ~FakeScale() override;

    // Listens for both brands; 0 picks free ports.
    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 daHuaPort = 0,
                quint16 dingJianGoodsPort = 0);
    quint16 daHuaPort() const { return _daHuaPort; }
    quint16 dingJianGoodsPort() const;
    QString lastError() const { return _error; }

    void setFault(Fault fault, int n = 0);

    QList<Record> records() const { return _records; }
    QList<QByteArray> malformed() const { return _malformed; }
    // Every byte the DaHua side received, in order, and each DingJian datagram.
    QByteArray daHuaBytes() const { return _daHuaBytes; }
    QList<QByteArray> dingJianDatagrams() const { return _datagrams; }
    int daHuaConnections() const { return _connections; }
    // DaHua connections still open.
    int openConnections() const;
    // Replies sent so far (acknowledgements and answers to the probe).
    int repliesSent() const { return _replies; }

    // The scale's own decoders, for the tests that check single lines and records.
    static bool decodeDaHuaGoods(const QByteArray& line, Record* record);
    static bool decodeDingJianGoods(const QByteArray& datagram, Record* record);

signals:
    void recordReceived(const FakeScale::Record& record);
    void malformedReceived(const QByteArray& bytes);

private:
    void onDaHuaConnection();
    void onDaHuaBytes(QTcpSocket* socket);
    void onDaHuaLine(QTcpSocket* socket, const QByteArray& line);
    void ackDaHua(QTcpSocket* socket, bool wrong);
    void onDingJianDatagrams();
    void replyDingJian(const QHostAddress& to, quint16 port, char byte, bool fromStranger = false);
    void fillBacklog();
    bool silentNow() const;
    void keep(const Record& record);
    void reject(const QByteArray& bytes);

    QTcpServer _server;
    QUdpSocket* _udp = nullptr;
    QUdpSocket* _stranger = nullptr;
    QHostAddress _address;
    quint16 _daHuaPort = 0;
    Fault _fault = Fault::None;
    int _n = 0;
    int _count = 0;
    int _replies = 0;
    int _connections = 0;
    QString _error;
    QList<Record> _records;
    QList<QByteArray> _malformed;
    QByteArray _daHuaBytes;
    QList<QByteArray> _datagrams;
    std::vector<QTcpSocket*> _fillers;
    QHash<QTcpSocket*, QByteArray> _pending;
};
