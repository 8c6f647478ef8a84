/*
 * Makes a deposit or pick-up save repeatable with the same text until its fate is known. The
 * constructor takes up an attempt held earlier, body() gives the text to post and stores it
 * beforehand, and answered() must then get the outcome of that post. _kept decides everything:
 * while it is set, body() returns it unchanged, and the accessors in the header give out id, lines
 * and member only then.
 */
#include "routes/setting/storage/StorageSaveAttempt.h"

#include "common/RequestParams.h"
#include "models/RecordKit.h"
#include "routes/common/AttemptTime.h"
#include "routes/common/RequestOutcome.h"
#include "utils/StringUtil.h"

#include <nlohmann/json.hpp>

namespace {

// Every type other than pick-up counts as a deposit.
postattempts::Kind storageKindOf(qint64 recordType)
{
    return recordType == GoodsStorageParam::typePickUp ? postattempts::Kind::pickup : postattempts::Kind::deposit;
}

// value() throws on JSON that is not an object, hence the test first. A missing key or a value
// that is not a string gives an empty text.
QString textIn(const Json& save, const char* key)
{
    const Json value = save.is_object() ? save.value(key, Json()) : Json();
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// What a held save keeps of its member: enough for a bar to say whose goods they are, nothing
// more (no balance, no full phone number in the preferences).
MemberInfoBean shownMember(const MemberInfoBean& member)
{
    MemberInfoBean shown;
    shown.id = member.id;
    shown.name = member.name;
    shown.memberLevelName = member.memberLevelName;
    shown.imageUrl = member.imageUrl;
    if (member.phone)
        shown.phone = StringUtil::maskPhone(*member.phone);
    return shown;
}

} // namespace

// One attempt per kind is looked up, under the page's own sale key. If its body is not an array it
// is not taken up, and the object starts as if nothing were held.
StorageSaveAttempt::StorageSaveAttempt(qint64 recordType) : _kind(storageKindOf(recordType))
{
    const std::optional<postattempts::Attempt> held = postattempts::ofSale(postattempts::pageSale(_kind));
    if (!held || !held->body.is_array())
        return;
    _id = held->id;
    // Dumped from the stored array just as body() dumps it, so a save repeated after a restart
    // carries the same text.
    _kept = QString::fromStdString(held->body.dump());
    _lines = textIn(held->extra, "lines");
    // A save held before members were kept with it has none.
    if (const Json member = held->extra.value("member", Json()); member.is_object())
        _member = fromJson<MemberInfoBean>(member);
}

QString StorageSaveAttempt::body(std::vector<GoodsStorageParam> records, QString linesText,
                                 const MemberInfoBean& member)
{
    // While a save is held, the records, lines and member passed in are ignored: changed lines
    // must not alter a save that may already be booked.
    if (_kept)
        return *_kept;
    _lines = std::move(linesText);
    _member = shownMember(member);
    const QString macNo = QString::fromStdString(requestparams::macNo());
    // Taken once, before the loop: all records of a save share one time, and the attempt's id is
    // made from it too. A time per record would split the save into several attempts.
    const QString createTime = AttemptTime::text(AttemptTime::next());
    Json array = Json::array();
    for (GoodsStorageParam& record : records) {
        record.macNo = macNo;
        record.createTime = createTime;
        array.push_back(toJson(record));
    }
    // The text must be taken before the array is moved into the attempt below.
    _kept = QString::fromStdString(array.dump());
    // Held before it goes out: a crash while it is on its way leaves it held, not lost.
    postattempts::Attempt attempt;
    attempt.kind = _kind;
    attempt.saleKey = postattempts::pageSale(_kind);
    attempt.id = _id = postattempts::idOf(_kind, createTime, attempt.saleKey);
    attempt.path = QStringLiteral("CommSpDeposit/save");
    attempt.body = std::move(array);
    attempt.time = createTime;
    attempt.member = _member->name.value_or(QString()) + QLatin1Char(' ') + _member->phone.value_or(QString());
    // The constructor reads these back under the same two keys, so a renamed key has to change in
    // both places.
    attempt.extra = Json{{"lines", _lines.toStdString()}, {"member", toJson(*_member)}};
    postattempts::hold(std::move(attempt));
    return *_kept;
}

void StorageSaveAttempt::answered(const RequestOutcome& outcome)
{
    // Both fates leave open whether a later post is needed, so the text stays for the next save.
    // Any other fate settles the attempt, and the next body() builds a new one.
    const RequestOutcome::Fate fate = outcome.fate();
    if (fate == RequestOutcome::Fate::unknown || fate == RequestOutcome::Fate::notProcessed) {
        postattempts::markUnknown(_id);
        return;
    }
    // Clearing _kept leaves _id as it was, so end() still gets the right attempt.
    _kept.reset();
    _member.reset();
    postattempts::end(_id);
}
