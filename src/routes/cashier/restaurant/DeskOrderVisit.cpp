/*
 * Moves a visit between unread, reading and read, and answers each waiting callback once: when the
 * read ends, at the next opening, or on destruction.
 */
#include "routes/cashier/restaurant/DeskOrderVisit.h"

#include <algorithm>
#include <utility>

DeskOrderVisit::~DeskOrderVisit()
{
    for (const std::function<void(bool)>& then : std::exchange(_waiters, {}))
        then(false);
}

void DeskOrderVisit::open()
{
    ++_serial;
    _read = false;
    _reading = false;
    _failed = false;
    _seenLines.clear();
    _added.clear();
    // The taps of the visit before end here: none of them acts on this one.
    _waiting = 0;
    // The list is emptied before the calls, so a callback that calls whenReadEnds joins a fresh
    // list instead of changing this loop's.
    for (const std::function<void(bool)>& then : std::exchange(_waiters, {}))
        then(false);
}

bool DeskOrderVisit::holds(const Stamp& stamp, const std::vector<qint64>& tableIds) const
{
    return stamp.serial == _serial && std::find(tableIds.begin(), tableIds.end(), stamp.tableId) != tableIds.end();
}

bool DeskOrderVisit::startRead()
{
    if (_reading)
        return false;
    _reading = true;
    return true;
}

void DeskOrderVisit::endRead(bool read)
{
    _reading = false;
    // A failed Read again keeps an earlier success: with _read true, endRead(false) still tells
    // the waiters true.
    _read = _read || read;
    _failed = !_read;
    _waiting = 0;
    for (const std::function<void(bool)>& then : std::exchange(_waiters, {}))
        then(_read);
}

void DeskOrderVisit::whenReadEnds(std::function<void(bool)> then, bool waiting)
{
    // Only taps are counted; other callbacks are queued and called all the same.
    if (waiting)
        ++_waiting;
    _waiters.push_back(std::move(then));
}
