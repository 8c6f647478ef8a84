#pragma once
// One deposit or pick-up as it is posted. A save that got no answer may have been booked, so
// its text is kept and the next save sends the same bytes; the back office knows the attempt
// by each record's "macNo" and "createTime". Meanwhile the lines are held (see HeldAttempt);
// an answer, booked or refused, drops it.
#include "models/GoodsModel.h"
#include "routes/common/AttemptTime.h"

#include <QString>

#include <optional>
#include <vector>

struct RequestOutcome;

class StorageSaveAttempt {
public:
    // The text to post: the kept one, else the records of a new attempt.
    QString body(std::vector<GoodsStorageParam> records);
    // The post's answer: only an unanswered one keeps the text.
    void answered(const RequestOutcome& outcome);
    bool hasKept() const { return _kept.has_value(); }

private:
    std::optional<QString> _kept;
    AttemptTime _time;
};
