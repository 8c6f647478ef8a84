#include "routes/setting/storage/StorageSaveAttempt.h"

#include "common/RequestParams.h"
#include "models/RecordKit.h"
#include "routes/common/AttemptTime.h"
#include "routes/common/RequestOutcome.h"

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
        }
    }
}

QString StorageSaveAttempt::body(std::vector<GoodsStorageParam> records, QString linesText)
{
    if (_kept)
        return *_kept;
    _lines = std::move(linesText);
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
    heldsaves::keep(_kind, _owner, Json{{"body", _kept->toStdString()}, {"lines", _lines.toStdString()}});
    return *_kept;
}

void StorageSaveAttempt::answered(const RequestOutcome& outcome)
{
    if (!outcome.ok && outcome.fateUnknown())
        return;
    _kept.reset();
    heldsaves::keep(_kind, _owner, std::nullopt);
}
