/*
 * Routes calls between the cashier window and the native host. Outgoing methods go through
 * invokeMethod(), which asks the installed host or, for speech without one, the window's own
 * engine. Incoming calls enter at handleMethodCall(), which checks the argument, stores the new
 * state, copies it to the current NativeStateController, then emits a signal and runs the
 * registered callback where there is one. The customer display has its own handlers and does not
 * pass through the host.
 */
#include "routes/common/NativeMethodChannel.h"

#include "common/DetachedTask.h"
#include "routes/common/NativeStateController.h"
#include "routes/common/speech/SpeechTtsManager.h"
#include "utils/MLog.h"
#include "utils/SpUtil.h"

#include <cmath>

namespace {
const QString kNativeMethodChannelPlace = QStringLiteral("NativeMethodChannel");

// Keeps a missing argument apart from an empty text in the log.
QString describe(const QVariant& value)
{
    return value.isValid() ? value.toString() : QStringLiteral("null");
}
} // namespace

NativeMethodChannel& NativeMethodChannel::getInstance()
{
    static NativeMethodChannel instance;
    return instance;
}

bool NativeMethodChannel::aiSwitchFlag() const
{
    // Read from the preferences on each call; the channel keeps no copy of this flag.
    return SpUtil::getBool(PrefKeys::aiSwitchFlag, true).value_or(true);
}

void NativeMethodChannel::releaseCallbacks(const QObject* owner)
{
    // Callbacks registered without an owner have a null owner, so a null argument would otherwise
    // match and drop them.
    if (!owner)
        return;
    // A page may be released after its successor has registered. The owner comparison leaves the
    // newer callback in place.
    if (_weightOwner == owner) {
        _weightCallback = nullptr;
        _weightOwner = nullptr;
    }
    if (_recognitionOwner == owner) {
        _recognitionCallback = nullptr;
        _recognitionOwner = nullptr;
    }
}

void NativeMethodChannel::setHost(Host host)
{
    // Only a change between having a host and having none is announced; replacing one host with
    // another emits nothing.
    const bool had = bool(_host);
    _host = std::move(host);
    if (had != bool(_host))
        emit hostChanged(bool(_host));
}

QCoro::Task<std::optional<QVariant>> NativeMethodChannel::invokeMethod(QString method, QVariant argument)
{
    HostAnswer answer;
    if (_host) {
        // An installed host gets every method, speech included. If it declines, the window's
        // engine is not tried.
        answer = _host(method, argument);
    } else if (method == QLatin1String("startTextToSpeech")) {
        // The host's own announcements skip the voice switch.
        answer.implemented = true;
        // Speech runs detached, so the caller resumes without waiting for the message to be
        // spoken.
        startDetached(
            SpeechTtsManager::_getInstance().speak(argument.toMap().value(QStringLiteral("message")).toString()),
            nullptr, QStringLiteral("speak"));
    }
    if (!answer.implemented) {
        MLog::d(kNativeMethodChannelPlace, method, QStringLiteral("not implemented by the host"));
        co_return std::nullopt;
    }
    co_return answer.value;
}

QCoro::Task<std::optional<QString>> NativeMethodChannel::scaleClearZero()
{
    const auto answer = co_await invokeMethod(QStringLiteral("scaleClearZero"), {});
    // Nothing comes back in two cases: the method was not implemented, or it was but gave no
    // value. A valid value is turned into text, so a number 5 becomes "5".
    co_return answer && answer->isValid() ? std::optional<QString>(answer->toString()) : std::nullopt;
}

QCoro::Task<std::optional<QString>> NativeMethodChannel::scaleTare()
{
    const auto answer = co_await invokeMethod(QStringLiteral("scaleTare"), {});
    co_return answer && answer->isValid() ? std::optional<QString>(answer->toString()) : std::nullopt;
}

QCoro::Task<std::optional<QString>> NativeMethodChannel::initAiSdk()
{
    const auto answer = co_await invokeMethod(QStringLiteral("initAiSdk"), {});
    co_return answer && answer->isValid() ? std::optional<QString>(answer->toString()) : std::nullopt;
}

