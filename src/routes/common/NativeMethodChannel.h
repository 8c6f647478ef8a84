#pragma once
// The cashier window's channel to the native host, here an in-process object with the
// host's method names. Outgoing calls go to the installed host; without one they end with
// the channel's "not implemented" error, which no caller waits for. Incoming calls
// (weights, recognition results, plug-in state) are handled by handleMethodCall(), which
// the host (or a test) calls.
#include "utils/Json.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

class NativeMethodChannel : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kChannelName = "FlutterNativeChannel";

    // The host side of an outgoing call: the answer, or none when the host does not
    // implement the method.
    struct HostAnswer {
        bool implemented = false;
        QVariant value;
    };
    using Host = std::function<HostAnswer(const QString& method, const QVariant& argument)>;
    using Callback = std::function<void(const QVariant& argument)>;

    // Result of an incoming call: null on success, else the error sent back to the host.
    struct CallResult {
        bool ok = true;
        QString error;
    };

    static NativeMethodChannel& getInstance();

    // Without a host, "startTextToSpeech" is spoken by the window's own engine and every
    // other method is not implemented (as on the Windows host, which has no scale).
    void setHost(Host host);
    bool hasHost() const { return bool(_host); }

    // A callback replaces the one before it; owner names who registered it.
    void seOnWeightInfoChangedCallback(Callback callback, const QObject* owner = nullptr)
    {
        _weightCallback = std::move(callback);
        _weightOwner = owner;
    }
    void setOnAiRecognitionCallback(Callback callback, const QObject* owner = nullptr)
    {
        _recognitionCallback = std::move(callback);
        _recognitionOwner = owner;
    }
    // Drops the callbacks owner registered, when they are still its own (a page that goes).
    void releaseCallbacks(const QObject* owner);

    QCoro::Task<std::optional<QString>> scaleClearZero();
    QCoro::Task<std::optional<QString>> scaleTare();
    QCoro::Task<std::optional<QString>> initAiSdk();
    // goods: "goodsCode", "goodsName", "unitPrice", "imageUrl"; sent as one JSON text.
    QCoro::Task<> syncGoodsAndLearn(Json goods);
    QCoro::Task<> startTextToSpeech(QString message);

    // Customer display: without a display host hand-overs send nothing and status questions
    // answer false. The host is the cashier's end of the display's socket; it never blocks.
    struct SubScreenHandler {
        std::function<void(const QString& method, const Json& message)> handOver;
        std::function<bool(const QString& method)> status;
    };
    void setSubScreenHandler(SubScreenHandler handler) { _subScreen = std::move(handler); }
    QCoro::Task<> sendSubScreenMessage(QString method, Json message = nullptr);
    QCoro::Task<bool> querySubScreenStatus(QString method);
    // The cart the display follows sends itself whole again: a display that joined late or
    // lost its place among the cart's changes asks for this through its host.
    void setSubScreenResync(std::function<void()> resync) { _subScreenResync = std::move(resync); }
    void resyncSubScreen() const;

    // A call from the host; handled at once, in the order they come.
    CallResult handleMethodCall(const QString& method, const QVariant& argument);

    // Native state written by the host's pushes; they are also written into the registered
    // NativeStateController, which the views follow.
    double weight() const { return _weight; }
    bool aiRecognitionOn() const { return _aiRecognitionOn; }
    // The preference "AI_SWITCH_FLAG", true when absent.
    bool aiSwitchFlag() const;

signals:
    // A host was installed or removed.
    void hostChanged(bool installed);
    void weightChanged(double weight);
    void aiRecognitionOnChanged(bool on);
    void aiSwitchFlagChanged(bool on);

private:
    NativeMethodChannel() = default;
    QCoro::Task<std::optional<QVariant>> invokeMethod(QString method, QVariant argument);

    Host _host;
    SubScreenHandler _subScreen;
    std::function<void()> _subScreenResync;
    Callback _weightCallback;
    Callback _recognitionCallback;
    const QObject* _weightOwner = nullptr;
    const QObject* _recognitionOwner = nullptr;
    double _weight = 0;
    bool _aiRecognitionOn = false;
};
