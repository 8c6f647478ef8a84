#pragma once
// The card and mobile orders saved unpaid, one per sale (see postattempts' sale keys): the
// sale's next save collects its own order (see collectOf), whatever other sales wait meanwhile.
// Kept in the preferences, so a restart and a parked cart keep them; the member's phone is kept
// masked. An entry ends with its sale: paid, or emptied or deleted after the cashier was told
// that its order stays unpaid on the back office (mayEndSale).
#include "models/order/SettleOrderInfoBean.h"

#include <nlohmann/json.hpp>

#include <QCoroTask>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace unpaidorders {

struct UnpaidOrder {
    QString saleKey;
    // The body it was saved from, its "createTime" aside (see bodyKeyOf).
    std::string body;
    SettleOrderInfoBean order;
    // The "createTime" it was saved under: another tender of the sale goes as that attempt.
    QString createTime;
    // The goods as the sale sent them (an attempt's extra): they come back after a restart.
    Json goods;
};

// The body without its "createTime", its phone and the order it collects: every send of one
// sale's body compares alike.
std::string bodyKeyOf(Json body);
// Every unpaid order kept, oldest first.
std::vector<UnpaidOrder> all();
// The unpaid order of a sale; none when it has none.
std::optional<UnpaidOrder> of(const QString& saleKey);
// The unpaid order of any sale of that table (see postattempts::tableSale); none when it has none.
std::optional<UnpaidOrder> ofTable(qint64 tableId);
// Keeps order as its sale's, in place of one it had.
void keep(UnpaidOrder order);
// The order with that number is paid (or found paid): no sale waits on it any more.
void forgetOrder(const std::optional<QString>& orderNo);
// The sale ends unpaid (its cart emptied, its parked copy deleted): its order stays unpaid on
// the back office, and the till no longer collects it.
void forgetSale(const QString& saleKey);
// The back office shows these tables free (cleared on another till or by the back office): the
// orders the till kept for their earlier parties are no longer collected at them.
void forgetTables(const std::vector<qint64>& freeTables);
// Forgets every one (tests start from a clean till).
void forgetAll();
// At start: the orders kept by an earlier version are written again with no full phone.
void loadAtStart();

// The body a sale's next save posts when it has an unpaid order: that order collected with the
// goods, way and money sent now (its "orderNo", under its "createTime"). body unchanged without.
Json collectOf(Json body, const UnpaidOrder& unpaid);
// Whether record (a save's answer or a looked-up order) carries body: for a collect, that very
// order with the amount, way and goods sent, paid unless the way is paid afterwards (card,
// mobile); any record for another body. None when record does not say (a card or mobile
// record without its lines).
std::optional<bool> carries(const Json& body, const Json& record);

// Before the cashier ends a sale that has an unpaid order: asks over context with the text of
// questionKey, which names the order (number, amount) and says it stays unpaid on the back
// office. True when the sale has none or the cashier goes on.
QCoro::Task<bool> mayEndSale(QWidget* context, QString saleKey, const char* questionKey);
// The text of textKey naming unpaid's order: its number, then its amount.
QString namedIn(const char* textKey, const UnpaidOrder& unpaid);

} // namespace unpaidorders
