/*
 * Links the customer display with its host in both directions. Host calls enter at handleHostCall,
 * are checked there by method, and end as events on the bus or as a new locale; the display's own
 * questions leave through _transport and are awaited as coroutines. Both kinds of cart message
 * meet in _cart, and _wholeCartAsked keeps a run of unusable changes from asking for the whole
 * cart again and again.
 */
#include "routes/subscreen/common/NativeMethodChannelFroSubScreen.h"

#include "eventbus/EventManager.h"
#include "languagepack/Messages.h"
#include "models/subscreen/SubScreenMessage.h"
#include "routes/base/AwaitCallback.h"
#include "utils/JsonText.h"

#include <nlohmann/json.hpp>

NativeMethodChannelFroSubScreen& NativeMethodChannelFroSubScreen::getInstance()
{
    static NativeMethodChannelFroSubScreen instance;
    return instance;
}

// Clearing _initialized makes handleHostCall refuse calls, and the cart is forgotten, so a later
// host starts with nothing from the earlier one.
void NativeMethodChannelFroSubScreen::reset()
{
    _transport = {};
    _initialized = false;
    _cart.reset();
    _wholeCartAsked = false;
}

NativeMethodChannelFroSubScreen::CallResult NativeMethodChannelFroSubScreen::handleHostCall(const QString& method,
                                                                                            const Json& argument)
{
    if (!_initialized)
        return {false, QStringLiteral("no handler")};
    return platformCallHandler(method, argument);
}

NativeMethodChannelFroSubScreen::CallResult NativeMethodChannelFroSubScreen::platformCallHandler(const QString& method,
                                                                                                 const Json& argument)
{
    if (method == QLatin1String("dispatchCartChange"))
        return dispatchCartChange(argument);
    if (method == QLatin1String("setLanguage"))
        return setLanguage(argument);
    // An unknown method gets the default result, without an error text.
    if (method != QLatin1String("dispatchMessage"))
        return {};
    return dispatchMessage(argument);
}

NativeMethodChannelFroSubScreen::CallResult NativeMethodChannelFroSubScreen::dispatchMessage(const Json& argument)
{
    // The envelope comes as JSON text inside a string, whereas dispatchCartChange receives its
    // object directly.
    if (!argument.is_string())
        return {false, QStringLiteral("dispatchMessage: the argument is not a text")};
    std::optional<Json> json = rk::parse(argument.get<std::string>());
    if (!json || !json->is_object())
        return {false, QStringLiteral("dispatchMessage: the argument is not a JSON object")};
    // The payload moves out before the envelope is read: it may hold every line of the cart.
    Json message;
    if (const auto at = json->find("message"); at != json->end())
        message = std::move(*at);
    // Moving leaves the key behind, so it is erased and the envelope is read without it. The
    // payload is put back once the envelope has proved readable.
    json->erase("message");
    ReadError error;
    std::optional<SubScreenMessage> envelope = fromJson<SubScreenMessage>(*json, &error);
    if (!envelope)
        return {false, QStringLiteral("dispatchMessage: wrong kind at ") + QString::fromStdString(error.key)};
    envelope->message = std::move(message);
    // An envelope without a code is dropped without an error, like one whose code is not handled
    // below.
    if (!envelope->code)
        return {};
    EventManager& bus = EventManager::instance();
    switch (*envelope->code) {
    case SubScreenMessage::cartChanged:
        if (envelope->message.is_null())
            return {};
        // The parsed cart is thrown away: this is only a check. The JSON itself is kept and
        // posted, so fields that the model does not know survive.
        if (!fromJson<ShopCartOrderInfoMessage>(envelope->message, &error))
            return {false,
                    QStringLiteral("dispatchMessage: wrong kind at message.") + QString::fromStdString(error.key)};
        // The mirror copies the payload, so this must come before the post, which moves it away.
        _cart.replace(envelope->message);
        // The request counts as answered. This cart carries no line ids, though, so the next
        // change is refused and may ask again.
        _wholeCartAsked = false;
        bus.post(ShopCartOrderChangedEvent{std::move(envelope->message)});
        return {};
    case SubScreenMessage::settleChanged:
        if (envelope->message.is_null())
            return {};
        if (!fromJson<SettleInfoMessage>(envelope->message, &error))
            return {false,
                    QStringLiteral("dispatchMessage: wrong kind at message.") + QString::fromStdString(error.key)};
        bus.post(SettleInfoChangedEvent{std::move(envelope->message)});
        return {};
    // The event carries nothing; any payload is ignored.
    case SubScreenMessage::shopChanged: bus.post(ShopIdChangedEvent{}); return {};
    default: return {};
    }
}

