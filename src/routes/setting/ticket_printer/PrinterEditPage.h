#pragma once
// What the network, USB and Bluetooth printer pages share: the enable switch, name, paper
// width, cash drawer and transport row, the ticket sections, the goods scope of a kitchen
// printer, the checks, Save and the test ticket. The page edits its own copy of the
// configuration: Back leaves the stored printer (and the list) as they were; Save stores the
// copy and closes the page with true.
#include "models/GoodsModel.h"
#include "models/print/TicketPrinterConfiguration.h"
#include "routes/base/BaseTitlePage.h"
#include "widgets/Theme.h"
#include "printing/ticket/CommonHandler.h"

#include <QList>

#include <optional>

class BaseAdapter;
class QScrollArea;

class PrinterEditPage : public BaseTitlePage {
    Q_OBJECT
public:
    const TicketPrinterConfiguration& configuration() const { return _configuration; }
    const QList<PrintCountItem>& printCountItems() const { return _printCountItems; }

    // True when the configuration may be saved or tested; else toasts the first failure.
    bool checkSubmit();
    // A kitchen scope by categories or goods with nothing chosen is refused.
    void saveConfiguration();
    void test();
    void onBack() override;

protected:
    // A new printer of newType when configuration is none.
    PrinterEditPage(std::optional<TicketPrinterConfiguration> configuration, PrinterType newType,
                    QWidget* parent = nullptr);

    // The member's own parts.
    virtual QString typeName() const = 0;
    virtual QWidget* buildTransportRow() = 0;
    virtual bool hasPrintWay() const { return true; }
    // The transport field the second check wants, and the toast key when it is empty.
    virtual std::optional<QString> transportValue() const = 0;
    virtual const char* transportMissingKey() const { return "str_qxzdysb"; }
    virtual BaseAdapter* adapter() const = 0;

    QString buildTitleString() override { return typeName(); }
    QColor customMainThemColor() const override { return QColor(Theme::pageBackground); }
    QWidget* buildContentWidget() override;
    void onBuildFinish() override;
    void onRefreshState() override;

    // Rebuilds the body from the configuration (the scroll position stays).
    void redraw();

    TicketPrinterConfiguration _configuration;

private:
    bool scopeIsEmpty() const;
    QWidget* buildBody();
    QWidget* buildFieldsCard();
    QWidget* buildBottomBar();
    void choosePaperWidth();
    void onPrintCountChanged();

    // Goods scope of kitchen printers.
    QWidget* _buildPrintView();
    QWidget* _buildPrintItem(int type, const QString& title, const QString& countText);
    void onTap(int type);
    void _queryAllGoods();

    QList<PrintCountItem> _printCountItems;
    std::optional<QList<GoodsBean>> _goods;
    QScrollArea* _scroll = nullptr;
};
