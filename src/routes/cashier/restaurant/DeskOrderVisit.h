#pragma once
// One visit of the table cart: an opening of a table (or of a joint group's tables) until the
// next. Every read and save of the cart is stamped with the visit and the table it was made for,
// and its answer lands only while that visit is open: an answer that comes back after the
// cashier moved on to another table changes nothing on screen. The visit also keeps whether its
// order was read (and the one read under way), the line ids its last read showed per table (so
// a save tells another till's changes from this one's) and the dishes this till added in it.
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

class DeskOrderVisit {
public:
    DeskOrderVisit() = default;
    DeskOrderVisit(const DeskOrderVisit&) = delete;
    DeskOrderVisit& operator=(const DeskOrderVisit&) = delete;
    // A tap still waiting for a read hears it never came.
    ~DeskOrderVisit();
    // What a read or save was asked for: a visit and a table of it.
    struct Stamp {
        quint64 serial = 0;
        qint64 tableId = 0;
    };

    // A new opening: unread, nothing seen, added or placed yet. A tap still waiting for the read
    // of the visit before is told that read never came (false).
    void open();
    Stamp stamp(qint64 tableId) const { return {_serial, tableId}; }
    // Whether an answer of stamp belongs to this visit: the same opening, and its table one of
    // tableIds, those open now (a table moved or joined since is another table).
    bool holds(const Stamp& stamp, const std::vector<qint64>& tableIds) const;
    // Whether stamp was made in this opening (whatever its table).
    bool opened(const Stamp& stamp) const { return stamp.serial == _serial; }

    // --- its order read ----------------------------------------------------------
    bool isRead() const { return _read; }
    // The visit's own read is on its way (its first, or Read again).
    bool isReading() const { return _reading; }
    // Its last read failed and none is on its way: "could not be read", not "reading".
    bool readFailed() const { return !_read && !_reading && _failed; }
    // A tap waits for the read under way (the cart says so).
    bool hasWaiting() const { return _waiting > 0; }
    // The visit's read starts; false when one is on its way already (join it with whenReadEnds).
    bool startRead();
    // The visit's read ended, read or not; the taps waiting for it are told.
    void endRead(bool read);
    // An order read for this visit by a save's read-back: read, without ending a read.
    void markRead() { _read = true; }
    // Calls then(read) when the read under way ends (false when the visit ends first). A tap
    // (waiting) is shown waiting meanwhile.
    void whenReadEnds(std::function<void(bool)> then, bool waiting);

    // --- lines seen at the last read ------------------------------------------------
    QSet<QString> seen(qint64 tableId) const { return _seenLines.value(tableId); }
    void setSeen(qint64 tableId, QSet<QString> lineIds) { _seenLines.insert(tableId, std::move(lineIds)); }
    void see(qint64 tableId, const QSet<QString>& lineIds) { _seenLines[tableId].unite(lineIds); }
    void see(qint64 tableId, const QString& lineId) { _seenLines[tableId].insert(lineId); }
    void unsee(qint64 tableId, const QString& lineId) { _seenLines[tableId].remove(lineId); }

    // --- what this till did in the visit --------------------------------------------
    // A dish added here (also one kept from an earlier visit and shown again): a kept copy of it
    // is never put back beside it, nor after it was deleted here.
    void added(const QString& lineId) { _added.insert(lineId); }
    bool addedHere(const QString& lineId) const { return _added.contains(lineId); }

private:
    quint64 _serial = 0;
    bool _read = true; // no visit yet: nothing to read
    bool _reading = false;
    bool _failed = false;
    int _waiting = 0;
    std::vector<std::function<void(bool)>> _waiters;
    QHash<qint64, QSet<QString>> _seenLines;
    QSet<QString> _added;
};
