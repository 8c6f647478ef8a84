/*
 * Reads member records, the configured member form and a member's totals from the server as
 * coroutines. findAgain walks the member list by the last digits of a masked phone and confirms
 * each candidate through findByPhone, whose record carries the id to compare. The two totals
 * queries share one reader. A single record or totals answer that cannot be read throws, while an
 * empty optional stands for an answer without what was asked for.
 */
#include "routes/common/member/MemberRequests.h"

#include "common/Global.h"
#include "http/HttpManager.h"
#include "http/HttpUrl.h"
#include "models/RecordKit.h"
#include "models/member/MemberArchivesListBean.h"
#include "routes/common/RequestOutcome.h"
#include "routes/common/member/MemberAtrrInfoHandler.h"
#include "utils/StringUtil.h"

#include <nlohmann/json.hpp>

#include <set>
#include <stdexcept>

namespace memberrequests {

// The phone is taken by value so that the coroutine keeps its own copy while suspended. An answer
// without a record throws as well, so a caller that gets a result has a member.
QCoro::Task<MemberInfoBean> findByPhone(QString phone)
{
    const QString path = HttpUrl::path({QStringLiteral("EsMember/findByPhone"),
                                        HttpUrl::segment(Global::getShopId().value_or(0)), HttpUrl::segment(phone)});
    const Json params{{"isNfcCardNo", false}};
    const QString tag;
    const Json data = co_await HttpManager::instance().getAsync(path, params, tag);
    if (!answerRecordJson(data, false))
        throw std::runtime_error("no member record");
    std::optional<MemberInfoBean> member = answerRecord<MemberInfoBean>(data, false);
    if (!member)
        throw std::runtime_error("unreadable member record");
    co_return std::move(*member);
}

QCoro::Task<std::optional<MemberInfoBean>> findAgain(qint64 memberId, QString maskedPhone)
{
    // The digits the mask shows at its end: four of a long phone, two of a short one.
    const QString lastDigits = maskedPhone.mid(maskedPhone.lastIndexOf(QLatin1Char('*')) + 1);
    // "12***89" gives "89". Without a star lastIndexOf returns -1 and the whole text would pass as
    // last digits, hence the separate test for one.
    if (!maskedPhone.contains(QLatin1Char('*')) || lastDigits.size() < 2 || !StringUtil::matcherOnlyDigital(lastDigits))
        co_return std::nullopt;
    constexpr int kRowsAsked = 50;
    // Every page: many members may share those digits, the one kept among the oldest.
    std::set<QString> listed;
    for (int page = 1;; ++page) {
        const Json params{{"page", page},
                          {"size", kRowsAsked},
                          {"shopId", Global::getShopId().value_or(0)},
                          {"key", lastDigits.toStdString()}};
        const QString tag;
        const Json data = co_await HttpManager::instance().getAsync(QStringLiteral("EsMember/list"), params, tag);
        // An answer of another shape counts as an empty page, which ends the search below.
        const Json rows = data.is_object() ? data.value("content", Json::array()) : Json::array();
        bool newRows = false;
        for (const Json& row : rows.is_array() ? rows : Json::array()) {
            const std::optional<MemberArchivesListBean> member = fromJson<MemberArchivesListBean>(row);
            const QString phone = member ? member->phone.value_or(QString()) : QString();
            // A phone already listed is not looked up twice, and a page made up only of such
            // phones leaves newRows false.
            if (phone.isEmpty() || !listed.insert(phone).second)
                continue;
            newRows = true;
            // The whole mask has to fit, not just the last digits, before a further request is
            // spent on the row.
            if (StringUtil::maskPhone(phone) != maskedPhone)
                continue;
            MemberInfoBean found = co_await findByPhone(phone);
            // Different phones can share one mask, so only the id decides; otherwise the search
            // goes on.
            if (found.id == memberId)
                co_return found;
        }
        // The last page, or one that lists nothing new (a server that pages no further).
        const Json pages = data.is_object() ? data.value("totalPages", Json()) : Json();
        // With 120 rows, page 3 holds 20 and ends the loop. With exactly 100, a reported total of
        // 2 pages saves asking for an empty third.
        if (!newRows || rows.size() < std::size_t(kRowsAsked) || (pages.is_number() && page >= pages.get<double>()))
            break;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<std::vector<MemberInfoAttrBean>>> queryForm()
{
    const Json params{{"shopId", Global::getShopId().value_or(0)}};
    const QString tag;
    const Json data = co_await HttpManager::instance().getAsync(QStringLiteral("weChatMember/getForm"), params, tag);
    // None means the answer was no list; a form without fields gives an empty list instead.
    if (!data.is_array())
        co_return std::nullopt;
    std::vector<MemberInfoAttrBean> fields;
    for (const Json& item : data) {
        std::optional<MemberInfoAttrBean> field = fromJson<MemberInfoAttrBean>(item);
        // One unreadable field is left out without failing the rest of the form.
        if (!field)
            continue;
        const std::optional<QString> label = MemberAtrrInfoHandler::handleAttrValueTranslate(*field);
        // Fields without a translated label keep their key, which MemberCommonHandler::createItem
        // compares with the names of custom properties.
        if (label && !label->isEmpty())
            field->key = label;
        fields.push_back(std::move(*field));
    }
    co_return fields;
}

namespace {

QCoro::Task<std::optional<MemberInfoStatisticsInfoBean>> totals(QString path, qint64 memberId)
{
    const Json params{{"memberId", memberId}};
    const QString tag;
    const Json data = co_await HttpManager::instance().getAsync(path, params, tag);
    // Null means there are no totals; anything else that is no object is an error.
    if (data.is_null())
        co_return std::nullopt;
    if (!data.is_object())
        throw std::runtime_error("unreadable member totals");
    std::optional<MemberInfoStatisticsInfoBean> read = fromJson<MemberInfoStatisticsInfoBean>(data);
    if (!read)
        throw std::runtime_error("unreadable member totals");
    co_return read;
}

} // namespace

QCoro::Task<std::optional<MemberInfoStatisticsInfoBean>> queryConsumeTotals(qint64 memberId)
{
    // Hands on the task without awaiting it, so an exception surfaces where the caller awaits. The
    // path is a temporary, which works because totals takes it by value.
    return totals(QStringLiteral("OrderOffline/findOrderAmountByMember"), memberId);
}

QCoro::Task<std::optional<MemberInfoStatisticsInfoBean>> queryRechargeTotals(qint64 memberId)
{
    return totals(QStringLiteral("EsBalance/getTotalRecharge"), memberId);
}

} // namespace memberrequests