QCoro::Task<> NativeMethodChannel::syncGoodsAndLearn(Json goods)
{
    // The goods travel as one string holding JSON, not as a structured argument, so the receiver
    // has to parse it.
    co_await invokeMethod(QStringLiteral("syncGoodsAndLearn"), QString::fromStdString(goods.dump()));
}

QCoro::Task<> NativeMethodChannel::startTextToSpeech(QString message)
{
    QVariantMap argument;
    // invokeMethod() reads this same "message" key when it speaks without a host; the two must
    // stay in step.
    argument.insert(QString::fromLatin1("message"), message);
    co_await invokeMethod(QString::fromLatin1("startTextToSpeech"), argument);
}

QCoro::Task<> NativeMethodChannel::sendSubScreenMessage(QString method, Json message)
{
    MLog::d(kNativeMethodChannelPlace, QStringLiteral("sub screen"), method);
    // Without a handler the message is dropped after the log line, and the task still completes
    // normally.
    if (_subScreen.handOver)
        _subScreen.handOver(method, message);
    co_return;
}

void NativeMethodChannel::resyncSubScreen() const
{
    // A copy: the cart it reaches may hand the channel a new callback while it runs.
    if (const std::function<void()> resync = _subScreenResync)
        resync();
}

QCoro::Task<bool> NativeMethodChannel::querySubScreenStatus(QString method)
{
    MLog::d(kNativeMethodChannelPlace, QStringLiteral("sub screen status"), method);
    co_return _subScreen.status ? _subScreen.status(method) : false;
}

NativeMethodChannel::CallResult NativeMethodChannel::handleMethodCall(const QString& method, const QVariant& argument)
{
    MLog::d(kNativeMethodChannelPlace, method, describe(argument));
    if (method == QLatin1String("onWeightInfoChanged")) {
        bool ok = false;
        // Weights are parsed from text, so both a number and a padded string such as " 1.25 " give
        // 1.25. A refused reading returns before anything is stored, leaving the last weight in
        // force.
        const double weight = argument.toString().trimmed().toDouble(&ok);
        // Qt reads "nan" and "inf" as numbers; neither is a weight a cart line can take.
        if (!argument.isValid() || !ok || !std::isfinite(weight))
            return {false, QStringLiteral("weight is not a number")};
        _weight = weight;
        // The controller may not be registered yet, hence the null check. It signals only when the
        // weight differs, while this channel signals for each accepted reading, repeats included.
        if (NativeStateController* state = NativeStateController::current())
            state->setWeight(weight);
        emit weightChanged(weight);
        if (_weightCallback)
            _weightCallback(argument);
    } else if (method == QLatin1String("onAiRecognitionResult")) {
        if (_recognitionCallback)
            _recognitionCallback(argument);
    } else if (method == QLatin1String("AiSwitchFlag")) {
        // Only a text is accepted: a boolean true is refused, and any text other than exactly
        // "true", such as "TRUE", switches the flag off.
        if (argument.typeId() != QMetaType::QString)
            return {false, QStringLiteral("switch flag is not a text")};
        const bool on = argument.toString() == QLatin1String("true");
        SpUtil::putBool(PrefKeys::aiSwitchFlag, on);
        if (NativeStateController* state = NativeStateController::current())
            state->setAiSwitchFlag(on);
        emit aiSwitchFlagChanged(on);
    } else if (method == QLatin1String("sdkPluginNotInstall") || method == QLatin1String("pluginMustUpgrade")) {
        // Both plug-in states only switch recognition off. The signal goes out even if it was off
        // already, and NativeHostLink sends the first of them itself when its host disappears.
        _aiRecognitionOn = false;
        if (NativeStateController* state = NativeStateController::current())
            state->setAiRecognitionOn(false);
        emit aiRecognitionOnChanged(false);
    }
    // "sendUmengDeviceToken", "sendUmengPushMessage" and any other method: nothing.
    return {};
}

#include "moc_NativeMethodChannel.cpp"
