#pragma once
// Watches the returns whose answer was lost (unknown attempts of kind refund) that a page shows
// the effect of: once one of them ends, a look-up found it booked (or absent), and the page
// reads its order again, as after the return's own answer.
#include "routes/common/PostAttempts.h"

#include <QObject>
#include <QStringList>

#include <functional>

class HeldReturnsWatch : public QObject {
    Q_OBJECT
public:
    using Watched = std::function<bool(const postattempts::Attempt& refund)>;
    // settled runs once per change that ended one or more watched returns.
    HeldReturnsWatch(Watched watched, std::function<void()> settled, QObject* parent);

    // The returns of the order numbered orderNo (an online order's, an order of the till's).
    static Watched returnsOf(std::function<QString()> orderNo);
    // The returns of any online order.
    static Watched onlineReturns();

private:
    QStringList held() const;
    void onChanged();

    Watched _watched;
    std::function<void()> _settled;
    QStringList _held;
};
