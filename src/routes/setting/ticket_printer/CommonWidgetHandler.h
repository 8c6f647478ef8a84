#pragma once
// The ticket sections of the printer edit pages: the point type row (cashier or kitchen),
// the kitchen print way row and the copy-count section with its steppers and its edit
// dialog. Each changes the page's configuration in place and asks the page to redraw;
// nothing is stored before the page saves.
#include "models/print/TicketPrinterConfiguration.h"
#include "printing/ticket/CommonHandler.h"

#include <QList>

#include <functional>

class QWidget;

class CommonWidgetHandler {
public:
    static constexpr qint64 kMinCount = 1;
    static constexpr qint64 kMaxCount = 10;

    // The page passes its own configuration and rows: they must live as long as the page.
    static QWidget* buildPrintPointType(TicketPrinterConfiguration* configuration, QWidget* page,
                                        std::function<void()> onRefresh);
    static QWidget* buildOrderPrintWay(TicketPrinterConfiguration* configuration, QWidget* page,
                                       std::function<void()> onRefresh);
    static QWidget* buildTicketPrintCount(TicketPrinterConfiguration* configuration, QWidget* page,
                                          std::function<void()> onChanged, QList<PrintCountItem>* items);

    // The rows after the edit dialog confirmed the chosen kinds (in the dialog's order):
    // none chosen drops every row; rows of kinds not chosen go, new kinds come last at 1,
    // the rows that stay keep their counts.
    static QList<PrintCountItem> applyChosenKinds(const QList<PrintCountItem>& items,
                                                  const QList<CommonMoreSelectBean>& chosen);
};
