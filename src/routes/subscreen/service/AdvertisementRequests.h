#pragma once
// The shop's advertisements: the first page (at most 100) of "EsAdvert/list" with status 4.
#include "models/CashierModel.h"

#include <QCoroTask>
#include <QString>

#include <vector>

struct AdvertisementAnswer {
    bool ok = false;
    QString error; // for the log line of a failed fetch
    QString data; // the answer's data as text, for the log line of a success
    std::vector<MediaResource> list;
};

namespace advertisementrequests {

// A failed request or an unreadable answer is not ok; an answer without a "content" list
// is an empty list.
QCoro::Task<AdvertisementAnswer> queryMediaResource(QString shopId);

} // namespace advertisementrequests
