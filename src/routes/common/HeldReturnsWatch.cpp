/*
 * Compares the ids of the watched unknown refunds before and after each change of the post
 * attempts, and calls back when an id has gone. The filter given to the constructor decides which
 * refunds count; returnsOf and onlineReturns build the two usual ones.
 */
#include "routes/common/HeldReturnsWatch.h"

#include <algorithm>

HeldReturnsWatch::HeldReturnsWatch(Watched watched, std::function<void()> settled, QObject* parent)
    : QObject(parent)
    , _watched(std::move(watched))
    , _settled(std::move(settled))
{
    // The first list is the baseline for later changes, so refunds already unknown now are noticed
    // when they end.
    _held = held();
    connect(postattempts::Notifier::instance(), &postattempts::Notifier::changed, this, &HeldReturnsWatch::onChanged);
}

HeldReturnsWatch::Watched HeldReturnsWatch::returnsOf(std::function<QString()> orderNo)
{
    return [orderNo = std::move(orderNo)](const postattempts::Attempt& refund) {
        // The number is asked for at each check, so the filter follows a page whose order is set
        // later. While it is empty nothing matches.
        const QString number = orderNo();
        return !number.isEmpty() && postattempts::textIn(refund.body, "originalOrderNo") == number;
    };
}

HeldReturnsWatch::Watched HeldReturnsWatch::onlineReturns()
{
    return [](const postattempts::Attempt& refund) { return !postattempts::onlineOrderOf(refund).isEmpty(); };
}

QStringList HeldReturnsWatch::held() const
{
    QStringList ids;
    for (const postattempts::Attempt& attempt : postattempts::unknownHere())
        if (attempt.kind == postattempts::Kind::refund && _watched(attempt))
            ids << attempt.id;
    return ids;
}

void HeldReturnsWatch::onChanged()
{
    const QStringList now = held();
    // Only a missing id counts: from a, b to b, c settles because a is gone, while from a to a, b
    // does not.
    const bool settled
        = std::any_of(_held.begin(), _held.end(), [&now](const QString& id) { return !now.contains(id); });
    // Stored before the callback runs, so a change raised from inside it is compared with the new
    // list and does not report the same refund twice.
    _held = now;
    if (settled && _settled)
        _settled();
}

#include "moc_HeldReturnsWatch.cpp"
