#pragma once
// The online orders of demo shop 101: mall orders (delivery, pick-up, dine-in, pack) and
// scan-to-order table orders from today and the days before, in every state, all read. While
// a terminal polls for unread orders a new one arrives at once and then every `every` seconds,
// in turn a mall delivery, a mall pick-up and a scan-to-order; "/demo/takeout/new" makes one
// on demand. A mall order left waiting longer than the acceptance time is not accepted in time.
// The till accepts or refuses a waiting order, hands over a pick-up, sends a delivery and
// completes it; a step already done answers success again, one the state forbids is refused.
// A completed or waiting order (or one whose refund failed) is refunded once, whole or by goods,
// to its paying channel or in cash; a failed refund is stopped to be paid out in cash.
#include "DemoReply.h"
#include "utils/Json.h"

#include <QDateTime>
#include <QHash>
#include <QMultiHash>
#include <QString>

#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

class DemoTakeOutOrders {
public:
    using Query = QMultiHash<QString, QString>;
    using Reply = DemoReply;
    using Now = std::function<QDateTime()>;

    static constexpr qint64 kShopId = 101;
    static constexpr qint64 kTimeOutMinutes = 15;
    static constexpr int kDefaultEverySeconds = 45;

    // catalogue: the demo goods; now: the server's clock (the system clock when empty).
    explicit DemoTakeOutOrders(const Json& catalogue, Now now = {});

    // Called with the order and the saved refund after each refund: stored value paid back
    // reaches the member.
    using Refunded = std::function<void(const Json& order, const Json& refund)>;
    void setOnRefunded(Refunded onRefunded) { _onRefunded = std::move(onRefunded); }
    // Called with the order when a failed refund is stopped and paid out in cash instead.
    using Stopped = std::function<void(const Json& order)>;
    void setOnStopped(Stopped onStopped) { _onStopped = std::move(onStopped); }

    // 0: mall orders wait for the cashier; 1: the server accepts them itself.
    void setReceipt(qint64 receipt) { _receipt = receipt; }
    // While on, the takeout settings are answered as a success without data, as a server
    // between deployments does.
    void setSettingsWithoutData(bool on) { _settingsWithoutData = on; }
    // Seconds between the orders that arrive while a terminal polls; 0 stops them.
    void setEverySeconds(int seconds) { _everySeconds = seconds; }

    // The answer to an online-order request of shop `shopId`; none for any other path.
    std::optional<Reply> answer(const QByteArray& method, const QString& path, const Query& query, const Json& body,
                                qint64 shopId);
    // A new unread order of that source (5 scan-to-order, 6 mall) and way of serving; its number.
    QString makeNewOrder(qint64 source, std::optional<qint64> sendType);
    // The orders as the server holds them, newest first.
    const Json& orders() const { return _orders; }

private:
    struct Seed;
    void addSeeds();
    Json makeOrder(const Seed& seed, const QDateTime& created);
    Json goodsLine(qint64 goodsId, double count, double discountPrice) const;
    void addAddOns(Json& lines, Json& main, const char* group, std::initializer_list<std::pair<qint64, double>> addOns);
    Json listPage(const Query& query, qint64 shopId);
    Json* findByNo(const QString& orderNo);
    Json* findById(qint64 id);
    // Mall orders waiting longer than the acceptance time are closed as not accepted.
    void expireWaiting();
    // While a terminal polls: the next of the orders that arrive by themselves, when due.
    void arriveWhenDue();
    QString nextOrderNo(const QDateTime& at);
    // Accept, refuse, pick-up, delivery and completion: each from one state to the next.
    Reply step(const QByteArray& method, const QString& path, const Query& query);
    // "OrderOffline/refund" of an online order: never above what was paid nor more of a line
    // than was ordered, once per order; a retried refund (the same body again) gets the first
    // one back. The refund is listed as its own order.
    Reply refund(Json& order, const Json& body);
    // Why the order cannot be refunded as the body asks; none when it can.
    static std::optional<QString> refundRefusal(const Json& order, const Json& body);
    // The returns booked on the order, oldest first, as its record lists them ("refundList").
    Json refundsOf(const QString& orderNo) const;
    // "OrderOffline/take-out-food-stop-refund-order": a failed refund stopped, the order refunded.
    Reply stopRefund(const Query& query);

    Json _goods;
    Now _now;
    Json _orders = Json::array();
    bool _settingsWithoutData = false;
    qint64 _receipt = 0;
    int _everySeconds = kDefaultEverySeconds;
    qint64 _nextId = 70001;
    int _nextSerial = 1;
    int _arrived = 0;
    QDateTime _lastArrival;
    // The body as sent -> the saved refund.
    QHash<QString, Json> _refunds;
    qint64 _nextLineId = 80001;
    Refunded _onRefunded;
    Stopped _onStopped;
};