NativeMethodChannelFroSubScreen::CallResult NativeMethodChannelFroSubScreen::dispatchCartChange(const Json& argument)
{
    const DisplayCartMirror::Result result = _cart.apply(argument);
    if (result.outcome == DisplayCartMirror::Outcome::applied) {
        _wholeCartAsked = false;
        // Listeners get the whole cart even when only one line changed, in the same event as for a
        // cart from dispatchMessage.
        EventManager::instance().post(ShopCartOrderChangedEvent{_cart.message()});
        return {};
    }
    // Asked once; the changes that come meanwhile are dropped until the whole cart is here.
    if (!std::exchange(_wholeCartAsked, true) && _transport)
        _transport(QStringLiteral("resyncCart"), nullptr, [](std::optional<Json>) {});
    // An empty error means the change merely came out of turn, which is not reported to the host
    // as a failure.
    if (result.error.isEmpty())
        return {};
    return {false, result.error};
}

NativeMethodChannelFroSubScreen::CallResult NativeMethodChannelFroSubScreen::setLanguage(const Json& argument)
{
    if (!argument.is_string())
        return {false, QStringLiteral("setLanguage: the argument is not a text")};
    const QString name = QString::fromStdString(argument.get<std::string>());
    const QLocale locale(name);
    // QLocale falls back to the C locale for a name it does not know, so C is taken as a failure:
    // "zh_CN" passes, and "C" itself is refused.
    if (locale.language() == QLocale::C)
        return {false, QStringLiteral("setLanguage: no language in ") + name};
    Messages::setLocale(locale);
    printLoggerMessage(QStringLiteral("客显屏语言 ::: ") + locale.name());
    return {};
}

// Turns the callback of _transport into something to await. Without a transport the answer is
// nullopt at once, which the callers below treat like an answer of the wrong kind.
QCoro::Task<std::optional<Json>> NativeMethodChannelFroSubScreen::invokeMethod(QString method, Json argument)
{
    if (!_transport)
        co_return std::nullopt;
    // The copy keeps the callable alive for this call even if reset() clears _transport during the
    // wait.
    Transport transport = _transport;
    std::function<void(std::function<void(std::optional<Json>)>)> start
        = [transport, method, argument](std::function<void(std::optional<Json>)> done) {
              transport(method, argument, std::move(done));
          };
    co_return co_await awaitCallback<std::optional<Json>>(std::move(start));
}

QCoro::Task<QString> NativeMethodChannelFroSubScreen::getAccessToken()
{
    const std::optional<Json> result = co_await invokeMethod(QStringLiteral("getAccessToken"), nullptr);
    // No answer and an answer that is not text both become an empty string, so callers cannot tell
    // them apart.
    co_return result && result->is_string() ? QString::fromStdString(result->get<std::string>()) : QString();
}

QCoro::Task<QString> NativeMethodChannelFroSubScreen::getCurrentShopId()
{
    const std::optional<Json> result = co_await invokeMethod(QStringLiteral("getCurrentShopId"), nullptr);
    if (result && result->is_string())
        co_return QString::fromStdString(result->get<std::string>());
    // The host may send the id as a number: 1024 becomes "1024". Anything other than text or an
    // integer gives an empty string.
    if (result && result->is_number_integer())
        co_return QString::number(result->get<qint64>());
    co_return QString();
}

QCoro::Task<qint64> NativeMethodChannelFroSubScreen::subScreenUiDirection()
{
    const std::optional<Json> result = co_await invokeMethod(QStringLiteral("subScreenUiDirection"), nullptr);
    // Zero also stands for a missing or non-integer answer.
    co_return result && result->is_number_integer() ? result->get<qint64>() : 0;
}

QCoro::Task<QString> NativeMethodChannelFroSubScreen::getVideoProxyUrl(QString url)
{
    // This method takes its argument as an object with a url field, not as bare text.
    Json argument = Json::object();
    argument["url"] = url.toStdString();
    const std::optional<Json> result = co_await invokeMethod(QStringLiteral("getVideoProxyUrl"), argument);
    co_return result && result->is_string() ? QString::fromStdString(result->get<std::string>()) : QString();
}

void NativeMethodChannelFroSubScreen::printLoggerMessage(const QString& line)
{
    // Sent without waiting for an answer; with no transport the line is dropped.
    if (_transport)
        _transport(QStringLiteral("printLoggerMessage"), Json(line.toStdString()), [](std::optional<Json>) {});
}

#include "moc_NativeMethodChannelFroSubScreen.cpp"
