/*
 * Loads the printer list from one preference, filters it for queries, and rewrites it for saves
 * and deletes. readStored returns the readable entries together with the raw text and a damaged
 * flag. writeStored takes that same result, so the raw text can be set aside before the new array
 * replaces it.
 */
#include "printing/ticket/PrinterConfigurationHandler.h"

#include "utils/MLog.h"
#include "utils/SpUtil.h"

#include <nlohmann/json.hpp>

namespace {
const QString kPrinterConfigurationHandlerPlace = QStringLiteral("PrinterConfigurationHandler");
}

// An empty preference gives an empty list that does not count as damaged. Text that is not an
// array gives an empty list with the flag set, while a bad entry inside an array sets the flag and
// keeps its neighbours: three entries with one unreadable return two.
PrinterConfigurationHandler::Stored PrinterConfigurationHandler::readStored()
{
    Stored stored;
    stored.text = SpUtil::getString(PrefKeys::ticketPrinterConfigrations).value_or(QString());
    if (stored.text.isEmpty())
        return stored;
    const auto json = rk::parse(stored.text);
    if (!json || !json->is_array()) {
        stored.damaged = true;
        MLog::d(kPrinterConfigurationHandlerPlace, QStringLiteral("read"),
                QStringLiteral("stored printers are not a JSON array"));
        return stored;
    }
    // An entry that cannot be read is left out; the rest of the printers still work.
    for (const auto& element : *json) {
        ReadError err;
        if (auto configuration = fromJson<TicketPrinterConfiguration>(element, &err)) {
            stored.list.append(std::move(*configuration));
        } else {
            stored.damaged = true;
            MLog::d(kPrinterConfigurationHandlerPlace, QStringLiteral("read"),
                    QStringLiteral("entry skipped: ") + QString::fromStdString(err.key + " " + err.reason));
        }
    }
    return stored;
}

// The first argument must be the read from which the list was made, since its flag and text decide
// what is set aside. After an undamaged read the copy kept earlier is left alone.
void PrinterConfigurationHandler::writeStored(const Stored& before, const QList<TicketPrinterConfiguration>& list)
{
    // Keep what could not be read before it is gone for good.
    if (before.damaged)
        SpUtil::putString(PrefKeys::ticketPrinterConfigrationsDamaged, before.text);
    Json array = Json::array();
    for (const auto& configuration : list)
        array.push_back(toJson(configuration));
    SpUtil::putString(PrefKeys::ticketPrinterConfigrations, rk::dumpQ(array));
}

QList<TicketPrinterConfiguration>
PrinterConfigurationHandler::queryConfigurations(std::optional<TicketPointType> pointType)
{
    QList<TicketPrinterConfiguration> out;
    for (auto& configuration : readStored().list) {
        if (!pointType || configuration.ticketPointType == pointType)
            out.append(std::move(configuration));
    }
    return out;
}

QList<TicketPrinterConfiguration>
PrinterConfigurationHandler::queryEnableConfigurations(std::optional<TicketPointType> pointType)
{
    QList<TicketPrinterConfiguration> out;
    for (auto& configuration : queryConfigurations(pointType)) {
        if (configuration.status == PrinterConfigurationStatus::enable)
            out.append(std::move(configuration));
    }
    return out;
}

void PrinterConfigurationHandler::saveConfiguration(const TicketPrinterConfiguration& configuration)
{
    MLog::d(kPrinterConfigurationHandlerPlace, QStringLiteral("save"), toLogString(configuration));
    Stored stored = readStored();
    QList<TicketPrinterConfiguration> list = stored.list;
    // Drops the last entry with this id before appending, so a saved printer moves to the end:
    // saving B in A, B, C leaves A, C, B. A new id only adds an entry.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (list[i].id == configuration.id) {
            list.removeAt(i);
            break;
        }
    }
    list.append(configuration);
    writeStored(stored, list);
}

void PrinterConfigurationHandler::deleteConfiguration(const QString& id)
{
    MLog::d(kPrinterConfigurationHandlerPlace, QStringLiteral("delete"), id);
    Stored stored = readStored();
    // With no readable entry nothing is written, so a damaged text stays where it is.
    if (stored.list.isEmpty())
        return;
    QList<TicketPrinterConfiguration> list = stored.list;
    // Removes every entry with the id, where a save replaces just the last one.
    list.removeIf([&](const TicketPrinterConfiguration& c) { return c.id == id; });
    writeStored(stored, list);
}
