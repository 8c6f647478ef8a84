#pragma once
// The customer display's channel "sub_screen_method_channel" to its host (the cashier
// process, over the local socket). Incoming: "dispatchMessage" with a display envelope,
// turned into an event on this process's bus, and "dispatchCartChange" with a cart's change
// or the whole cart, kept here and posted as the whole cart (901); a change out of turn asks
// the host for the whole cart with "resyncCart"; "setLanguage" with the till's locale name
// ("ms_MY"), which the display's texts follow. Outgoing: the five calls to the host, each
// answered once, in the order made; a missing answer reads as empty text or 0.
#include "routes/subscreen/common/DisplayCartMirror.h"
#include "utils/Json.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class NativeMethodChannelFroSubScreen : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kChannelName = "sub_screen_method_channel";

    // Sends one call to the host; `answer` runs once with the result (none when the host
    // gave none). A transport that never answers leaves the call waiting.
    using Answer = std::function<void(std::optional<Json> result)>;
    using Transport = std::function<void(const QString& method, const Json& argument, Answer answer)>;

    // The reply to one host call: null on success, else the error text.
    struct CallResult {
        bool ok = true;
        QString error;
    };

    static NativeMethodChannelFroSubScreen& getInstance();

    void setTransport(Transport transport) { _transport = std::move(transport); }
    // Registers the incoming handler; calls before it find none.
    void init() { _initialized = true; }
    bool isInitialized() const { return _initialized; }
    // Forgets the handler and the transport (tests).
    void reset();

    // A call from the host. Before init(): the error "no handler".
    CallResult handleHostCall(const QString& method, const Json& argument);
    // "dispatchMessage": the argument must be a JSON text of an object whose fields have
    // their kinds; unknown codes and 901/902 without "message" post nothing and succeed.
    CallResult platformCallHandler(const QString& method, const Json& argument);

    // The cart payload last received (a ShopCartOrderInfoMessage object), for a page that
    // starts after it came; null before any.
    const Json& currentCart() const { return _cart.message(); }

    QCoro::Task<QString> getAccessToken();
    QCoro::Task<QString> getCurrentShopId();
    // 0 landscape, other values portrait; 0 when the host answers nothing usable.
    QCoro::Task<qint64> subScreenUiDirection();
    QCoro::Task<QString> getVideoProxyUrl(QString url);
    // Not awaited; a failed call is ignored. Lines carry no secret or phone number.
    void printLoggerMessage(const QString& line);

private:
    NativeMethodChannelFroSubScreen() = default;
    QCoro::Task<std::optional<Json>> invokeMethod(QString method, Json argument);
    CallResult dispatchMessage(const Json& argument);
    CallResult dispatchCartChange(const Json& argument);
    CallResult setLanguage(const Json& argument);

    Transport _transport;
    bool _initialized = false;
    DisplayCartMirror _cart;
    bool _wholeCartAsked = false;
};
