/*
 * Connects the method channel to a host process over a local socket. start() wires the signals and
 * begins connecting; install() then gives the channel a function that writes each outgoing call as
 * one JSON line, and remove() takes it back when the connection ends. Lines from the host go
 * through take(), which only logs answers and passes pushes to handleMethodCall(). toJson() and
 * toVariant() translate the arguments between the two sides.
 */
#include "routes/common/NativeHostLink.h"

#include "common/JsonLineChannel.h"
#include "routes/common/NativeMethodChannel.h"
#include "utils/MLog.h"

#include <QDir>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

namespace {
const QString kNativeHostLinkPlace = QStringLiteral("NativeHostLink");
}

NativeHostLink::NativeHostLink(QObject* parent) : QObject(parent) { }

NativeHostLink::~NativeHostLink()
{
    // The channel is a singleton that outlives this link. The check keeps a link that never
    // connected from clearing a host set by someone else.
    if (_installed)
        NativeMethodChannel::getInstance().setHost(nullptr);
}

QString NativeHostLink::socketPath()
{
    // Qt hands out the runtime folder only when it belongs to this user alone.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("korvane-native-host"));
}

void NativeHostLink::start(const QString& path)
{
    // An empty path means there is no runtime folder. A second call returns here because _socket
    // stays set, so one link makes one connection attempt.
    if (path.isEmpty() || _socket)
        return;
    _socket = new QLocalSocket(this);
    _lines = new JsonLineChannel(_socket, this);
    _lines->setOnObject([this](Json object) { take(object); });
    _lines->setOnRefused(
        [](const QString& why) { MLog::d(kNativeHostLinkPlace, QStringLiteral("line refused"), why); });
    // The signals are wired before connectToServer(), since a local connection may complete inside
    // that call and install() would then be missed.
    connect(_socket, &QLocalSocket::connected, this, &NativeHostLink::install);
    connect(_socket, &QLocalSocket::disconnected, this, &NativeHostLink::remove);
    connect(_socket, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError) {
        // No host at start is the usual case; a host lost later also ends here.
        if (_installed)
            remove();
    });
    _socket->connectToServer(path);
}

void NativeHostLink::install()
{
    _installed = true;
    // The channel keeps this function, so it holds a guarded pointer: once the link is gone, a
    // call ends as not implemented instead of reaching a dead object.
    QPointer<NativeHostLink> self(this);
    NativeMethodChannel::getInstance().setHost([self](const QString& method, const QVariant& argument) {
        NativeMethodChannel::HostAnswer answer;
        if (!self || !self->_lines)
            return answer;
        // Here implemented means only that the line was sent. The value stays invalid because
        // nobody waits for the reply, so scaleTare() and its siblings yield nothing through this
        // host even when the send succeeds.
        answer.implemented = self->_lines->send(Json{{"method", method.toStdString()}, {"argument", toJson(argument)}});
        return answer;
    });
    MLog::d(kNativeHostLinkPlace, QStringLiteral("host installed"), _socket->fullServerName());
    emit hostInstalled();
}

void NativeHostLink::remove()
{
    // One lost connection can raise both errorOccurred and disconnected. The first clears
    // _installed and the second stops here, so the removal is announced once.
    if (!_installed)
        return;
    _installed = false;
    NativeMethodChannel& channel = NativeMethodChannel::getInstance();
    channel.setHost(nullptr);
    // Recognition ends as when the host's plug-in is missing.
    channel.handleMethodCall(QStringLiteral("sdkPluginNotInstall"), QVariant());
    MLog::d(kNativeHostLinkPlace, QStringLiteral("host removed"), QString());
    emit hostRemoved();
}

void NativeHostLink::take(const Json& object)
{
    const auto method = object.find("method");
    if (method == object.end() || !method->is_string()) {
        MLog::d(kNativeHostLinkPlace, QStringLiteral("line without a method dropped"), QString());
        return;
    }
    const QString name = QString::fromStdString(method->get<std::string>());
    // Answers carry the method name too. Without this check, the reply to a call would be handled
    // as a push of the same name; a null result also counts as an answer.
    if (object.contains("result")) {
        MLog::d(kNativeHostLinkPlace, QStringLiteral("answer"), name);
        return;
    }
    const auto argument = object.find("argument");
    // A missing argument and a JSON null both reach the channel as an invalid QVariant.
    const QVariant value = argument == object.end() ? QVariant() : toVariant(*argument);
    const NativeMethodChannel::CallResult result = NativeMethodChannel::getInstance().handleMethodCall(name, value);
    if (!result.ok)
        MLog::d(kNativeHostLinkPlace, name, result.error);
}

Json NativeHostLink::toJson(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType: return nullptr;
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return value.toLongLong();
    case QMetaType::Double: return value.toDouble();
    // Maps and lists are converted recursively, so nested values keep their JSON types.
    case QMetaType::QVariantMap: {
        Json out = Json::object();
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            out[it.key().toStdString()] = toJson(it.value());
        return out;
    }
    case QMetaType::QVariantList: {
        Json out = Json::array();
        for (const QVariant& item : value.toList())
            out.push_back(toJson(item));
        return out;
    }
    // Strings take this path, and so does any type not listed above, in whatever text form
    // QVariant gives it.
    default: return value.toString().toStdString();
    }
}

QVariant NativeHostLink::toVariant(const Json& value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_boolean())
        return value.get<bool>();
    // Integers are tested first because is_number() also accepts them: 3 becomes a qint64, while
    // 3.5 falls through to double.
    if (value.is_number_integer())
        return QVariant::fromValue(value.get<qint64>());
    if (value.is_number())
        return value.get<double>();
    // Objects and arrays arrive as their JSON text rather than as maps or lists, so toVariant()
    // does not reverse toJson() for them.
    return QString::fromStdString(value.dump());
}

#include "moc_NativeHostLink.cpp"
