#pragma once
// Posts whose booking the back office may have made without the till hearing of it: a sale (a
// retail cart's or a table's), a refund, a recharge, a deposit, a pick-up, a stock-in or a
// table's Place order (its dishes sent to the kitchen). One
// attempt is the body as sent (its "createTime" names it) and the sale it is for. It is kept
// before it goes out and ends only by what the back office says of it: its own answer (booked,
// or a refusal of that very post) or a look-up that finds it booked or finds it absent. Nothing
// else ends it: not a logout, a restart, a hand-over or a later sale. Attempts belong to this
// till and its shop: any cashier here sees and settles them; another shop's wait for their shop.
#include "routes/common/RequestOutcome.h"
#include "utils/Json.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace postattempts {

enum class Kind { sale, refund, recharge, deposit, pickup, stockIn, placeOrder };

struct Attempt {
    // Unique on this till: the kind and the body's "createTime" (see idOf).
    QString id;
    Kind kind = Kind::sale;
    // The endpoint it went to, and the body as sent.
    QString path;
    Json body;
    // The sale it is for (see the key helpers below); a later sale never takes it.
    QString saleKey;
    std::optional<qint64> shopId;
    // False while it is on its way; true once it went unanswered.
    bool unknown = false;
    // What the list of unknown attempts shows.
    QString time; // its "createTime"
    std::optional<qint64> payWay;
    qint64 amountCents = 0;
    QString place; // the table's name; empty for the retail cart and the pages
    QString member; // the member's name and masked phone; empty without one
    // What its owner keeps with it to finish it (cart lines and quantities, a deposit's lines).
    Json extra;
};

// The sale keys: a retail cart's sale (a new id once that cart is paid, cleared or parked), a
// table's open order on the back office (a new party is a new order), and one visit of a page
// or dialog (a refund page, the recharge dialog, a deposit, a stock-in cart).
QString cartSale(const QString& cartSaleId);
QString tableSale(const QString& tableOrder);
QString visitSale(const QString& visitId);
// A fresh id for a sale or a visit.
QString newSaleId();

// The "createTime" of a new post of this till (see AttemptTime): never a second it gave before
// nor one of an attempt still held, across restarts and a clock set right, so a look-up at its
// second finds it alone.
QString newTime();
// The "createTime" of every attempt held on this till, whatever its shop.
QStringList heldTimes();

// The id of an attempt of kind whose body carries createTime, for saleKey: two sales posted
// within one second are two attempts.
QString idOf(Kind kind, const QString& createTime, const QString& saleKey = {});

// Keeps attempt before it goes out, in place of one of the same id; it belongs to the shop
// logged in now when it names none.
void hold(Attempt attempt);
// Its answer was lost: the back office may have booked it.
void markUnknown(const QString& id);
// Its fate is known: it is no longer held.
void end(const QString& id);
std::optional<Attempt> find(const QString& id);
// The held attempt of a sale in the shop logged in now, of one of kinds (any when empty); none
// when it has none. A cart's sale and a return of its goods are held apart under one sale.
std::optional<Attempt> ofSale(const QString& saleKey, const std::vector<Kind>& kinds = {});
// The attempts of the shop logged in now whose fate is unknown, oldest first.
std::vector<Attempt> unknownHere();
// At start: attempts held under the older preference keys (sales, refunds, deposits, pick-ups,
// stock-ins) move into this store once, and every held attempt is unknown, since none can be
// on its way any more.
void loadAtStart();
// The sale key of the one held attempt of a page with a single cart of its kind (a deposit, a
// pick-up, the stock-in cart), which the page finds again on its next visit.
QString pageSale(Kind kind);
// The readers of a body or an answer's record: the amount under key in whole cents, a whole
// number, a text (each a number, or a number as text; none or empty when absent).
std::optional<qint64> centsIn(const Json& object, const char* key);
std::optional<qint64> intIn(const Json& object, const char* key);
QString textIn(const Json& object, const char* key);
// A copy of a body or an order record with no member's phone whole: every text under a
// phone's key masked, the same text wherever else it stands, and a recharge's line names (a
// recharge's line is named after its member's phone). What the till keeps is kept so.
Json withoutFullPhones(Json value);
// What is kept beside a body (its goods), with no phone of that body whole in it.
Json keptWithoutFullPhones(const Json& body, Json kept);
// The online order whose return attempt is (its extra's "onlineOrderNo"); empty for any other
// attempt: an online order's returns are listed on that order's own record.
QString onlineOrderOf(const Attempt& attempt);
// Forgets every attempt (tests start from a clean till).
void forgetAll();

// Tells the views when the attempts change.
class Notifier : public QObject {
    Q_OBJECT
public:
    static Notifier* instance();
signals:
    void changed();
};

// What a look-up of an attempt found.
enum class Found {
    booked, // the back office holds it: order is its record
    notBooked, // answered, and it is not there: the sale may be paid anew, any way
    unknown, // no answer, or a refusal of the look-up: it stays held
    notProcessed, // the login expired: it stays held until the next login
};
struct LookUp {
    Found found = Found::unknown;
    Json order;
    RequestOutcome outcome;
};
// A look-up whose request failed: held, until the next login when the login expired.
LookUp lookUpFailed(RequestOutcome outcome);
// Asks the back office whether attempt was booked: the list of its kind at its second,
// confirmed by the record's own "macNo" and "createTime". Ends the attempt when it was
// booked or was not; leaves it held otherwise.
QCoro::Task<LookUp> lookUp(Attempt attempt);

// The question after a post whose answer did not come (a sale's, a table's order), in the text
// of questionKey: it stays until the cashier checks again (true) or leaves it for later (false).
QCoro::Task<bool> askToCheckAgain(QWidget* context, const char* questionKey = "str_settle_not_confirmed_check");
// The same question in a text of its own.
QCoro::Task<bool> askToCheckAgainWith(QWidget* context, QString question);

// What finishes an attempt of a kind once a look-up found it booked, when its sale's page is
// gone (the list's Look up): prints its receipt, and so on; it gives what the cashier is told,
// empty for the usual word. Registered by the layer that owns the kind.
using Finisher = std::function<QCoro::Task<QString>(Attempt attempt, LookUp found, QWidget* context)>;
void setFinisher(Kind kind, Finisher finisher);
const Finisher* finisherOf(Kind kind);

} // namespace postattempts
