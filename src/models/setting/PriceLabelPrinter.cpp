/*
 * Keeps the printer record as a single JSON text in the preferences. save() replaces the whole
 * text, and fromLocalCache() parses it back, logging an unreadable one and giving an empty record.
 */
#include "models/setting/PriceLabelPrinter.h"

#include "models/RecordKitCode.h"
#include "utils/MLog.h"
#include "utils/SpUtil.h"

PriceLabelPrinter PriceLabelPrinter::fromLocalCache()
{
    const QString text = SpUtil::getString(PrefKeys::priceLabelPrinterConfig).value_or(QString());
    if (text.isEmpty())
        return {};
    // With exceptions turned off, malformed text yields a discarded value; that is not an object,
    // so it ends in the same branch as a failed field read.
    const Json json = Json::parse(text.toStdString(), nullptr, false);
    ReadError err;
    auto printer = json.is_object() ? ::fromJson<PriceLabelPrinter>(json, &err) : std::nullopt;
    if (!printer) {
        MLog::d(QStringLiteral("PriceLabelPrinter"), QStringLiteral("unreadable record"),
                QString::fromStdString(err.key));
        return {};
    }
    return *printer;
}

Json PriceLabelPrinter::toJson() const
{
    return ::toJson(*this);
}

void PriceLabelPrinter::save() const
{
    SpUtil::putString(PrefKeys::priceLabelPrinterConfig, QString::fromStdString(toJson().dump()));
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(PriceLabelPrinter);
