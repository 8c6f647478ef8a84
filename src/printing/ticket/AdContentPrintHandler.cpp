/*
 * Decodes advertisement content into lines and appends them centred to a ticket text, and turns
 * order codes into message texts. parseAdLines does the decoding for printAdContent; the
 * TemplateCommonHandler functions stand on their own. None of them keeps state.
 */
#include "printing/ticket/AdContentPrintHandler.h"

#include "languagepack/Messages.h"
#include "models/RecordKit.h"
#include "utils/MLog.h"
#include "utils/StringUtil.h"

#include <nlohmann/json.hpp>

QStringList AdContentPrintHandler::parseAdLines(const std::optional<QString>& content)
{
    QStringList lines;
    if (!content || content->isEmpty())
        return lines;
    // Logs the reason and returns the lines gathered so far, so good lines ahead of a malformed
    // element are still printed.
    const auto fail = [&](const QString& why) {
        MLog::d(QStringLiteral("AdContentPrintHandler"), QStringLiteral("parse"), why);
        return lines;
    };
    const auto array = rk::parse(*content);
    if (!array || !array->is_array())
        return fail(QStringLiteral("not a JSON array"));
    for (const auto& element : *array) {
        if (!element.is_string())
            return fail(QStringLiteral("element is not a text"));
        // Each element is itself JSON text and needs a second parse: the element
        // {"value":"Hello"}, stored as a string, gives the line Hello.
        const auto object = rk::parse(element.get_ref<const std::string&>());
        if (!object || !object->is_object())
            return fail(QStringLiteral("element is not a JSON object"));
        const auto it = object->find("value");
        // An object whose "value" is missing, empty or not a text is skipped, and reading goes on
        // with the next element.
        if (it != object->end() && it->is_string() && !it->get_ref<const std::string&>().empty())
            lines.append(QString::fromStdString(it->get<std::string>()));
    }
    return lines;
}

void AdContentPrintHandler::printAdContent(QString& buffer, const PrintStyleHandler& style,
                                           const std::optional<QString>& content)
{
    // Missing or empty content gives no lines, so the buffer stays as it was.
    for (const QString& line : parseAdLines(content))
        buffer += style.createCenterTextLine(line);
}

QString TemplateCommonHandler::buildOrderSourceString(std::optional<qint64> orderSource)
{
    if (!orderSource)
        return {};
    switch (*orderSource) {
    case 1: return Messages::text(QStringLiteral("str_order_print_shop_order"));
    case 2: return Messages::text(QStringLiteral("str_order_print_scan_code_food_order"));
    case 3: return Messages::text(QStringLiteral("str_order_print_mini_app_order"));
    default: return {};
    }
}

QString TemplateCommonHandler::formatPhoneNumber(const QString& phone)
{
    return StringUtil::formatPhoneNumber(phone);
}

QString TemplateCommonHandler::buildSendTypeString(std::optional<qint64> sendType)
{
    // The position in this array is the send type itself, so the order must not change, and a new
    // entry also needs the upper bound below raised.
    static const char* const keys[] = {"str_take_out_order_send_type_delivery", "str_take_out_order_send_type_pick_up",
                                       "str_take_out_order_send_type_dinner_in", "str_take_out_order_send_type_pack"};
    if (!sendType || *sendType < 0 || *sendType > 3)
        return {};
    return Messages::text(QString::fromLatin1(keys[*sendType]));
}
