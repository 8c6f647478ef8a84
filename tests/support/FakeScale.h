#pragma once
// Stand-in for the price-computing scales in tests and in tools/demo_scale: a DaHua scale
// on loopback TCP and a DingJian scale on loopback UDP (answering each sender). It keeps
// every byte, decodes what it gets with its own code (goods records with PLU, price and name,
// fixed bytes and both PLU copies checked; DaHua hot-key and label lines; DingJian label
// frames with their header check, length and CRC, the objects joined), acknowledges only
// well-formed input and lists the rest as malformed.
// Faults on demand make it fall silent, answer wrongly, split or repeat acknowledgements,
// close, refuse, or never finish a connection's handshake.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <optional>
#include <vector>

class QTcpSocket;
class QUdpSocket;

class FakeScale : public QObject {
    Q_OBJECT
public:
    enum class Fault {
        None,
        Silent, // no reply after n records (n 0: silent from the start, also to the probe)
        WrongReplyAt, // record n gets a wrong reply (DaHua: no closing 3; DingJian: 0x41, a frame 0x00)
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

    // One DingJian label as its frames built it.
    struct DingJianLabel {
        int width = 0; // dots
        int height = 0;
        int frames = 0; // since the probe, hello frames included
        QList<int> itemCodes; // of the layout object, in order
        QByteArray layout; // its 208 data bytes
        QByteArray bitmap; // joined blocks
        QByteArray templateText; // unpacked; empty for 56 x 40
    };

    explicit FakeScale(QObject* parent = nullptr);
    ~FakeScale() override;

    // Listens for both brands; 0 picks free ports.
    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 daHuaPort = 0,
                quint16 dingJianGoodsPort = 0, quint16 dingJianLabelPort = 0);
    quint16 daHuaPort() const { return _daHuaPort; }
    quint16 dingJianGoodsPort() const;
    quint16 dingJianLabelPort() const;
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
    // DaHua hot-key lines (their decoded slots) and label lines, in order.
    QList<QStringList> hotKeyLines() const { return _hotKeyLines; }
    QList<QByteArray> labelLines() const { return _labelLines; }
    // Label texts by number, as decoded.
    QHash<int, QString> labelTexts() const { return _labelTexts; }
    // Good DingJian label frames, and the labels they completed.
    int labelFrames() const { return _labelFrames; }
    QList<DingJianLabel> dingJianLabels() const { return _labels; }
    // Replies sent so far (acknowledgements and answers to the probe).
    int repliesSent() const { return _replies; }

    // The scale's own decoders, for the tests that check single lines and records.
    static bool decodeDaHuaGoods(const QByteArray& line, Record* record);
    static bool decodeDingJianGoods(const QByteArray& datagram, Record* record);
    // A frame's command, object, block and data, its start byte, length, checks and CRC right.
    struct Frame {
        quint8 command = 0;
        quint8 object = 0;
        quint8 block = 0;
        QByteArray data;
    };
    static bool decodeFrame(const QByteArray& bytes, Frame* frame);
    // A label text line's text: GB2312 codes and 0000, or three-digit ASCII codes and 000.
    static std::optional<QString> decodeLabelText(const QString& codes);
    // GB2312 or GBK bytes to text with iconv; empty when they are not valid.
    static QString decodeCharset(const QByteArray& bytes, const char* charset);

signals:
    void recordReceived(const FakeScale::Record& record);
    void malformedReceived(const QByteArray& bytes);
    // One line for a log: a goods record, a hot-key line, a label line set or a label.
    void logLine(const QString& text);

private:
    void onDaHuaConnection();
    void onDaHuaBytes(QTcpSocket* socket);
    void onDaHuaLine(QTcpSocket* socket, const QByteArray& line);
    void ackDaHua(QTcpSocket* socket, bool wrong);
    void onDingJianDatagrams();
    bool onDaHuaHotKeyLine(const QByteArray& line);
    bool onDaHuaLabelLine(const QByteArray& line);
    void onLabelDatagrams();
    bool takeFrame(const Frame& frame);
    // The reply a well-formed record or frame gets under the fault (none: silent).
    std::optional<char> replyFor(char good, char wrong);
    void replyDingJian(const QHostAddress& to, quint16 port, char byte, bool fromStranger = false);
    void fillBacklog();
    void keep(const Record& record);
    void reject(const QByteArray& bytes);

    QTcpServer _server;
    QUdpSocket* _udp = nullptr;
    QUdpSocket* _labelUdp = nullptr;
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
    QList<QStringList> _hotKeyLines;
    QList<QByteArray> _labelLines;
    QHash<int, QString> _labelTexts;
    int _labelSetStart = -1;
    int _labelFrames = 0;
    DingJianLabel _label;
    QByteArray _template;
    QList<DingJianLabel> _labels;
    QHash<QTcpSocket*, QByteArray> _pending;
};
