#include "routes/setting/storage/StorageSaveAttempt.h"

#include "common/RequestParams.h"
#include "models/RecordKit.h"
#include "routes/common/RequestOutcome.h"

#include <nlohmann/json.hpp>

StorageSaveAttempt& StorageSaveAttempt::of(qint64 recordType)
{
    static StorageSaveAttempt deposit;
    static StorageSaveAttempt pickUp;
    return recordType == GoodsStorageParam::typePickUp ? pickUp : deposit;
}

QString StorageSaveAttempt::body(std::vector<GoodsStorageParam> records, QString linesText)
{
    if (_kept)
        return *_kept;
    _lines = std::move(linesText);
    const QString macNo = QString::fromStdString(requestparams::macNo());
    const QString createTime = AttemptTime::text(_time.next());
    Json array = Json::array();
    for (GoodsStorageParam& record : records) {
        record.macNo = macNo;
        record.createTime = createTime;
        array.push_back(toJson(record));
    }
    _kept = QString::fromStdString(array.dump());
    return *_kept;
}

void StorageSaveAttempt::answered(const RequestOutcome& outcome)
{
    if (outcome.ok || !outcome.unanswered())
        _kept.reset();
}
