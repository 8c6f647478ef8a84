#pragma once
// Pairs the lines of a cart, walked in order, with what was kept for each of them on the last
// walk (entries with a `key`, the line's local id, in the order of that walk). Between two walks
// a cart mostly moves by a line or two (one on top, one gone, one moved up), so each key is
// looked for where the walk stands, then one further on; a line that comes before the entry
// the walk stands at is new to it; only otherwise are the entries looked up by key.
#include <QHash>
#include <QString>

#include <vector>

template <class Entry>
class KeyedWalk {
public:
    // The entries found may be moved from: they are not found again.
    explicit KeyedWalk(std::vector<Entry>& last) : _last(last) { }

    // The entry kept for key, or null; next is the key of the line after it (empty at the end).
    Entry* find(const QString& key, const QString& next)
    {
        if (key.isEmpty())
            return nullptr;
        if (_at < _last.size() && _last[_at].key == key)
            return &_last[_at++];
        if (_at + 1 < _last.size() && _last[_at + 1].key == key) {
            _at += 2;
            return &_last[_at - 1];
        }
        if (!next.isEmpty() && _at < _last.size() && _last[_at].key == next)
            return nullptr; // a line new to the last walk
        if (_byKey.isEmpty())
            for (std::size_t k = 0; k < _last.size(); ++k)
                _byKey.insert(_last[k].key, k);
        const auto found = _byKey.constFind(key);
        if (found == _byKey.constEnd() || _last[found.value()].key != key)
            return nullptr;
        return &_last[found.value()];
    }

private:
    std::vector<Entry>& _last;
    std::size_t _at = 0;
    QHash<QString, std::size_t> _byKey;
};
