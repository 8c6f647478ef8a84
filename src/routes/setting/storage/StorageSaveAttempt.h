#pragma once
// One deposit or pick-up as it is posted. A save that got no answer may have been booked, so
// its text is kept and the next save sends the same bytes; the back office knows the attempt
// by each record's "macNo" and "createTime". An answer (booked or refused), or other lines
// or another member, drops it.
#include "models/GoodsModel.h"
#include "routes/common/AttemptTime.h"

#include <QString>

#include <optional>
#include <vector>

struct RequestOutcome;

class StorageSaveAttempt {
public:
    // The text to post for records of member: the kept one, else the records of a new attempt.
    QString body(std::vector<GoodsStorageParam> records, qint64 memberId);
    // The post's answer: only an unanswered one keeps the text.
    void answered(const RequestOutcome& outcome);
    void forget() { _kept.reset(); }
    bool hasKept() const { return _kept.has_value(); }

private:
    std::optional<QString> _kept;
    qint64 _keptMember = 0;
    AttemptTime _time;
};
