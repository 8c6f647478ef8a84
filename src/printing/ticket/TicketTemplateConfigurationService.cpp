/*
 * Loads the shop's ticket templates and the list of ticket attributes, and works out which ticket
 * lines are printed. doQuery fetches the templates, then the attributes, and then calls merge,
 * which turns the ids in each template's detail into a status of 1 or 0 on the attributes of the
 * same type. The check methods and the ad texts answer from these two stored lists without a
 * request. Anyone who fills the lists through the setters has to call merge afterwards, or the
 * statuses stay as they were received.
 */
#include "printing/ticket/TicketTemplateConfigurationService.h"

#include "common/Global.h"
#include "common/RequestParams.h"
#include "http/HttpManager.h"
#include "languagepack/Messages.h"
#include "printing/ticket/PrintFeedback.h"
#include "utils/MLog.h"

#include <algorithm>

namespace {
const QString kTicketTemplateConfigurationServicePlace = QStringLiteral("TicketTemplateConfigurationService");
// Kept out of the coroutine body: GCC cannot build QStringLiteral inside one.
const QString kTemplatePath = QStringLiteral("EsShopTicketTemplate/list");
const QString kAttributePath = QStringLiteral("EsTicketDetail/list");
const QString kTemplatesStep = QStringLiteral("templates");
const QString kAttributesStep = QStringLiteral("attributes");
const QString kRequestFailed = QStringLiteral("str_qingqiushibai");

// A function-local static is created on first use, so it does not depend on the initialization
// order of other files. It is null until setCurrent is called.
std::shared_ptr<TicketTemplateConfigurationService>& currentService()
{
    static std::shared_ptr<TicketTemplateConfigurationService> service;
    return service;
}

// "1,3, 4" -> {1, 3, 4}; an entry that is not an integer is skipped.
std::vector<qint64> detailIds(const QString& detail)
{
    std::vector<qint64> ids;
    // The split keeps empty parts, so "1,,3" has an empty entry that fails the conversion and is
    // skipped, leaving {1, 3}.
    for (const QString& part : detail.split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (ok)
            ids.push_back(id);
        else
            MLog::d(kTicketTemplateConfigurationServicePlace, QStringLiteral("merge"),
                    QStringLiteral("detail entry skipped: ") + part);
    }
    return ids;
}
Json templateQuery()
{
    Json params = requestparams::shop();
    params["type"] = 2;
    return params;
}

// Sends the type alone, without the shop parameters that the template query carries.
Json attributeQuery()
{
    return Json{{"type", 2}};
}
} // namespace

// Returns a shared pointer by value, so a caller keeps its service alive even if setCurrent
// replaces it meanwhile.
std::shared_ptr<TicketTemplateConfigurationService> TicketTemplateConfigurationService::current()
{
    return currentService();
}

void TicketTemplateConfigurationService::setCurrent(std::shared_ptr<TicketTemplateConfigurationService> service)
{
    currentService() = std::move(service);
}

// The two requests are independent: a failure in one is logged and shown, and the other still
// runs. The coroutine uses this object after each wait, so the service has to live until the task
// has finished.
QCoro::Task<> TicketTemplateConfigurationService::doQuery()
{
    const auto fail = [](const QString& step, const std::optional<QString>& message) {
        MLog::d(kTicketTemplateConfigurationServicePlace, step, message.value_or(QString()));
        // A null or empty message falls back to the general failure text, so the toast is not
        // blank.
        PrintFeedback::toast(message && !message->isEmpty() ? *message : Messages::text(kRequestFailed));
    };

    const Json templateParams = templateQuery();
    try {
        const Json data = co_await HttpManager::instance().getAsync(kTemplatePath, templateParams, QString());
        if (!setTemplates(data))
            fail(kTemplatesStep, std::nullopt);
    } catch (const HttpError& e) {
        fail(kTemplatesStep, e.message());
    } catch (const std::exception&) {
        fail(kTemplatesStep, std::nullopt);
    }

    try {
        const Json data = co_await HttpManager::instance().getAsync(kAttributePath, attributeQuery(), QString());
        if (!setAttributes(data))
            fail(kAttributesStep, std::nullopt);
    } catch (const HttpError& e) {
        fail(kAttributesStep, e.message());
    } catch (const std::exception&) {
        fail(kAttributesStep, std::nullopt);
    }
    // Runs after a failure too. A request that throws leaves its old list in place, and merging
    // that again is harmless: statuses are computed anew and an id 42 has already become 44.
    merge();
}

