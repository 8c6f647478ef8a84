#pragma once
// The demo merchant back office: answers the terminal's requests from a data file and keeps
// what the terminal posts (bindings, shifts, current shops) in memory until it stops.
#include "DemoReply.h"
#include "DemoShiftFigures.h"
#include "DemoAccounts.h"
#include "DemoAdverts.h"
#include "DemoCallNumbers.h"
#include "DemoCardRefunds.h"
#include "DemoMembers.h"
#include "DemoNewShops.h"
#include "DemoOrderHistory.h"
#include "DemoPayOrders.h"
#include "DemoDeposits.h"
#include "DemoProfiles.h"
#include "DemoStockRecords.h"
#include "DemoTakeOutOrders.h"
#include "DemoTableOperations.h"
#include "DemoTables.h"
#include "utils/Json.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QMultiHash>
#include <QSet>
#include <QString>

#include <initializer_list>
#include <optional>

#include <nlohmann/json.hpp>

class QHttpServerRequest;
class QUrlQuery;
class QHttpServerResponder;

class DemoBackOffice : public QAbstractHttpServer {
public:
    using Reply = DemoReply;

    // data: the merchant (account, shops, invitations, release, goods catalogue, fixed answers).
    explicit DemoBackOffice(Json data, QObject* parent = nullptr);

    // A repeated query parameter keeps every value.
    using Query = QMultiHash<QString, QString>;

    // A request's query as a server reads it: "+" is a space, "%2B" a plus.
    static Query queryOf(const QUrlQuery& query);

