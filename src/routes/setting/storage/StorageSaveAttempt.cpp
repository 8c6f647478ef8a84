#include "routes/setting/storage/StorageSaveAttempt.h"

#include "common/RequestParams.h"
#include "models/RecordKit.h"
#include "routes/common/AttemptTime.h"
#include "routes/common/RequestOutcome.h"
#include "utils/StringUtil.h"

#include <nlohmann/json.hpp>

namespace {

// One clock for deposits and pick-ups: two saves within a second never share a "createTime".
AttemptTime& storageAttemptTime()
{
    static AttemptTime time;
    return time;
}

QString storageKind(qint64 recordType)
{
    return recordType == GoodsStorageParam::typePickUp ? QStringLiteral("storagePickUp")
                                                       : QStringLiteral("storageDeposit");
}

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
        shown.phone = StringUtil::formatPhoneNumber(*member.phone);
    return shown;
}

} // namespace

StorageSaveAttempt::StorageSaveAttempt(qint64 recordType)
    : _kind(storageKind(recordType))
    , _owner(heldsaves::Owner::current())
{
    if (const std::optional<Json> save = heldsaves::find(_kind, _owner)) {
        const QString body = textIn(*save, "body");
        if (!body.isEmpty()) {
            _kept = body;
            _lines = textIn(*save, "lines");
            // A save held before members were kept with it has none.
            if (const auto member = save->find("member"); member != save->end() && member->is_object())
                _member = fromJson<MemberInfoBean>(*member);
        }
    }
}

QString StorageSaveAttempt::body(std::vector<GoodsStorageParam> records, QString linesText,
                                 const MemberInfoBean& member)
{
    if (_kept)
        return *_kept;
    _lines = std::move(linesText);
    _member = shownMember(member);
    const QString macNo = QString::fromStdString(requestparams::macNo());
    const QString createTime = AttemptTime::text(storageAttemptTime().next());
    Json array = Json::array();
    for (GoodsStorageParam& record : records) {
        record.macNo = macNo;
        record.createTime = createTime;
        array.push_back(toJson(record));
    }
    _kept = QString::fromStdString(array.dump());
    // Kept before it goes out: a crash while it is on its way leaves it held, not lost.
    Json save = Json{{"body", _kept->toStdString()}, {"lines", _lines.toStdString()}};
    save["member"] = toJson(*_member);
    heldsaves::keep(_kind, _owner, save);
    return *_kept;
}

void StorageSaveAttempt::answered(const RequestOutcome& outcome)
{
    if (!outcome.ok && outcome.fateUnknown())
        return;
    _kept.reset();
    _member.reset();
    heldsaves::keep(_kind, _owner, std::nullopt);
}