bool TicketTemplateConfigurationService::setTemplates(const Json& data)
{
    // Cleared before any test, so a bad answer leaves no templates rather than old ones;
    // checkSaleTicketPrint then turns every sale line on.
    _templates.clear();
    if (!data.is_array())
        return false;
    ReadError err;
    auto list = listFromJson<TicketTemplateConfigBean>(data, &err);
    if (!list) {
        MLog::d(kTicketTemplateConfigurationServicePlace, QStringLiteral("templates"),
                QString::fromStdString(err.key + " " + err.reason));
        return false;
    }
    _templates = std::move(*list);
    return true;
}

bool TicketTemplateConfigurationService::setAttributes(const Json& data)
{
    _attributes.clear();
    // Null counts as an empty list here and succeeds, while setTemplates reports it as a failure.
    if (data.is_null())
        return true;
    ReadError err;
    auto list = listFromJson<TicketAttrBean>(data, &err);
    if (!list) {
        MLog::d(kTicketTemplateConfigurationServicePlace, QStringLiteral("attributes"),
                QString::fromStdString(err.key + " " + err.reason));
        return false;
    }
    _attributes = std::move(*list);
    return true;
}

void TicketTemplateConfigurationService::merge()
{
    if (_templates.empty() || _attributes.empty())
        return;
    for (const auto& tpl : _templates) {
        const QString detail = tpl.detail.value_or(QString());
        // A template without details is passed over, and the attributes of its type keep the
        // status they already have.
        if (detail.isEmpty())
            continue;
        const std::vector<qint64> ids = detailIds(detail);
        const auto has = [&](qint64 id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
        for (auto& attr : _attributes) {
            // Ids count just within their own type. A detail of "1,3" sets attributes 1 and 3 of
            // that type to 1 and its attribute 2 to 0. If two templates share a type, the later
            // one with details decides.
            if (attr.type != tpl.type)
                continue;
            // The server still sends the reserve amount under its old id 42.
            if (attr.id == 42) {
                // The choice is looked up under 44, and the attribute is then renamed so that
                // isOn(44) finds it. Reading the status under 42 would miss a detail such as
                // "5,44".
                attr.status = has(44) ? 1 : 0;
                attr.id = 44;
            } else {
                attr.status = attr.id && has(*attr.id) ? 1 : 0;
            }
        }
    }
    for (const auto& attr : _attributes)
        MLog::d(kTicketTemplateConfigurationServicePlace,
                QStringLiteral("merged type ") + QString::number(attr.type.value_or(-1)), toLogString(attr));
}

// The first attribute with the id decides, whatever its type; an unknown id or a null status is
// off.
bool TicketTemplateConfigurationService::isOn(qint64 attributeId) const
{
    for (const auto& attr : _attributes) {
        if (attr.id == attributeId)
            return attr.status == 1;
    }
    return false;
}

bool TicketTemplateConfigurationService::checkSaleTicketPrint(SaleTicketAttr attr) const
{
    // A shop that has set up no sale ticket (or whose list could not be read) gets the whole
    // ticket, not a blank one; a template that exists is followed as it stands.
    if (!saleTemplate())
        return true;
    return isOn(static_cast<qint64>(attr));
}

// Has no default to on as the sale check has: an attribute that is not in the list is off.
bool TicketTemplateConfigurationService::checkHandOverTicketPrint(HandOverTicketAttr attr) const
{
    return isOn(static_cast<qint64>(attr));
}

// Type 3 marks the sale template, and the first one wins. The pointer leads into _templates, so it
// must not be kept across a call to setTemplates.
const TicketTemplateConfigBean* TicketTemplateConfigurationService::saleTemplate() const
{
    for (const auto& tpl : _templates) {
        if (tpl.type == 3)
            return &tpl;
    }
    return nullptr;
}

// Empty both when there is no sale template and when it has no head message.
QString TicketTemplateConfigurationService::getTopAdText() const
{
    const auto* tpl = saleTemplate();
    return tpl ? tpl->headmsg.value_or(QString()) : QString();
}

// Follows the same rule as the top text, with the tail message.
QString TicketTemplateConfigurationService::getBottomAdText() const
{
    const auto* tpl = saleTemplate();
    return tpl ? tpl->tailmsg.value_or(QString()) : QString();
}
