/*
 * Loads the shop's tastes into one list shared through a single instance, and answers name
 * look-ups from that list without a request. The static helpers convert between id lists and
 * comma-joined text and do not touch the list, so they work before anything is loaded.
 */
#include "routes/common/TasteHandler.h"

#include "common/RequestParams.h"
#include "http/HttpManager.h"
#include "models/TasteDto.h"
#include "routes/base/ToastMan.h"
#include "routes/common/ServiceFeedback.h"
#include "utils/MLog.h"
#include "utils/SafeUtil.h"

#include <QStringList>

#include <stdexcept>

namespace {
const QString kTasteHandlerPlace = QStringLiteral("TasteHandler");
}

TasteHandler& TasteHandler::getInstance()
{
    static TasteHandler instance;
    return instance;
}

QCoro::Task<> TasteHandler::doQueryAsync()
{
    try {
        Json params = requestparams::shop();
        // Asks for one page large enough to hold the whole list, since no further page is
        // requested.
        params["page"] = 1;
        params["size"] = 9999;
        const Json data = co_await HttpManager::instance().getAsync(QStringLiteral("CommUniqueProperty/list"), params);
        // Cleared after the await, so a request that throws leaves the previous list in use. From
        // here on the old names are gone: an answer that cannot be read leaves the list empty.
        tasteList.clear();
        if (data.is_null()) {
            MLog::d(kTasteHandlerPlace, QStringLiteral("doQueryAsync"), QStringLiteral("no data"));
            ToastMan::showRequestFailed();
            co_return;
        }
        ReadError err;
        const auto dto = fromJson<TasteDto>(data, &err);
        if (!dto)
            throw std::runtime_error("bad taste list at " + err.key + ": " + err.reason);
        if (dto->list && !dto->list->empty())
            tasteList = *dto->list;
        MLog::d(kTasteHandlerPlace, QStringLiteral("doQueryAsync"), QString::number(tasteList.size()));
    } catch (...) {
        servicefeedback::report(kTasteHandlerPlace, QStringLiteral("doQueryAsync"), std::current_exception(),
                                servicefeedback::ToastOther::Generic);
    }
}

std::optional<QString> TasteHandler::getTasteNameById(qint64 id) const
{
    if (tasteList.empty())
        return QString();
    std::optional<QString> name;
    bool found = false;
    // The loop runs on after a match, so a later duplicate wins: with ids 4, 9, 4, asking for 4
    // gives the third entry's name.
    for (const TasteBean& taste : tasteList) {
        if (taste.id == id) {
            name = taste.propertyName;
            found = true;
        }
    }
    return found ? name : std::nullopt;
}

std::optional<QString> TasteHandler::getTasteIdsString(const std::optional<std::vector<qint64>>& ids)
{
    if (!ids || ids->empty())
        return std::nullopt;
    QStringList parts;
    for (qint64 id : *ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

std::optional<QString> TasteHandler::getTasteIdsString(const std::optional<QStringList>& ids)
{
    if (!ids || ids->isEmpty())
        return std::nullopt;
    return ids->join(QLatin1Char(','));
}

std::vector<qint64> TasteHandler::getTasteIds(const std::optional<QString>& text)
{
    std::vector<qint64> ids;
    if (!text || text->isEmpty())
        return ids;
    // Empty parts are kept by the split, so "4,,9" gives three entries and positions still match
    // the text.
    for (const QString& part : text->split(QLatin1Char(',')))
        ids.push_back(SafeUtil::stringToInt(part));
    return ids;
}
