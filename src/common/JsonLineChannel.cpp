/*
 * Cuts a byte stream into lines and turns each into a JSON object, and writes objects out the same
 * way. Arriving bytes gather in _partial until their newline comes; the finished line is then
 * parsed and passed to the object handler, or its reason to the refusal handler. _skipping carries
 * an overlong line across reads.
 */
#include "common/JsonLineChannel.h"

#include "utils/JsonText.h"

#include <QIODevice>

#include <utility>

#include <nlohmann/json.hpp>

JsonLineChannel::JsonLineChannel(QIODevice* device, QObject* parent) : QObject(parent), _device(device)
{
    if (device)
        connect(device, &QIODevice::readyRead, this, &JsonLineChannel::readAvailable);
}

QByteArray JsonLineChannel::encodeLine(const Json& object)
{
    // A compact dump never holds a raw newline: inside strings it is written as \n.
    QByteArray line = QByteArray::fromStdString(rk::dump(object));
    line.append('\n');
    return line;
}

// The cap is tested before the write, so one line may overshoot it: with 15 MB queued under a 16
// MB cap, a 3 MB line is still accepted.
bool JsonLineChannel::send(const Json& object)
{
    if (!_device || !_device->isOpen() || overQueueCap())
        return false;
    const QByteArray line = encodeLine(object);
    return _device->write(line) == line.size();
}

qint64 JsonLineChannel::queuedBytes() const
{
    return _device ? _device->bytesToWrite() : 0;
}

void JsonLineChannel::readAvailable()
{
    // The device may be closed by a handler; the guard ends the loop then.
    QPointer<JsonLineChannel> self(this);
    // Handlers run inside this loop and may delete the channel, so self is tested before any
    // member is touched.
    while (self && _device && _device->bytesAvailable() > 0) {
        const QByteArray chunk = _device->read(64 * 1024);
        if (chunk.isEmpty())
            break;
        qsizetype from = 0;
        while (self && from < chunk.size()) {
            const qsizetype end = chunk.indexOf('\n', from);
            const qsizetype stop = end < 0 ? chunk.size() : end;
            if (!_skipping) {
                // A line may span chunks: after {"a": and then 1} with a newline, the object is
                // delivered on the second read. The newline isn't counted, so a line of exactly
                // the cap passes.
                _partial.append(chunk.constData() + from, stop - from);
                if (_partial.size() > _maxLineBytes) {
                    _partial.clear();
                    _partial.squeeze();
                    _skipping = true;
                    refuse(QStringLiteral("line longer than %1 bytes skipped").arg(_maxLineBytes));
                }
            }
            if (end < 0)
                break;
            from = end + 1;
            if (_skipping) {
                // This newline ends the overlong line, so normal reading resumes with the byte
                // after it.
                _skipping = false;
                continue;
            }
            const QByteArray line = std::exchange(_partial, QByteArray());
            takeLine(line);
        }
    }
}

void JsonLineChannel::takeLine(const QByteArray& line)
{
    // Blank lines are passed over without a report.
    if (line.trimmed().isEmpty())
        return;
    rk::ParseFailure why = rk::ParseFailure::None;
    std::optional<Json> json = rk::parse(line, &why);
    if (!json) {
        refuse(QStringLiteral("unreadable line dropped: ") + rk::failureText(why));
        return;
    }
    if (!json->is_object()) {
        refuse(QStringLiteral("line dropped: not a JSON object"));
        return;
    }
    if (_onObject)
        _onObject(std::move(*json));
}

void JsonLineChannel::refuse(const QString& why)
{
    if (_onRefused)
        _onRefused(why);
}

#include "moc_JsonLineChannel.cpp"
