#pragma once
// One JSON object per line over a local socket (or any QIODevice): the customer display's
// channel and the native host's both speak it. Each line is read with rk::parse, so its
// nesting limit holds; a line longer than the cap is skipped without being kept in memory,
// and a line that is not a JSON object is dropped. Both are reported, never fatal: the next
// line is read as usual. Writes are queued on the device and never awaited; a peer that
// stops reading shows as a queue over its cap.
#include "utils/Json.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QIODevice;

class JsonLineChannel : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxLineBytes = qint64(16) * 1024 * 1024;
    static constexpr qint64 kMaxQueuedBytes = qint64(16) * 1024 * 1024;

    using ObjectHandler = std::function<void(Json object)>;
    using RefusedHandler = std::function<void(const QString& why)>;

    // Reads the device from now on; the device stays the caller's.
    explicit JsonLineChannel(QIODevice* device, QObject* parent = nullptr);

    void setOnObject(ObjectHandler handler) { _onObject = std::move(handler); }
    // A skipped or dropped line: why, for the log (never the line itself).
    void setOnRefused(RefusedHandler handler) { _onRefused = std::move(handler); }
    void setMaxLineBytes(qint64 bytes) { _maxLineBytes = bytes; }
    void setMaxQueuedBytes(qint64 bytes) { _maxQueuedBytes = bytes; }

    // Queues the object as one line. False, and nothing queued, when the device is gone or
    // closed, or when the peer has left more than the queue cap unread.
    bool send(const Json& object);
    // Bytes written but not yet taken by the peer.
    qint64 queuedBytes() const;
    bool overQueueCap() const { return queuedBytes() > _maxQueuedBytes; }

    // Reads what the device holds now; called by itself on readyRead.
    void readAvailable();

    // One line's text as it goes on the wire, newline included.
    static QByteArray encodeLine(const Json& object);

private:
    void takeLine(const QByteArray& line);
    void refuse(const QString& why);

    QPointer<QIODevice> _device;
    QByteArray _partial;
    bool _skipping = false; // inside a line over the cap, until its newline
    qint64 _maxLineBytes = kMaxLineBytes;
    qint64 _maxQueuedBytes = kMaxQueuedBytes;
    ObjectHandler _onObject;
    RefusedHandler _onRefused;
};
