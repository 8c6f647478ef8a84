#pragma once
// Helpers around a printer's copy counts, its list line and the edit pages' choices.
#include "models/setting/CommonMoreSelectBean.h"
#include "models/print/TicketPrinterConfiguration.h"

#include <QList>
#include <QStringList>

// One row of a printer's copy-count list on the edit page.
struct PrintCountItem {
    qint64 index = 0;
    QString key;
    QString name;
    qint64 count = 0;

    static PrintCountItem create(qint64 index, const QString& key, const QString& name, qint64 count)
    {
        return PrintCountItem{index, key, name, count};
    }
    bool operator==(const PrintCountItem&) const = default;
};

class PrinterTypeClass {
public:
    static std::optional<QString> withDescription(std::optional<PrinterType> type);
};

class CommonHandler {
public:
    struct Kind {
        int index;
        const char* key;
        const char* textKey;
        bool forKitchen;
    };
    // The eleven copy-count kinds in index order.
    static const QList<Kind>& kinds();

    static QList<CommonMoreSelectBean> getPrintCountList(const std::optional<TicketPrintCountBean>& counts,
                                                         bool isKitchen);
    static QList<PrintCountItem> getPrintCountListFromConfiguration(const TicketPrinterConfiguration& configuration);
    static void updateConfigurationPrintCount(std::optional<TicketPrintCountBean>& counts,
                                              const QList<PrintCountItem>& items);
    static bool checkPrintCountSettingIsEmpty(const TicketPrinterConfiguration& configuration);
    static QString formatConfigurationPrinterType(const TicketPrinterConfiguration& configuration);
    // Position 0 cashier, 1 kitchen.
    static QStringList printPointTypes();
    // Position 0 print way 1 (by order), 1 print way 2 (by goods).
    static QStringList printWays();

    // A count of a kind, null bean or counter counting as 0.
    static qint64 countOf(const std::optional<TicketPrintCountBean>& counts, const QString& key);
};
