#include "models/print/TicketPrintCountBean.h"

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
    auto zero = [](const char*, std::optional<qint64>& field, const auto&...) { field = 0; };
    fields(zero);
}
