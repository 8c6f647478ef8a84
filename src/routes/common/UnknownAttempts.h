#pragma once
// What the till shows of the attempts whose fate is unknown: their texts in the list, the
// question before a cart, a table or a page with one is left, and the mark that stays on them
// while they are unknown. Leaving never ends an attempt: it stays in the list until a look-up
// or its own answer settles it.
#include "routes/common/PostAttempts.h"

#include <QCoroTask>
#include <QLabel>
#include <QString>

#include <functional>

class QWidget;

namespace unknownattempts {

// True while the sale has an attempt that went unanswered.
bool isUnknown(const QString& saleKey);
// True while a table of that name has a sale that went unanswered (the party may have gone:
// the mark stays on the table until the sale is settled).
bool unknownAtTable(const QString& deskName);
// "Sale", "Table sale", "Refund", ...
QString kindText(const postattempts::Attempt& attempt);
// The table's name, "Retail cart" for the retail cart's sale, else empty.
QString placeText(const postattempts::Attempt& attempt);
// What it books: its money ("¥41.32", a stock-in's total too), or for a deposit or a pick-up,
// which carry none, its pieces ("3 pieces").
QString amountText(const postattempts::Attempt& attempt);
// Its goods, names and counts ("Americano ×2, Latte ×1"), the first few of a long list; empty
// for a recharge.
QString goodsText(const postattempts::Attempt& attempt);
// Lines (JSON objects) as goodsText names them: each one's name (nameKey, else "name") and count
// (countKey), "Americano ×2, Latte ×1 +3".
QString goodsListText(const Json& lines, const char* nameKey, const char* countKey);
// The order it is for ("Order number: XS501"): a refund's; empty for the other kinds.
QString orderText(const postattempts::Attempt& attempt);
// What the list says after a look-up that found it booked (booked) or absent (not booked).
QString foundText(const postattempts::Attempt& attempt, bool booked);
// What the cashier is told after a look-up of it: foundText when it was found booked or
// absent, else that it is still not confirmed or that the login expired.
QString lookUpText(const postattempts::Attempt& attempt, const postattempts::LookUp& found);
// The list row's word for one found booked: "Placed" for a table's Place order, else "Booked".
QString bookedWord(const postattempts::Attempt& attempt);
// Asks over context with the text of questionKey when the sale has an unknown attempt; true
// when there is none or the cashier goes on.
QCoro::Task<bool> mayLeave(QWidget* context, QString saleKey, const char* questionKey);

} // namespace unknownattempts

// A small warning shown while what it watches (a sale, a table) has an unknown attempt; the
// attempts' changes redraw it, and the owner calls refresh when its sale changes (a cleared
// cart is a new sale). It needs its parent from the start: shown without one it would be a
// window of its own.
class UnknownAttemptMark : public QLabel {
    Q_OBJECT
public:
    UnknownAttemptMark(std::function<bool()> shown, const QString& name, QWidget* parent,
                       const char* textKey = "str_unknown_attempts_mark");
    // Shown while the sale of saleKey has an unknown attempt.
    static UnknownAttemptMark* ofSale(std::function<QString()> saleKey, const QString& name, QWidget* parent,
                                      const char* textKey = "str_unknown_attempts_mark");

    void refresh();

private:
    std::function<bool()> _shown;
};