    // One request, by method, path below "/prod-api/", query and body; public for checks. A
    // time the query names that does not read is refused with a message.
    Reply answer(const QByteArray& method, const QString& path, const Query& query, const Json& body,
                 const QByteArray& authorization);
    // Registered accounts and SMS codes (tests read the codes through its printer).
    DemoAccounts& accounts() { return _accounts; }
    // The shop's online orders (scripts/run sets how they arrive).
    DemoTakeOutOrders& takeOut() { return _takeOut; }
    // The returns saved from the till's refund posts (by "macNo|createTime|..."), for checks.
    const QHash<QString, Json>& savedRefunds() const { return _cardRefunds.refunds(); }
    // Every login given so far expires, as a session timing out on the server.
    void expireLogins() { _tokens.clear(); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;
    // "upload": a multipart form, which the JSON road does not read; only a logged-in till uploads.
    void answerUpload(const QHttpServerRequest& request, QTcpSocket* socket, QHttpServerResponder& responder);

private:
    Reply route(const QByteArray& method, const QString& path, const Query& query, const Json& body,
                const QByteArray& authorization);
    static Json ok(const Json& data = nullptr);
    static Reply fail(int code, const QString& message);
    Json shopsOfAccount() const;
    Json findShop(qint64 shopId) const;
    // The personal data and new shops of the account logged in: userId, phone and name.
    std::optional<Reply> ownDataAnswer(const QByteArray& method, const QString& path, const Json& body, qint64 userId,
                                       const std::string& phone, const Json& name);
    // The shop a request is for: its "shopId" (query, then body), else the terminal's current shop.
    qint64 shopOfRequest(const Query& query, const Json& body) const;
    // The goods catalogue: the category tree and one page of goods for a query.
    Json categoryTree() const;
    // The category list of the pickers: every level flat, in tree order, as one page.
    Json categoryPage() const;
    Json goodsPage(const Query& query) const;
    // Goods registered at the till stay in the catalogue until the server stops.
    Reply saveGoods(const Json& body);
    // Stock of the goods with that barcode in every shop, with the shops' names.
    Json inventoryOf(const QString& barcode) const;
    Json combinationParts(qint64 goodsId) const;
    Json findGoods(qint64 goodsId) const;
    // Multi-size goods share a "specFamily": each size is its own goods with its "specIds".
    Json specStructure(const Query& query) const;
    Json goodsBySpec(const Query& query) const;
    Json specFamilyOf(const Json& goods) const;
    // Discount authorisation by another user and the server's number plates.
    std::optional<Reply> settlementAnswer(const QByteArray& method, const QString& path, const Json& body);
    // "OrderOffline/save": the body saved as an order with its own id, number and points, its
    // goods taken from the stock. The same body again (a retried save) gets the first order
    // back, booked once; any other body is another sale. A body under the "macNo" and
    // "createTime" of an order saved unpaid (card, mobile), of the same cart, is that order:
    // while it waits for its money, the sale as sent again (its goods, tender and money).
    Reply saveOrder(const Json& body);
    // A save that names an order of this till ("orderNo") saved unpaid collects it: that order
    // becomes the sale as sent (its goods, way and money), whatever changed since; one paid
    // already, or of another till, is refused.
    Reply collectOrder(const Json& body, const QString& key);
    // An unpaid order sent again (paid another way, a line changed): its goods (the stock moves
    // with them), way and money from body, stored value booked; the history shows it so.
    void retender(Json& order, const Json& body);
    // As the real server answers a saved order: each taxed line carries its goods' taxes, each
    // with its amount, and their sum as the line's "rateAmount".
    void attachLineTaxes(Json& order) const;
    // The shop of the order charges taxes (its tax switch).
    bool shopChargesTaxes(const Json& order) const;
    // Points earned and spent and stored value paid, on the demo member in memory.
    // Books a member sale and keeps on the order the points and stored value it left.
    // way -1 takes an earlier booking back off its member.
    void bookOnMember(Json& order, int way = 1);
    // A recharge puts its money on the card once it is paid (a card or mobile recharge waits
    // for its money), once; its order keeps the stored value it left.
    void creditPaidRecharges();
    // Two of a member's totals (consumption or recharge), by "memberId".
    Json memberTotals(const Query& query, std::initializer_list<const char*> keys) const;

    // The receive-order settings of a terminal: the types it turned on, by "macNo".
    Json pushSettingsOf(const QString& macNo) const;
    // The cash paid out when a failed refund of an online order is stopped, booked on the till
    // whose shift is open.
    Json cashOutOf(const Json& order) const;
    Reply savePushSettings(const Json& body);

    // "http://127.0.0.1:<port>/static/": where the made advertisement files are served.
    QString staticBase();

    Json _data;
    DemoAdverts _adverts{QStringLiteral(KORVANE_DEMO_STATIC)};
    DemoTables _tables;
    // Join, merge and change of tables, on the tables above.
    DemoTableOperations _tableOperations{&_tables.desks(), &_tables.preOrders()};
    DemoMembers _members{&_data};
    DemoStockRecords _stockRecords{&_data};
    DemoDeposits _deposits{&_data};
    // The shop's orders from the last weeks and those saved since the start.
    DemoOrderHistory _history;
    // The call-number orders, under the shop's calling type of the configuration answer.
    DemoCallNumbers _callNumbers;
    DemoTakeOutOrders _takeOut;
    QSet<QString> _tokens;
    DemoAccounts _accounts{&_data};
    // Avatars, birthdays and genders changed at the till, and the uploaded pictures.
    DemoProfiles _profiles;
    // Shops created at the till, by the account that created them.
    DemoNewShops _newShops;
    // macNo -> binding record
    QHash<QString, Json> _bindings;
    qint64 _nextBindingId = 30;
    Json _handovers = Json::array();
    qint64 _nextHandoverId = 1;
    // Handover id -> where its shift begins among the saved orders and refunds.
    QHash<qint64, demoshift::ShiftStart> _shiftStarts;
    qint64 _currentShopId = 0;
    qint64 _nextGoodsId = 8001;
    QHash<QString, QList<qint64>> _pushTypes;
    // The body as sent -> the saved order.
    QHash<QString, Json> _savedOrders;
    // "macNo|createTime" of an order saved unpaid -> its key among the saved orders.
    QMultiHash<QString, QString> _unpaidAttempts;
    // A collect as sent -> the key of the order it collected.
    QHash<QString, QString> _collects;
    DemoCardRefunds _cardRefunds{&_data, &_savedOrders, &_history};
    // Mobile payments of the saved orders.
    DemoPayOrders _payOrders{&_savedOrders};
    qint64 _nextOrderId = 90001;
    int _nextPlate = 1;
};
