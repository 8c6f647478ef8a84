/*
 * Finds or resets the copy counts by running small visitors over the bean's own fields list, so a
 * counter added there is covered here too.
 */
#include "models/print/TicketPrintCountBean.h"

#include "models/RecordKitCode.h"

// The pointer leads into this bean and must not outlive it.
std::optional<qint64>* TicketPrintCountBean::counter(const QString& key)
{
    std::optional<qint64>* found = nullptr;
    auto visit = [&](const char* name, std::optional<qint64>& field, const auto&...) {
        if (!found && key == QLatin1String(name))
            found = &field;
    };
    fields(visit);
    return found;
}

void TicketPrintCountBean::clean()
{
    // Writes 0, not null, so a cleaned bean is unequal to a newly made one.
    auto zero = [](const char*, std::optional<qint64>& field, const auto&...) { field = 0; };
    fields(zero);
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(TicketPrintCountBean);
