#pragma once
// Local identifiers for cart lines, parked orders and printer configurations:
// epoch milliseconds followed by a four-digit counter (1000..9999, then 1000 again).
#include <QString>

#include <mutex>

class UidGenerator {
public:
    static UidGenerator& getInstance();

    QString generateUid();

protected:
    UidGenerator() = default;
    virtual ~UidGenerator() = default;
    // The clock behind the identifiers; tests replace it to stop time.
    virtual qint64 nowMs() const;

private:
    std::mutex _mutex;
    int _counter = 1000;
    qint64 _lastMs = 0;
};
