#pragma once
// One deposit or pick-up as it is posted. A save whose answer never came (or came from a
// gateway in the back office's place) may have been booked, so it is held (see postattempts)
// and the next save sends the same bytes; the back office knows the attempt by each record's
// "macNo" and "createTime". Meanwhile the lines are held (see HeldAttempt); its own answer,
// booked or refused, or a look-up drops it. A held save belongs to the till and its shop: any
// cashier here finds it again.
#include "models/GoodsModel.h"
#include "models/member/MemberInfoBean.h"
#include "routes/common/PostAttempts.h"

#include <QString>

#include <optional>
#include <vector>

struct RequestOutcome;

class StorageSaveAttempt {
public:
    // The attempt of the records' type (deposit or pick-up) held in the shop logged in now.
    explicit StorageSaveAttempt(qint64 recordType);

    // The text to post: the kept one, else the records of a new attempt, whose lines (their
    // JSON text) and member (whose goods they are) are kept with it.
    QString body(std::vector<GoodsStorageParam> records, QString linesText, const MemberInfoBean& member);
    // The post's answer: only one that leaves the booking unknown (or not processed for an
    // expired login) keeps the text.
    void answered(const RequestOutcome& outcome);
    bool hasKept() const { return _kept.has_value(); }
    // The held attempt's id; empty when nothing is held.
    QString id() const { return _kept ? _id : QString(); }
    // A look-up from the list settled the held attempt: nothing is held any more.
    void release()
    {
        _kept.reset();
        _member.reset();
    }
    // The held save's lines as they were when it was sent; empty when nothing is held.
    QString keptLines() const { return _kept ? _lines : QString(); }
    // Whose goods the held save books, as far as a bar shows them (id, name, level, picture and
    // the phone masked); none when nothing is held or the save kept no member.
    std::optional<MemberInfoBean> keptMember() const { return _kept ? _member : std::nullopt; }

private:
    postattempts::Kind _kind;
    QString _id;
    std::optional<QString> _kept;
    QString _lines;
    std::optional<MemberInfoBean> _member;
};
